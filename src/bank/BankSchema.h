#pragma once

#include "QuestionRecord.h"
#include "ExamDescription.h"

#include <QString>
#include <QStringList>

class BankConnection;

// The tables and fields of the question bank, and how a new bank is filled.
class BankSchema final
{
public:
    static constexpr int TotalQuestions = 58;

    static QString testInformationTable() { return QStringLiteral("Test Information"); }
    static QStringList markFields();
    static QStringList testInformationFields();
    // The table name quoted for the engine.
    static QString quoted(const QString &name);
    // The condition of a row whose marks in these columns (quoted names) are not all Yes or No.
    // Every question table has an index of the rows that meet it over all four marks, empty in a
    // sound bank, so a check that names this condition reads that index instead of the table.
    static QString badMarks(const QStringList &columns);
    // The names of a question table's index of its IDs with their marks, and of its index of the
    // rows with a bad mark.
    static QString marksIndex(const QString &table) { return table + QStringLiteral("_marks"); }
    static QString badMarksIndex(const QString &table) { return table + QStringLiteral("_badmarks"); }

    // The table that holds the number of rows of each question table. Triggers of the question
    // table keep it for every program that writes the bank; a change they cannot follow leaves it
    // below the true number or NULL, never above, so a count that spans the IDs without a gap is
    // the number of rows.
    static QString countsTable() { return QStringLiteral("question_counts"); }
    // The statements that create the triggers keeping a question table's count, as the engine
    // stores them.
    static QStringList countTriggers(const QString &table);

    // Creates every table of a bank: three response tables, three key tables, "Test Information".
    static bool createTables(BankConnection &bank, QString *error);
    static bool createQuestionTable(BankConnection &bank, const QString &table, QString *error);
    // Counts a question table's rows and adds the triggers that keep the count.
    static bool createCount(BankConnection &bank, const QString &table, QString *error);
    static bool insertQuestion(BankConnection &bank, const QString &table, const QuestionRecord &record,
                               QString *error);
    static bool insertExamDescription(BankConnection &bank, const ExamDescription &info, QString *error);
};
