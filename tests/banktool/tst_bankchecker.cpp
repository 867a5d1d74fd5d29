/*
 * Tests BankChecker against a bank generated by FixtureBank with four questions per exam, whose
 * question 2 in each exam names a real picture. Each broken-bank row first applies
 * chooseOneStatements and then its own SQL through one read-write connection. It then compares the
 * violations, followed by the warnings, with the expected list in order. A last test checks that a
 * bank file that does not exist gives no report and an explanatory error.
 */
#include "FixtureBank.h"
#include "SourceFixture.h"

#include "BankChecker.h"

#include "bank/BankConnection.h"

#include <QtTest>

namespace {

constexpr int Questions = 4; // IDs 101..104; question n's correct answer is ((n - 1) % 4) + 1

// inUse lets response tables hold ticks, which a fresh bank must not have.
BankCheckOptions smallBank(bool inUse = false)
{
    BankCheckOptions options;
    options.inUse = inUse;
    options.questionsPerExam = Questions;
    return options;
}

// The fixture's questions 2 name exhibits/e<exam>q2.png; these make them real pictures.
bool addPictures(const FixtureBank &fixture)
{
    // Pictures go under "exhibits" in the bank's folder, the place the checker resolves relative
    // names from.
    QDir folder(fixture.folder());
    if (!folder.mkpath(QStringLiteral("exhibits")))
        return false;
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int exam = 1; exam <= 3; ++exam) {
        if (!picture.save(folder.filePath(QStringLiteral("exhibits/e%1q2.png").arg(exam))))
            return false;
    }
    // A file that exists but is not a picture, used by the "exhibit not a picture" row.
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    return notes.open(QIODevice::WriteOnly) && notes.write("not a picture\n") > 0;
}

bool runStatements(const QString &path, const QStringList &statements, QString *error)
{
    // All statements share this connection and stop at the first one that fails, leaving its
    // message in error.
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, error, path);
    if (!bank)
        return false;
    for (const QString &statement : statements) {
        if (!bank->execute(statement, error))
            return false;
    }
    return true;
}

} // namespace

class TestBankChecker final : public QObject
{
    Q_OBJECT

private slots:
    void freshBankIsClean();
    void brokenBank_data();
    void brokenBank();
    void unopenableBankIsNoReport();
};

void TestBankChecker::freshBankIsClean()
{
    // Only question 2 of each exam gets an exhibit, which is why three exhibits are expected.
    FixtureBank fixture(Questions, {2});
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QVERIFY(addPictures(fixture));
    QString error;
    const std::optional<BankCheckReport> report = BankChecker(smallBank()).check(fixture.path(), &error);
    QVERIFY2(report, qPrintable(error));
    QCOMPARE(report->violations, QStringList());
    QCOMPARE(report->questions, 3 * Questions);
    QCOMPARE(report->exhibits, 3);
}

