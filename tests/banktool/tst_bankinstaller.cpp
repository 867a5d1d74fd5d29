/*
 * Tests whether BankInstaller copies a built bank folder into a run folder. Each row of
 * install_data sets what orvex09.mdb in the run folder holds before the call. It may be missing, a
 * byte copy of the built bank (possibly given another explanation or a tick), or a non-bank file,
 * once with a write-ahead log left beside it. install then checks the outcome, the bank's bytes
 * afterwards, the nested exhibit, the warning text and that no other file remains.
 * missingBuiltBankFails checks that a folder without a built bank fails and writes nothing.
 */
#include "FixtureBank.h"

#include "BankContent.h"
#include "BankInstaller.h"

#include "bank/BankConnection.h"

#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing target reads the same before
// and after a call that leaves it missing.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the bank opens read-write and the statement runs; the error text is not kept.
bool runStatement(const QString &path, const QString &statement)
{
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, path);
    return bank && bank->execute(statement, &error);
}

// Leaves a write-ahead log of a change beside the bank, as a run killed before it closed does.
bool leaveLog(const QString &path)
{
    QString error;
    const QString log = path + QStringLiteral("-wal");
    // The log is copied while the connection is still open and gets the log's name back only after
    // the block has closed the connection, so a log file stands beside the bank whatever closing
    // does to the original.
    const QString kept = path + QStringLiteral(".kept-log");
    {
        auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, path);
        if (!bank || !bank->useWriteAheadLog(&error)
            || !bank->execute(QStringLiteral("UPDATE IIS_Exam33 SET explanation = 'logged' WHERE ID = 102"), &error)
            || !QFile::copy(log, kept))
            return false;
    }
    return QFile::rename(kept, log);
}

} // namespace

class TestBankInstaller final : public QObject
{
    Q_OBJECT

private slots:
    void install_data();
    void install();
    void missingBuiltBankFails();
};

void TestBankInstaller::install_data()
{
    // What the run folder holds before: nothing, a copy of the built bank, or an unreadable file;
    // the copy may then get other questions and a candidate's ticks.
    QTest::addColumn<QString>("installed");
    // otherQuestions changes an explanation in IIS_Exam22 so the copy's questions differ from the
    // built ones; ticks sets a correct answer in IIS_Exam2 on the copy.
    QTest::addColumn<bool>("otherQuestions");
    QTest::addColumn<bool>("ticks");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("outcome");

    using O = InstallReport::Outcome;
    QTest::newRow("empty run folder") << "none" << false << false << false << int(O::Installed);
    QTest::newRow("same questions") << "copy" << false << false << false << int(O::UpToDate);
    QTest::newRow("same questions with ticks") << "copy" << false << true << false << int(O::UpToDate);
    QTest::newRow("other questions") << "copy" << true << false << false << int(O::Replaced);
    // A copy that differs and holds a tick is kept unless replace is set, and an unreadable file
    // is kept the same way; a tick alone on identical questions still counts as up to date.
    QTest::newRow("other questions with ticks") << "copy" << true << true << false << int(O::Kept);
    QTest::newRow("other questions with ticks, replace") << "copy" << true << true << true << int(O::Replaced);
    QTest::newRow("unreadable bank") << "garbage" << false << false << false << int(O::Kept);
    QTest::newRow("unreadable bank, replace") << "garbage" << false << false << true << int(O::Replaced);
    // A log that a killed run left beside it would be played into the new bank when that opens.
    QTest::newRow("unreadable bank with a log, replace") << "garbage with a log" << false << false << true << int(O::Replaced);
}

void TestBankInstaller::install()
{
    QFETCH(QString, installed);
    QFETCH(bool, otherQuestions);
    QFETCH(bool, ticks);
    QFETCH(bool, replace);
    QFETCH(int, outcome);

    FixtureBank built(4, {1});
    QVERIFY2(built.isValid(), qPrintable(built.error()));
    const QDir from(built.folder());
    // Two exhibit pictures, one a level down, so the copy of exhibits is checked below the top
    // folder.
    QVERIFY(from.mkpath(QStringLiteral("exhibits/nested")));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(from.filePath(QStringLiteral("exhibits/e1q1.png"))));
    QVERIFY(picture.save(from.filePath(QStringLiteral("exhibits/nested/other.png"))));

    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString target = run.filePath(QStringLiteral("orvex09.mdb"));
    if (installed == QLatin1String("copy")) {
        QVERIFY(QFile::copy(built.path(), target));
        if (otherQuestions)
            QVERIFY(runStatement(target, QStringLiteral("UPDATE IIS_Exam22 SET explanation = 'older' WHERE ID = 103")));
        if (ticks)
            QVERIFY(runStatement(target, QStringLiteral("UPDATE IIS_Exam2 SET correctanswer3 = Yes WHERE ID = 101")));
    } else if (installed.startsWith(QLatin1String("garbage"))) {
        if (installed.endsWith(QLatin1String("log")))
            QVERIFY(QFile::copy(built.path(), target) && leaveLog(target) && QFile::remove(target));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a bank") > 0);
    }
    const QByteArray before = fileContent(target);

    const InstallReport report = BankInstaller(built.folder(), run.path(), replace).install();
    QCOMPARE(int(report.outcome), outcome);
    QVERIFY(!report.message.isEmpty());

    const QByteArray after = fileContent(target);
    // Only Installed and Replaced write the target: it must then be byte-equal to the built bank,
    // and otherwise unchanged from before.
    const bool copied = outcome == int(InstallReport::Outcome::Installed) || outcome == int(InstallReport::Outcome::Replaced);
    QCOMPARE(after, copied ? fileContent(built.path()) : before);
    // Exhibits are copied for every outcome except Kept, so an UpToDate bank still gets them.
    QCOMPARE(QFile::exists(run.filePath(QStringLiteral("exhibits/nested/other.png"))), outcome != int(InstallReport::Outcome::Kept));

    if (outcome == int(InstallReport::Outcome::Kept)) {
        QVERIFY2(report.warning.contains(QStringLiteral("was kept")), qPrintable(report.warning));
        QVERIFY2(report.warning.contains(QStringLiteral("--replace")), qPrintable(report.warning));
        if (ticks)
            QVERIFY2(report.warning.contains(QStringLiteral("(1 tick)")), qPrintable(report.warning));
    } else {
        QCOMPARE(report.warning, QString());
    }
    // No half-copied file is left beside the bank.
    const QStringList entries = QDir(run.path()).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, so a leftover log or temporary file beside the bank fails this
    // comparison.
    QCOMPARE(entries, installed == QLatin1String("none") && !copied ? QStringList() : QStringList{QStringLiteral("orvex09.mdb")});
    // Reading the installed bank back through BankContent opens it in the run folder, which is
    // where a log left there would be taken into it.
    QVERIFY(!copied || BankContent::read(target, nullptr).has_value());
}

// An empty from-folder: the outcome is Failed, the message names the missing bank and the run
// folder gets nothing.
void TestBankInstaller::missingBuiltBankFails()
{
    QTemporaryDir from;
    QTemporaryDir run;
    QVERIFY(from.isValid() && run.isValid());
    const InstallReport report = BankInstaller(from.path(), run.path(), false).install();
    QCOMPARE(report.outcome, InstallReport::Outcome::Failed);
    QVERIFY2(report.message.contains(QStringLiteral("no built bank")), qPrintable(report.message));
    QVERIFY(QDir(run.path()).isEmpty());
}

QTEST_MAIN(TestBankInstaller)
#include "tst_bankinstaller.moc"
