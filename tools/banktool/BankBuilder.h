#pragma once

#include "SourceProblem.h"

#include "bank/BankSchema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <array>

class InformationSource;

struct BankBuildOptions final
{
    // Lowered only by tests, so their sources stay small.
    int questionsPerExam = BankSchema::TotalQuestions;
};

// Turns the question sources (exam1..3.yaml, test-information.yaml) into an encrypted bank.
// The old bank at the output path is replaced only when the new one is complete.
class BankBuilder final
{
    Q_DISABLE_COPY_MOVE(BankBuilder)

public:
    BankBuilder(QString sourcesDir, QString outputPath, const BankBuildOptions &options);

    // False when a source is wrong or the bank could not be written; problems() says why.
    bool build();
    const QList<SourceProblem> &problems() const { return m_problems; }
    int questionCount() const { return m_questionCount; }

private:
    bool write(const std::array<QVector<QuestionRecord>, 3> &exams, const std::array<QHash<qint64, QString>, 3> &topics,
               const InformationSource &information);
    bool fail(const QString &reason);

    QString m_sourcesDir;
    QString m_outputPath;
    BankBuildOptions m_options;
    QList<SourceProblem> m_problems;
    int m_questionCount = 0;
};
