/*
 * Checks how bank connections open, fail and write, and that the score statements pick out exactly
 * the missed questions. Each test builds a FixtureBank in a temporary folder, with IDs starting at
 * 101, and opens it through BankConnection: either a fresh connection from open, or a shared one
 * that stays until closeShared. The password comes from QUORVANE_BANK_PASSWORD. Tests that set a
 * wrong one put fixture-key back before any check can end the test, so later tests still unlock
 * the bank. BankKey::raw gives a derived key for a path and password, forget drops what it holds,
 * and prepareKey starts a derivation that a later raw or open takes up.
 */
#include "FixtureBank.h"

#include "bank/BankConnection.h"
#include "bank/BankKey.h"
#include "bank/ExamCatalogue.h"
#include "bank/RecordView.h"
#include "bank/Statements.h"

#include <QtTest>

using Marks = std::array<bool, 4>;
// Lets the four-mark arrays go through QtTest's data columns as QVariant values, which QFETCH
// needs.
Q_DECLARE_METATYPE(Marks)

class TestBankConnection final : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills a table whose rows QtTest feeds, one at a time, to the slot of the
    // same name.
    void openFailures_data();
    void openFailures();
    void wrongPasswordIsNamedAndNotShown();
    void keyDerivedOnceUnlocksEveryConnection();
    void keyDerivedAheadIsTheSameKey();
    void defaultPathIsTheWorkingDirectory();
    void readOnlyConnectionCannotWrite();
    void cleanEndLeavesTheLog();
    void scoreQueryRows_data();
    void scoreQueryRows();
    void reviewQueryNamesBothMarkSets();
    void resetTouchesOnlyItsResponseTable();
};

// A bank that took ticks through its log goes back to the rollback journal at the run's clean end,
// so that a copy of it opens even where its folder cannot be written.
void TestBankConnection::cleanEndLeavesTheLog()
{
    FixtureBank fixture(3);
    QVERIFY(fixture.isValid());
    QString error;
    {
        // Both are shared connections, so the writer switches the bank to the write-ahead log
        // while the reader is still open on it.
        auto writer = BankConnection::shared(BankConnection::Access::ReadWrite, &error, fixture.path());
        auto reader = BankConnection::shared(BankConnection::Access::ReadOnly, &error, fixture.path());
        // Short-circuit && makes useWriteAheadLog run only when both connections opened.
        QVERIFY2(writer && reader && writer->useWriteAheadLog(&error), qPrintable(error));
        QCOMPARE(writer->journalMode(), QStringLiteral("wal"));
    }
    // Runs after the scope has dropped the test's handles. The checks below expect this clean end
    // to return the bank to delete mode and remove its -wal file.
    BankConnection::closeShared();
    auto again = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(again, qPrintable(error));
    QCOMPARE(again->journalMode(), QStringLiteral("delete"));
    QVERIFY(!QFileInfo::exists(fixture.path() + QStringLiteral("-wal")));
}

// Each row says whether a file is written at the bank path, which bytes it holds, and a fragment
// the error must contain. The last row starts with the 16-byte SQLite header (15 characters and a
// NUL) and is padded with 4080 filler bytes to 4096, so it looks like a database but is not a
// bank.
void TestBankConnection::openFailures_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << false << QByteArray() << "was not found in the folder";
    QTest::newRow("empty file") << true << QByteArray() << "is not a question bank";
    QTest::newRow("text file") << true << QByteArray("just some notes\n") << "is not a question bank";
    QTest::newRow("plain database") << true
                                    << QByteArray("SQLite format 3").append('\0').append(QByteArray(4096 - 16, 'x'))
                                    << "is not a question bank";
}

// The path lies in a fresh temporary folder, so in the missing row nothing is there at all.
void TestBankConnection::openFailures()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvex09.mdb"));
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile is closed when it leaves this scope, so the bytes are on disk before open
        // reads them.
        file.write(content);
    }
    QString error;
    QVERIFY(!BankConnection::open(BankConnection::Access::ReadWrite, &error, path));
    QVERIFY2(error.contains(expected), qPrintable(error));
    // A failed open never leaves a new file behind.
    QCOMPARE(QFileInfo::exists(path), exists);
}

// The wrong password is in place only for the one open, and is restored before any QVERIFY can
// return. The error must name the password as the cause without echoing its text, and a later open
// with the right one must still work.
void TestBankConnection::wrongPasswordIsNamedAndNotShown()
{
    FixtureBank fixture(3);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    qputenv("QUORVANE_BANK_PASSWORD", "not-the-key");
    QString error;
    const bool opened = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path()) != nullptr;
    qputenv("QUORVANE_BANK_PASSWORD", "fixture-key");
    QVERIFY(!opened);
    QVERIFY2(error.contains(QStringLiteral("password")), qPrintable(error));
    QVERIFY(!error.contains(QStringLiteral("not-the-key")));
    QVERIFY(BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path()));
}

