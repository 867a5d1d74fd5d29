/*
 * Checks the exact texts that the Statements builders give for each exam, and JetDialect's
 * translation of Jet SQL into SQLite. The exam-1 texts are spelled out in full, and the texts for
 * exams 2 and 3 are derived from them by replacing table names. The translation rows cover Yes/No
 * literals, table-qualified SET targets, and names, strings and words that must stay as they are.
 */
#include "bank/JetDialect.h"
#include "bank/Statements.h"

#include <QtTest>

using namespace Statements;

class TestStatements final : public QObject
{
    Q_OBJECT

private slots:
    void lengths_data();
    void lengths();
    void exam1Texts();
    void tableSpellings_data();
    void tableSpellings();
    void jetTranslation_data();
    void jetTranslation();
};

void TestStatements::lengths_data()
{
    QTest::addColumn<int>("exam");
    QTest::newRow("exam 1") << 1;
    QTest::newRow("exam 2") << 2;
    QTest::newRow("exam 3") << 3;
}

void TestStatements::lengths()
{
    QFETCH(int, exam);
    // Exact lengths pin every space and bracket, so a change to any builder shows up here for all
    // three exams.
    QCOMPARE(ScoreSheetQuery(exam).size(), 629);
    QCOMPARE(MissedReviewQuery(exam).size(), 766);
    QCOMPARE(ResetMarksStatement(exam).size(), 147);
}

void TestStatements::exam1Texts()
{
    // The tail shared by both queries, with its doubled spaces and bracketed Jet names kept
    // exactly as built.
    const QString join = QStringLiteral(
        " FROM IIS_Exam1 INNER JOIN IIS_Exam11  ON IIS_Exam1.ID = IIS_Exam11.ID  WHERE "
        "(([IIS_Exam1].[id]=[IIS_Exam11].[id]) AND  ([IIS_Exam1].[correctanswer1]<>[IIS_Exam11].[correctanswer1])  "
        "OR ([IIS_Exam1].[correctanswer2]<>[IIS_Exam11].[correctanswer2])  OR "
        "([IIS_Exam1].[correctanswer3]<>[IIS_Exam11].[correctanswer3])  OR "
        "([IIS_Exam1].[correctanswer4]<>[IIS_Exam11].[correctanswer4]));");
    QCOMPARE(ScoreSheetQuery(1),
             QStringLiteral("SELECT IIS_Exam1.ID, IIS_Exam1.correctanswer1,  IIS_Exam1.correctanswer2, "
                            "IIS_Exam1.correctanswer3,  IIS_Exam1.correctanswer4, IIS_Exam1.question,  "
                            "IIS_Exam1.answer1, IIS_Exam1.answer2, IIS_Exam1.answer3,  IIS_Exam1.answer4, "
                            "IIS_Exam1.explanation ")
                 + join);
    QCOMPARE(MissedReviewQuery(1),
             QStringLiteral("SELECT IIS_Exam1.ID, IIS_Exam11.correctanswer1,  IIS_Exam11.correctanswer2, "
                            "IIS_Exam11.correctanswer3,  IIS_Exam11.correctanswer4, IIS_Exam11.question,  "
                            "IIS_Exam11.answer1, IIS_Exam11.answer2, IIS_Exam11.answer3,  IIS_Exam11.answer4, "
                            "IIS_Exam11.explanation, IIS_Exam11.diagram1,  IIS_Exam1.correctanswer1, "
                            "IIS_Exam1.correctanswer2,  IIS_Exam1.correctanswer3, IIS_Exam1.correctanswer4 ")
                 + join);
    // The reset uses Jet's No literal and table-qualified SET targets, which the jetTranslation
    // rows turn into SQLite.
    QCOMPARE(ResetMarksStatement(1),
             QStringLiteral("UPDATE IIS_Exam1 SET IIS_Exam1.correctanswer1 = No,  IIS_Exam1.correctanswer2 = No,  "
                            "IIS_Exam1.correctanswer3 = No,  IIS_Exam1.correctanswer4 = No;"));
}

void TestStatements::tableSpellings_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("resetTable");
    // The response and key tables are spelled with a lower-case "exam", while the reset's table
    // keeps "Exam".
    QTest::newRow("exam 2") << 2 << "IIS_exam2" << "IIS_exam22" << "IIS_Exam2";
    QTest::newRow("exam 3") << 3 << "IIS_exam3" << "IIS_exam33" << "IIS_Exam3";
}

void TestStatements::tableSpellings()
{
    QFETCH(int, exam);
    QFETCH(QString, response);
    QFETCH(QString, key);
    QFETCH(QString, resetTable);
    // The exam-1 text with the key table replaced first, then the response table.
    QString expected = ScoreSheetQuery(1);
    // Replacing IIS_Exam1 first would also change IIS_Exam11. For exam 2 that would give
    // IIS_exam21 instead of the key table.
    expected.replace(QStringLiteral("IIS_Exam11"), key).replace(QStringLiteral("IIS_Exam1"), response);
    QCOMPARE(ScoreSheetQuery(exam), expected);
    QVERIFY(ScoreSheetQuery(exam).contains(QStringLiteral("[%1].[id]=[%2].[id]").arg(response, key)));
    // The check is case-sensitive, so it proves that only the lower-case spellings appear in the
    // missed-review text.
    QVERIFY(!MissedReviewQuery(exam).contains(QStringLiteral("Exam")));
    QVERIFY(ResetMarksStatement(exam).startsWith(QStringLiteral("UPDATE %1 SET %1.correctanswer1 = No, ").arg(resetTable)));
}

void TestStatements::jetTranslation_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("sqlite");
    // The table qualifier is dropped from each SET target and No becomes 0, while the doubled
    // spaces stay.
    QTest::newRow("reset") << ResetMarksStatement(2)
                           << "UPDATE IIS_Exam2 SET correctanswer1 = 0,  correctanswer2 = 0,  "
                              "correctanswer3 = 0,  correctanswer4 = 0;";
    QTest::newRow("bracketed targets") << "UPDATE [T] SET [T].[a] = Yes, T.b=no"
                                       << "UPDATE [T] SET [a] = 1, b=0";
    // Only a bare Yes or No is converted. Bracketed names, quoted strings and either part of a
    // dotted name stay as written.
    QTest::newRow("names and strings kept") << "SELECT [No], 'Yes', t.No, No.x FROM t WHERE a = Yes"
                                            << "SELECT [No], 'Yes', t.No, No.x FROM t WHERE a = 1";
    QTest::newRow("words containing No") << "SELECT Nothing, NoX FROM Notes" << "SELECT Nothing, NoX FROM Notes";
    // The score query holds no Yes or No literal, so it must pass through unchanged.
    QTest::newRow("query unchanged") << ScoreSheetQuery(1) << ScoreSheetQuery(1);
}

void TestStatements::jetTranslation()
{
    QFETCH(QString, jet);
    QFETCH(QString, sqlite);
    QCOMPARE(JetDialect::toSqlite(jet), sqlite);
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