void TestBankChecker::brokenBank_data()
{
    // In `expected`, {folder} stands for the bank's folder.
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<QStringList>("expected"); // problems, then warnings

    QTest::newRow("answer text differs")
        << QStringList{"UPDATE IIS_Exam2 SET answer3 = 'changed' WHERE ID = 103"} << false
        << QStringList{"exam 2, ID 103, answer3: differs between IIS_Exam2 and IIS_Exam22"};
    QTest::newRow("exhibit differs")
        << QStringList{"UPDATE IIS_Exam11 SET diagram1 = NULL WHERE ID = 102"} << false
        << QStringList{"exam 1, ID 102, diagram1: differs between IIS_Exam1 and IIS_Exam11"};
    // With ID 102 gone from the key, its places read 101, 103, 104, so place 2 disagrees. In this
    // 4-question bank, question 102 is the only one keyed on answer 2. That gives answer 2 zero
    // correct against answer 1's once, which draws the warning.
    QTest::newRow("row missing from the key")
        << QStringList{"DELETE FROM IIS_Exam33 WHERE ID = 102"} << false
        << QStringList{"exam 3: IIS_Exam33 holds 3 questions, not 4",
                       "exam 3, ID 102: in IIS_Exam3 but missing from IIS_Exam33",
                       "exam 3: place 2 holds ID 102 in IIS_Exam3 but ID 103 in IIS_Exam33",
                       "exam 3: warning: answer 2 is correct 0 times, less than half as often as answer 1 (once)"};
    // The rows line up by ID. The response table reads 101, 102, 104, 200, and the key table reads
    // 101, 102, 103, 104, so place 3 holds 104 against 103.
    QTest::newRow("IDs out of step")
        << QStringList{"UPDATE IIS_Exam1 SET ID = 200 WHERE ID = 103"} << false
        << QStringList{"exam 1, ID 200: in IIS_Exam1 but missing from IIS_Exam11",
                       "exam 1, ID 103: in IIS_Exam11 but missing from IIS_Exam1",
                       "exam 1: place 3 holds ID 104 in IIS_Exam1 but ID 103 in IIS_Exam11"};
    // ID 104 was the only question keyed on answer 4, so deleting it also draws the answer-4
    // warning.
    QTest::newRow("too few questions")
        << QStringList{"DELETE FROM IIS_Exam2 WHERE ID = 104", "DELETE FROM IIS_Exam22 WHERE ID = 104",
                       "UPDATE \"Test Information\" SET number_of_questions = 3"}
        << false
        << QStringList{"exam 2: IIS_Exam2 holds 3 questions, not 4", "exam 2: IIS_Exam22 holds 3 questions, not 4",
                       "Test Information, number_of_questions: holds \"3\", not 4",
                       "exam 2: warning: answer 4 is correct 0 times, less than half as often as answer 1 (once)"};
    QTest::newRow("tick in a fresh bank")
        << QStringList{"UPDATE IIS_Exam2 SET correctanswer2 = Yes WHERE ID = 103"} << false
        << QStringList{"exam 2, ID 103, correctanswer2: ticked in IIS_Exam2, but a fresh bank has no ticks "
                       "(--in-use allows them)"};
    QTest::newRow("ticks in a used bank")
        << QStringList{"UPDATE IIS_Exam2 SET correctanswer2 = Yes WHERE ID = 103",
                       "UPDATE IIS_Exam3 SET correctanswer1 = Yes, correctanswer4 = Yes"}
        << true << QStringList{};
    QTest::newRow("mark neither 0 nor 1")
        << QStringList{"PRAGMA ignore_check_constraints = ON",
                       "UPDATE IIS_Exam11 SET correctanswer2 = 2 WHERE ID = 101",
                       "UPDATE IIS_Exam3 SET correctanswer3 = 'x' WHERE ID = 103"}
        << true
        << QStringList{"exam 1, ID 101, correctanswer2: IIS_Exam11 holds \"2\"; a mark is 0 or 1",
                       "exam 3, ID 103, correctanswer3: IIS_Exam3 holds \"x\"; a mark is 0 or 1"};
    QTest::newRow("key row without a correct answer")
        << QStringList{"UPDATE IIS_Exam33 SET correctanswer1 = No WHERE ID = 101"} << false
        << QStringList{"exam 3, ID 101, correctanswer1-4: IIS_Exam33 marks no answer correct",
                       "exam 3: warning: answer 1 is correct 0 times, less than half as often as answer 2 (once)"};
    // The repeated text is reported once, against the key table.
    QTest::newRow("question twice")
        << QStringList{"UPDATE IIS_Exam1 SET question = 'Exam 1 question 1 (Choose one.)' WHERE ID = 103",
                       "UPDATE IIS_Exam11 SET question = 'Exam 1 question 1 (Choose one.)' WHERE ID = 103"}
        << false << QStringList{"exam 1, ID 103, question: same text as ID 101 in IIS_Exam11"};
    // The empty answer is likewise reported once, against the key table.
    QTest::newRow("empty answer")
        << QStringList{"UPDATE IIS_Exam1 SET answer2 = '' WHERE ID = 104",
                       "UPDATE IIS_Exam11 SET answer2 = '' WHERE ID = 104"}
        << false << QStringList{"exam 1, ID 104, answer2: empty in IIS_Exam11"};
    QTest::newRow("exhibit file missing")
        << QStringList{"UPDATE IIS_Exam3 SET diagram1 = 'exhibits/none.png' WHERE ID = 102",
                       "UPDATE IIS_Exam33 SET diagram1 = 'exhibits/none.png' WHERE ID = 102"}
        << false
        << QStringList{"exam 3, ID 102, diagram1: exhibits/none.png does not exist (looked for {folder}/exhibits/none.png)"};
    QTest::newRow("exhibit not a picture")
        << QStringList{"UPDATE IIS_Exam2 SET diagram1 = 'notes.txt' WHERE ID = 102",
                       "UPDATE IIS_Exam22 SET diagram1 = 'notes.txt' WHERE ID = 102"}
        << false
        << QStringList{"exam 2, ID 102, diagram1: notes.txt cannot be read as a picture: Unsupported image format"};
    // Question 2 is keyed on answer 2 alone; a second key makes it a choose-two question.
    QTest::newRow("choose count disagrees with the key")
        << QStringList{"UPDATE IIS_Exam2 SET question = 'Exam 2 question 3 (Choose two.)' WHERE ID = 103",
                       "UPDATE IIS_Exam22 SET question = 'Exam 2 question 3 (Choose two.)' WHERE ID = 103",
                       "UPDATE IIS_Exam1 SET question = 'Exam 1 question 2 (Choose three.)' WHERE ID = 102",
                       "UPDATE IIS_Exam11 SET question = 'Exam 1 question 2 (Choose three.)', correctanswer4 = Yes WHERE ID = 102",
                       "UPDATE IIS_Exam3 SET question = 'Exam 3 question 2 (Choose two.)' WHERE ID = 102",
                       "UPDATE IIS_Exam33 SET question = 'Exam 3 question 2 (Choose two.)', correctanswer1 = Yes WHERE ID = 102"}
        << false
        << QStringList{"exam 1: warning: ID 102, question: says \"(Choose three.)\", but 2 answers are correct",
                       "exam 2: warning: ID 103, question: says \"(Choose two.)\", but 1 answer is correct"};
    // Only the exact ending "(Choose one.)" counts: lower case, a missing period or text after it
    // are all refused. The suggested count comes from the key, so exam 2's ID 102, keyed on
    // answers 2 and 3, is told "(Choose two.)".
    QTest::newRow("choose count missing")
        << QStringList{"UPDATE IIS_Exam3 SET question = 'Which one is right?' WHERE ID = 104",
                       "UPDATE IIS_Exam33 SET question = 'Which one is right?' WHERE ID = 104",
                       "UPDATE IIS_Exam1 SET question = 'Exam 1 question 1 (choose one)' WHERE ID = 101",
                       "UPDATE IIS_Exam11 SET question = 'Exam 1 question 1 (choose one)' WHERE ID = 101",
                       "UPDATE IIS_Exam2 SET question = 'Exam 2 question 2 (Choose one.) Then explain.' WHERE ID = 102",
                       "UPDATE IIS_Exam22 SET question = 'Exam 2 question 2 (Choose one.) Then explain.', "
                       "correctanswer3 = Yes WHERE ID = 102"}
        << false
        << QStringList{"exam 1: warning: ID 101, question: does not say how many answers to choose; "
                       "end it with \"(Choose one.)\"",
                       "exam 2: warning: ID 102, question: does not say how many answers to choose; "
                       "end it with \"(Choose two.)\"",
                       "exam 3: warning: ID 104, question: does not say how many answers to choose; "
                       "end it with \"(Choose one.)\""};
    QTest::newRow("exhibit outside the folder")
        << QStringList{"UPDATE IIS_Exam1 SET diagram1 = '../exhibits/e1q2.png' WHERE ID = 102",
                       "UPDATE IIS_Exam11 SET diagram1 = '../exhibits/e1q2.png' WHERE ID = 102"}
        << false
        << QStringList{"exam 1, ID 102, diagram1: ../exhibits/e1q2.png is refused: The picture lies outside the question "
                       "bank's folder."};
    QTest::newRow("exhibit by absolute path")
        << QStringList{"UPDATE IIS_Exam1 SET diagram1 = '/etc/passwd' WHERE ID = 102",
                       "UPDATE IIS_Exam11 SET diagram1 = '/etc/passwd' WHERE ID = 102"}
        << false
        << QStringList{"exam 1, ID 102, diagram1: /etc/passwd is refused: The picture must be named relative to the "
                       "question bank's folder."};
    // A missing table is reported by the exam, with the SQLite message.
    QTest::newRow("table missing")
        << QStringList{"DROP TABLE IIS_Exam22"} << false
        << QStringList{"exam 2: IIS_Exam22 cannot be read: no such table: IIS_Exam22"};
    // The information table must hold exactly one row.
    QTest::newRow("information missing")
        << QStringList{"DELETE FROM \"Test Information\""} << false
        << QStringList{"Test Information: holds 0 rows, not 1"};
}

void TestBankChecker::brokenBank()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, inUse);
    QFETCH(QStringList, expected);

    FixtureBank fixture(Questions, {2});
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QVERIFY(addPictures(fixture));
    QString error;
    // chooseOneStatements run first, so a row's own statements can still set other question texts.
    QVERIFY2(runStatements(fixture.path(), chooseOneStatements() + statements, &error), qPrintable(error));

    const std::optional<BankCheckReport> report = BankChecker(smallBank(inUse)).check(fixture.path(), &error);
    QVERIFY2(report, qPrintable(error));
    // The placeholder is replaced with the bank folder's absolute path, as the checker reports it.
    expected.replaceInStrings(QStringLiteral("{folder}"), QFileInfo(fixture.folder()).absoluteFilePath());
    QCOMPARE(report->violations + report->warnings, expected);
}

void TestBankChecker::unopenableBankIsNoReport()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    // A missing bank file gives no report, and the reason goes into error.
    QVERIFY(!BankChecker(BankCheckOptions{}).check(dir.filePath(QStringLiteral("orvex09.mdb")), &error));
    QVERIFY2(error.contains(QStringLiteral("was not found")), qPrintable(error));
}

QTEST_MAIN(TestBankChecker)
#include "tst_bankchecker.moc"