// After one open with the right password, raw gives a key for that pair, and a second connection
// opens with it.
void TestBankConnection::keyDerivedOnceUnlocksEveryConnection()
{
    FixtureBank fixture(3);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QString error;
    QVERIFY2(BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path()), qPrintable(error));
    QVERIFY(BankKey::raw(fixture.path(), QStringLiteral("fixture-key")).startsWith("x'"));
    QVERIFY2(BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path()), qPrintable(error));

    // A password that does not fit falls back to the slow way, fails plainly, and spoils nothing
    // for the right one.
    QVERIFY(BankKey::raw(fixture.path(), QStringLiteral("not-the-key")).startsWith("x'"));
    qputenv("QUORVANE_BANK_PASSWORD", "not-the-key");
    const bool opened = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path()) != nullptr;
    qputenv("QUORVANE_BANK_PASSWORD", "fixture-key");
    QVERIFY(!opened);
    // After the failed open, raw gives nothing for the wrong password but still gives a key for
    // the right one.
    QVERIFY(BankKey::raw(fixture.path(), QStringLiteral("not-the-key")).isEmpty());
    QVERIFY(BankKey::raw(fixture.path(), QStringLiteral("fixture-key")).startsWith("x'"));
    QVERIFY2(BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path()), qPrintable(error));
}

// The Exam menu starts deriving the key while the candidate types a name; the splash's open
// then takes it, finished or not.
void TestBankConnection::keyDerivedAheadIsTheSameKey()
{
    FixtureBank fixture(3);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    // Clears anything held over from earlier tests, so that derivedNow is worked out fresh.
    BankKey::forget();
    const QByteArray derivedNow = BankKey::raw(fixture.path(), QStringLiteral("fixture-key"));
    QVERIFY(derivedNow.startsWith("x'"));

    BankKey::forget();
    // prepareKey gets only the path, so it derives with the password in the environment, here
    // fixture-key, as the wrong-password case below shows.
    BankConnection::prepareKey(fixture.path());
    QCOMPARE(BankKey::raw(fixture.path(), QStringLiteral("fixture-key")), derivedNow); // waits if still running
    QString error;
    QVERIFY2(BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path()), qPrintable(error));

    // A key started ahead under a password that does not fit fails the open plainly, as before.
    BankKey::forget();
    qputenv("QUORVANE_BANK_PASSWORD", "not-the-key");
    BankConnection::prepareKey(fixture.path());
    const bool opened = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path()) != nullptr;
    qputenv("QUORVANE_BANK_PASSWORD", "fixture-key");
    QVERIFY(!opened);
    QVERIFY2(error.contains(QStringLiteral("password")), qPrintable(error));

    // Nothing to derive for a missing bank, whose open then says it is missing; a derivation
    // still running when the keys are dropped is waited for.
    BankConnection::prepareKey(fixture.folder() + QStringLiteral("/missing.mdb"));
    QVERIFY(!BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.folder() + QStringLiteral("/missing.mdb")));
    QVERIFY2(error.contains(QStringLiteral("not found")), qPrintable(error));
    BankConnection::prepareKey(fixture.path());
    BankKey::forget();
    QVERIFY2(BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path()), qPrintable(error));
}

// open with no path looks in the current directory. The directory is restored before the check, so
// a failure does not leave later tests inside the fixture folder.
void TestBankConnection::defaultPathIsTheWorkingDirectory()
{
    FixtureBank fixture(3);
    QVERIFY(fixture.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(fixture.folder()));
    QString error;
    const bool opened = BankConnection::open(BankConnection::Access::ReadOnly, &error) != nullptr;
    QDir::setCurrent(before);
    QVERIFY2(opened, qPrintable(error));
}

// ResetMarksStatement writes, so on a read-only connection execute must fail with an error that
// mentions readonly.
void TestBankConnection::readOnlyConnectionCannotWrite()
{
    FixtureBank fixture(3);
    QVERIFY(fixture.isValid());
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY(bank);
    QVERIFY(!bank->execute(Statements::ResetMarksStatement(1), &error));
    QVERIFY2(error.contains(QStringLiteral("readonly")), qPrintable(error));
}

