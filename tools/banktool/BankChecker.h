#pragma once

#include "bank/BankSchema.h"

#include <QString>
#include <QStringList>

#include <optional>

struct BankCheckOptions final
{
    bool inUse = false;         // a candidate has used the bank: ticked response marks are allowed
    bool checkExhibits = true;  // every diagram1 must name a readable picture
    int questionsPerExam = BankSchema::TotalQuestions;
};

struct BankCheckReport final
{
    QStringList violations; // one line each, naming the exam, the ID and the field
    QStringList warnings;   // "exam n: warning: ...": the answers give the key away (ExamFigures)
    int questions = 0;      // rows of the key tables
    int exhibits = 0;       // distinct pictures looked at

    bool isClean() const { return violations.isEmpty(); }
};

// Verifies that a bank file keeps every invariant the program relies on, and warns where an
// exam's answers give the key away. Warnings never make a bank unclean.
class BankChecker final
{
public:
    explicit BankChecker(const BankCheckOptions &options);

    // nullopt when the bank cannot be opened at all; `error` then holds the connection's message.
    std::optional<BankCheckReport> check(const QString &path, QString *error) const;

private:
    BankCheckOptions m_options;
};