// Each row gives an exam, question 102's key and response marks, and whether 102 should come out
// as missed. Any single differing mark makes it missed: key {Yes,No,Yes,No} against response
// {Yes,No,Yes,Yes} differs only in the fourth mark, and the row expects 102.
void TestBankConnection::scoreQueryRows_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<Marks>("key");
    QTest::addColumn<Marks>("response");
    QTest::addColumn<bool>("missed");
    const Marks none{false, false, false, false};
    QTest::newRow("equal ticks") << 1 << Marks{true, false, true, false} << Marks{true, false, true, false} << false;
    QTest::newRow("one mark different") << 1 << Marks{true, false, true, false} << Marks{true, false, true, true} << true;
    QTest::newRow("only the first mark different") << 2 << Marks{true, false, false, false} << none << true;
    QTest::newRow("all No against a Yes") << 3 << Marks{false, false, false, true} << none << true;
    QTest::newRow("all No against all No") << 2 << none << none << false;
    QTest::newRow("every mark ticked") << 3 << Marks{true, true, true, true} << Marks{true, true, true, true} << false;
}

void TestBankConnection::scoreQueryRows()
{
    QFETCH(int, exam);
    QFETCH(Marks, key);
    QFETCH(Marks, response);
    QFETCH(bool, missed);
    FixtureBank fixture(4);
    QVERIFY(fixture.isValid());
    const ExamEntry *entry = ExamCatalogue::find(exam);
    // Question 102 carries the case; the others are answered exactly as their keys say.
    for (int n = 1; n <= 4; ++n) {
        const QuestionRecord q = FixtureBank::question(exam, n, false);
        QVERIFY(fixture.setMarks(entry->responseTable, q.id, q.marks));
    }
    // Only 102 is overwritten with the row's marks, so it is the one question that can differ.
    QVERIFY(fixture.setMarks(entry->keyTable, 102, key));
    QVERIFY(fixture.setMarks(entry->responseTable, 102, response));

    // The score-sheet and missed-review statements must agree: either one row with ID 102, or
    // none.
    for (const QString &statement : {Statements::ScoreSheetQuery(exam), Statements::MissedReviewQuery(exam)}) {
        RecordView view;
        QString error;
        QVERIFY2(view.openQuery(statement, &error, fixture.path()), qPrintable(error));
        QCOMPARE(view.recordCount(), missed ? 1 : 0);
        if (missed)
            QCOMPARE(view.value(QStringLiteral("id")).toLongLong(), 102);
    }
}

// Exam 2's review puts the response and key marks side by side, named as table.field, and the
// lookups below use three different letter cases for these names.
void TestBankConnection::reviewQueryNamesBothMarkSets()
{
    FixtureBank fixture(4, {3});
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.setMarks(QStringLiteral("IIS_Exam2"), 103, {false, true, false, false}));
    RecordView view;
    QString error;
    QVERIFY2(view.openQuery(Statements::MissedReviewQuery(2), &error, fixture.path()), qPrintable(error));
    QCOMPARE(view.recordCount(), 4); // every response mark is No; every key has a Yes
    // The view starts on the first row (101), so two moves reach 103.
    QVERIFY(view.moveNext() && view.moveNext());
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), 103);
    QCOMPARE(view.value(QStringLiteral("iis_exam22.correctanswer3")).toInt(), 1);
    // The response's second mark was set to Yes above. Question 3's key has its Yes in the third
    // mark, which the response does not tick.
    QCOMPARE(view.value(QStringLiteral("IIS_exam2.correctanswer2")).toInt(), 1);
    QCOMPARE(view.value(QStringLiteral("IIS_EXAM2.CORRECTANSWER3")).toInt(), 0);
    QCOMPARE(view.text(QStringLiteral("diagram1")), QStringLiteral("exhibits/e2q3.png"));
    QCOMPARE(view.text(QStringLiteral("Question")), QStringLiteral("Exam 2 question 3"));
    // A bare mark name is not a field, because the same name comes from both tables.
    QVERIFY(!view.hasField(QStringLiteral("correctanswer1")));
}

// Every response table gets three Yes marks on question 101. Resetting exam 2 must clear only
// IIS_Exam2, leaving three in the other response tables and the five single-Yes questions in each
// key table.
void TestBankConnection::resetTouchesOnlyItsResponseTable()
{
    FixtureBank fixture(5);
    QVERIFY(fixture.isValid());
    for (const ExamEntry &exam : ExamCatalogue::all())
        QVERIFY(fixture.setMarks(exam.responseTable, 101, {true, true, false, true}));
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path());
    QVERIFY(bank);
    QVERIFY2(bank->execute(Statements::ResetMarksStatement(2), &error), qPrintable(error));
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam2")), 0);
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam1")), 3);
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam3")), 3);
    for (const ExamEntry &exam : ExamCatalogue::all())
        QCOMPARE(fixture.yesCount(exam.keyTable), 5);
}

// No GUI is needed, so the slots run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestBankConnection)
#include "tst_bankconnection.moc"
