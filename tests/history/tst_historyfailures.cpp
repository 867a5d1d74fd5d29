/*
 * Drives HistoryStore into each way a real history file can refuse a recording: damaged bytes, a
 * write lock held by another connection, modes that forbid writing, a page limit, a process
 * file-size limit, a backup put back, a killed writer and two writers at once. Most tests first
 * call recordEarlier, then provoke the failure and check the reason text and that the attempt got
 * no id. verifyEarlierKept then reopens the file and checks it against m_earlier, and verifyIntact
 * checks SQLite's integrity and 58 questions per attempt. Child processes are history_writer and
 * this program itself, rerun for unprivilegedRecord.
 */
#include "HistoryFixture.h"

#include "history/HistoryStore.h"

#include "bank/SqliteHandles.h"

#include "MissingService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace HistoryFixture;

namespace {

// Each reason is matched with contains, so only this phrase of the error text is fixed.
const QString Damaged = QStringLiteral("is damaged or is not a history file");
const QString Busy = QStringLiteral("busy for longer than the program waits");
const QString ReadOnly = QStringLiteral("cannot be written");
const QString Full = QStringLiteral("is full");

// A connection of another program, kept for as long as the test needs it.
DatabaseHandle otherProgram(const QString &path)
{
    sqlite3 *raw = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file is a failure here rather than a new empty file.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return nullptr;
    }
    return DatabaseHandle(raw);
}

QStringList linesOf(const QByteArray &output)
{
    // Skipping empty parts drops the empty piece after the final newline, so the count equals the
    // lines printed.
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

} // namespace

// Every way the history file can fail a recording: the recording says why in one reason, and
// nothing recorded before is lost.
class TestHistoryFailures : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void damagedFile_data();
    void damagedFile();
    void lockedByAnotherWriter();
    void readerDoesNotHoldUpRecording();
    void readOnly_data();
    void readOnly();
    void unprivilegedRecord();
    void fullDisk();
    void fileSizeLimit();
    void olderCopyPutBack();
    void killedWhileRecording();
    void twoProgramsAtOnce();

private:
    QString historyPath() const { return m_dir->filePath(QStringLiteral("history.sqlite")); }
    // Two attempts recorded and the store closed again: what must outlive every failure.
    void recordEarlier();
    void verifyEarlierKept();
    void verifyIntact();

    // init makes a new directory before every test function and data row, so each starts without a
    // history file.
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<FinishedAttempt> m_earlier;
};

void TestHistoryFailures::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_earlier.clear();
}

void TestHistoryFailures::recordEarlier()
{
    HistoryStore store(historyPath());
    QString error;
    // Both use the default 58 questions, which verifyIntact's count depends on.
    for (const char *end : {"2026-12-12T09:00:00Z", "2026-12-13T09:00:00Z"}) {
        FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 1, at(end));
        QVERIFY2(store.record(attempt, &error), qPrintable(error));
        // The attempt is kept after record has set its id, so the ids can be compared later.
        m_earlier << attempt;
    }
}

void TestHistoryFailures::verifyEarlierKept()
{
    HistoryStore store(historyPath());
    QString error;
    const QList<FinishedAttempt> attempts = store.attempts(QStringLiteral("Ann"), &error);
    // attempts reports failure only through error, so an empty result alone would not prove the
    // read worked.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(attempts.size(), m_earlier.size());
    for (int i = 0; i < attempts.size(); ++i) {
        // The attempts are compared by position, so they must come back in the order they were
        // recorded.
        QCOMPARE(attempts.at(i).id, m_earlier.at(i).id);
        QCOMPARE(store.attemptQuestions(attempts.at(i).id, &error).size(), m_earlier.at(i).questions.size());
    }
    verifyIntact();
}

void TestHistoryFailures::verifyIntact()
{
    // integrity_check returns the single row "ok" when it finds nothing wrong.
    QCOMPARE(queryValue(historyPath(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // No attempt stands without all of its questions.
    QCOMPARE(queryValue(historyPath(), QStringLiteral("SELECT count(*) FROM attempts a WHERE (SELECT count(*) FROM "
                                                      "attempt_questions q WHERE q.attempt = a.uuid) <> 58"))
                 .toInt(),
             0);
}

void TestHistoryFailures::damagedFile_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("length"); // of the garbage written there; -1: the file is cut at the offset
    // The rows cover 64 KiB of noise from the start, only the first 100 bytes, the 3000 bytes
    // after those, and a cut at byte 1000.
    QTest::newRow("garbage throughout") << qint64(0) << qint64(64 * 1024);
    QTest::newRow("header overwritten") << qint64(0) << qint64(100);
    QTest::newRow("table of tables overwritten") << qint64(100) << qint64(3000);
    QTest::newRow("cut inside its first page") << qint64(1000) << qint64(-1);
}

void TestHistoryFailures::damagedFile()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, length);
    recordEarlier();
    {
        QFile file(historyPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (length < 0) {
            QVERIFY(file.resize(offset));
        } else {
            QByteArray garbage(length, Qt::Uninitialized);
            // The fixed seed writes the same garbage on every run.
            QRandomGenerator generator(4711);
            for (char &c : garbage)
                c = char(generator.bounded(256));
            QVERIFY(file.seek(offset));
            QCOMPARE(file.write(garbage), length);
        }
    }
    // The digest is taken after the damage but before the store touches the file.
    const QByteArray before = fileDigest(historyPath());

    HistoryStore store(historyPath());
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-14T09:00:00Z"));
    QString error;
    QVERIFY(!store.record(attempt, &error));
    QVERIFY2(error.contains(Damaged), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(historyPath())), qPrintable(error));
    QVERIFY(attempt.id.isNull());
    error.clear();
    // Reading fails with the same reason and returns nothing.
    QVERIFY(store.candidates(&error).isEmpty());
    QVERIFY2(error.contains(Damaged), qPrintable(error));
    // Left for the candidate to rescue: not a byte changed, no page of it in a log beside it.
    QCOMPARE(fileDigest(historyPath()), before);
    // QFileInfo reports size 0 for a missing file, so this holds whether the -wal file is absent
    // or empty.
    QCOMPARE(QFileInfo(historyPath() + QStringLiteral("-wal")).size(), 0);
}

void TestHistoryFailures::lockedByAnotherWriter()
{
    recordEarlier();
    const DatabaseHandle other = otherProgram(historyPath());
    QVERIFY(other);
    // BEGIN IMMEDIATE takes the write lock and holds it until the ROLLBACK below.
    QCOMPARE(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    HistoryStore store(historyPath(), 20);
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-14T09:00:00Z"));
    QString error;
    QVERIFY(!store.record(attempt, &error));
    QVERIFY2(error.contains(Busy), qPrintable(error));
    QVERIFY(attempt.id.isNull());

    // Once the other program lets go, the same store records.
    QCOMPARE(sqlite3_exec(other.get(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    // The attempt that failed is reused, and its id is still null from that failure.
    QVERIFY2(store.record(attempt, &error), qPrintable(error));
    m_earlier << attempt;
    verifyEarlierKept();
}

void TestHistoryFailures::readerDoesNotHoldUpRecording()
{
    recordEarlier();
    const DatabaseHandle other = otherProgram(historyPath());
    QVERIFY(other);
    sqlite3_stmt *raw = nullptr;
    // The statement stepped to its first row keeps a read open on the file until it is reset.
    QCOMPARE(sqlite3_prepare_v2(other.get(), "SELECT uuid FROM attempts", -1, &raw, nullptr), SQLITE_OK);
    StatementHandle reading(raw);
    QCOMPARE(sqlite3_step(reading.get()), SQLITE_ROW); // a read in the middle of its rows

    // Even with 0 here, record must succeed while the read is open.
    HistoryStore store(historyPath(), 0);
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-14T09:00:00Z"));
    QString error;
    QVERIFY2(store.record(attempt, &error), qPrintable(error));
    reading.reset();
    m_earlier << attempt;
    verifyEarlierKept();
}

void TestHistoryFailures::readOnly_data()
{
    QTest::addColumn<bool>("folder"); // false: the file cannot be written; true: its folder cannot
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

// Root writes whatever the modes say, so as root the recording runs again as the user "nobody".
void TestHistoryFailures::readOnly()
{
    QFETCH(bool, folder);
    // The folder is opened to everyone so the user nobody can reach the file.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                     | QFile::WriteOther | QFile::ExeOther));
    recordEarlier();
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Owner write comes back on both, so the temporary directory can be removed and
    // verifyEarlierKept can open the file. The scope guard also does this when a failed check
    // returns early.
    const auto restorePermissions = [&] {
        QFile::setPermissions(m_dir->path(), readable | enter | QFile::WriteOwner);
        QFile::setPermissions(historyPath(), readable | QFile::WriteOwner);
    };
    const auto restore = qScopeGuard(restorePermissions);
    // In the folder row, the file stays writable while the folder does not; in the file row, the
    // reverse holds.
    QVERIFY(QFile::setPermissions(historyPath(), folder ? readable | writable : readable));
    QVERIFY(QFile::setPermissions(m_dir->path(), folder ? readable | enter : readable | enter | writable));
    const QByteArray before = fileDigest(historyPath());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child finds the file through this variable, which unprivilegedRecord reads.
    environment.insert(QStringLiteral("QUORVANE_READONLY_HISTORY"), historyPath());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList testArguments{QStringLiteral("unprivilegedRecord")};
    // As root, setpriv runs the child as uid and gid 65534 with no extra groups; naming one test
    // function makes the child run only unprivilegedRecord.
    if (::geteuid() == 0)
        child.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                           QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()}
                                                   + testArguments);
    else
        child.start(QCoreApplication::applicationFilePath(), testArguments);
    if (!child.waitForStarted())
        QUORVANE_MISSING_SERVICE("setpriv is not available, and root ignores file modes");
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    // Exit code 126 or 127 is taken to mean that the program could not be run as nobody.
    if (child.exitCode() == 126 || child.exitCode() == 127)
        QUORVANE_MISSING_SERVICE(qPrintable(QStringLiteral("the user nobody cannot run this test program: %1")
                                                .arg(QString::fromLocal8Bit(output))));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // The child also exits 0 when it skips, so the PASS line proves the check really ran.
    QVERIFY2(output.contains("PASS   : TestHistoryFailures::unprivilegedRecord()"), output.constData());

    QCOMPARE(fileDigest(historyPath()), before);
    // Permissions are restored before verifyEarlierKept, which opens the file itself.
    restorePermissions();
    verifyEarlierKept();
}

// The part of readOnly that runs as a user who cannot write the history.
void TestHistoryFailures::unprivilegedRecord()
{
    const QString path = qEnvironmentVariable("QUORVANE_READONLY_HISTORY");
    // Run on its own, without the variable, this test has nothing to check.
    if (path.isEmpty())
        QSKIP("runs as a part of readOnly");
    HistoryStore store(path);
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-14T09:00:00Z"));
    QString error;
    QVERIFY(!store.record(attempt, &error));
    QVERIFY2(error.contains(ReadOnly), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY(attempt.id.isNull());
}

void TestHistoryFailures::fullDisk()
{
    recordEarlier();
    // page_count gives the file's size in pages after the two earlier attempts.
    const int pages = queryValue(historyPath(), QStringLiteral("PRAGMA page_count")).toInt();
    QVERIFY(pages > 0);
    {
        HistoryStore store(historyPath());
        QString error;
        // Capping the file at its current page count makes any growth fail as a full disk.
        QVERIFY2(store.setPageLimit(pages, &error), qPrintable(error));
        FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-14T09:00:00Z"));
        QVERIFY(!store.record(attempt, &error));
        QVERIFY2(error.contains(Full), qPrintable(error));
        QVERIFY(attempt.id.isNull());
        // What is stored stays readable on a full disk.
        error.clear();
        QCOMPARE(store.attempts(QStringLiteral("Ann"), &error).size(), 2);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    verifyEarlierKept();
}

// A real write refused in the middle of a commit: the writer's files may not grow past a limit.
void TestHistoryFailures::fileSizeLimit()
{
    recordEarlier();
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The limit is 96 KiB and applies to every file the writer writes, not only the history file.
    environment.insert(QStringLiteral("QUORVANE_FILE_SIZE_LIMIT"), QString::number(96 * 1024));
    writer.setProcessEnvironment(environment);
    // 200 attempts are asked for so the size limit is reached first and the writer exits 1.
    writer.start(QStringLiteral(HISTORY_WRITER), {historyPath(), QStringLiteral("200"), QStringLiteral("Ann")});
    QVERIFY(writer.waitForFinished(60000));
    const QStringList lines = linesOf(writer.readAllStandardOutput());
    QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 1,
             qPrintable(lines.join(QLatin1Char('\n')) + writer.readAllStandardError()));
    QVERIFY(!lines.isEmpty());
    // The failure is the last line, so every line before it is a recorded id.
    QVERIFY2(lines.last().startsWith(QStringLiteral("failed: ")) && lines.last().contains(Full), qPrintable(lines.last()));

    HistoryStore store(historyPath());
    QString error;
    QSet<QUuid> stored;
    for (const FinishedAttempt &a : store.attempts(QStringLiteral("Ann"), &error))
        stored.insert(a.id);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const FinishedAttempt &a : std::as_const(m_earlier))
        QVERIFY(stored.contains(a.id));
    for (const QString &line : lines.mid(0, lines.size() - 1))
        QVERIFY2(stored.contains(QUuid::fromString(line)), qPrintable(line));
    // The count must be exact, so the refused attempt left no row behind.
    QCOMPARE(stored.size(), m_earlier.size() + lines.size() - 1);
    verifyIntact();
}

// A copy of the file put back over it once the program has closed it (a backup restored) is read
// as it is, and nothing of the file it replaced comes back with it.
void TestHistoryFailures::olderCopyPutBack()
{
    recordEarlier();
    const QString copy = m_dir->filePath(QStringLiteral("copy.sqlite"));
    // recordEarlier has already closed its store, so the copy is a closed, complete file.
    QVERIFY(QFile::copy(historyPath(), copy));
    {
        HistoryStore store(historyPath());
        FinishedAttempt later = makeAttempt(QStringLiteral("Ann"), 3, at("2026-12-14T09:00:00Z"));
        QString error;
        QVERIFY2(store.record(later, &error), qPrintable(error));
        QVERIFY2(store.clearCandidate(QStringLiteral("Nobody"), &error), qPrintable(error));
    }
    // QFile::rename does not overwrite an existing file, so the original is removed first.
    QVERIFY(QFile::remove(historyPath()));
    QVERIFY(QFile::rename(copy, historyPath()));
    // Only the two earlier attempts may be seen; the attempt written into the replaced file must
    // not come back.
    verifyEarlierKept();
    HistoryStore store(historyPath());
    FinishedAttempt next = makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-15T09:00:00Z"));
    QString error;
    QVERIFY2(store.record(next, &error), qPrintable(error));
    // Three: the two earlier attempts and next.
    QCOMPARE(store.attempts(QStringLiteral("Ann"), &error).size(), 3);
    verifyIntact();
}

// A program killed at any moment of its recording loses no attempt it had recorded, and leaves a
// file that opens and takes the next attempt.
void TestHistoryFailures::killedWhileRecording()
{
    recordEarlier();
    QSet<QString> recorded;
    QRandomGenerator *random = QRandomGenerator::global();
    for (int round = 0; round < 8; ++round) {
        // Each round kills the writer after it has printed 1 to 6 ids.
        const int after = 1 + int(random->bounded(6));
        QProcess writer;
        // A count of 0 makes the writer record until it is killed.
        writer.start(QStringLiteral(HISTORY_WRITER), {historyPath(), QStringLiteral("0"), QStringLiteral("Killed")});
        QVERIFY(writer.waitForStarted());
        QByteArray output;
        // Output arrives in chunks, so reading goes on until at least `after` lines are complete.
        while (output.count('\n') < after) {
            QVERIFY2(writer.waitForReadyRead(30000), writer.readAllStandardError().constData());
            output += writer.readAllStandardOutput();
        }
        writer.kill();
        QVERIFY(writer.waitForFinished(30000));
        // Ids printed just before the kill are still read from the pipe.
        output += writer.readAllStandardOutput();
        QVERIFY2(!output.contains("failed"), output.constData());
        for (const QString &line : linesOf(output))
            recorded.insert(line);
    }

    HistoryStore store(historyPath());
    QString error;
    QSet<QString> stored;
    for (const FinishedAttempt &a : store.attempts(QStringLiteral("Killed"), &error))
        stored.insert(a.id.toString(QUuid::WithoutBraces));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // An attempt committed just before the kill, but not yet printed, may be there as well.
    for (const QString &id : std::as_const(recorded))
        QVERIFY2(stored.contains(id), qPrintable(id));
    // Each of the 8 rounds can add at most one attempt committed but not yet printed.
    QVERIFY(stored.size() <= recorded.size() + 8);
    verifyIntact();
    verifyEarlierKept();

    FinishedAttempt next = makeAttempt(QStringLiteral("Killed"), 3, at("2026-12-14T09:00:00Z"));
    QVERIFY2(store.record(next, &error), qPrintable(error));
}

void TestHistoryFailures::twoProgramsAtOnce()
{
    recordEarlier();
    const int each = 25;
    QProcess left;
    QProcess right;
    left.start(QStringLiteral(HISTORY_WRITER), {historyPath(), QString::number(each), QStringLiteral("Left")});
    // Both writers start before either is waited on, so their recordings overlap.
    right.start(QStringLiteral(HISTORY_WRITER), {historyPath(), QString::number(each), QStringLiteral("Right")});
    for (QProcess *writer : {&left, &right}) {
        QVERIFY(writer->waitForFinished(120000));
        const QByteArray output = writer->readAllStandardOutput();
        QVERIFY2(writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0,
                 QByteArray(output + writer->readAllStandardError()).constData());
        QCOMPARE(linesOf(output).size(), each);
    }
    HistoryStore store(historyPath());
    QString error;
    // Neither writer's attempts may be lost to the other's.
    QCOMPARE(store.attempts(QStringLiteral("Left"), &error).size(), each);
    QCOMPARE(store.attempts(QStringLiteral("Right"), &error).size(), each);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    verifyEarlierKept();
}

QTEST_GUILESS_MAIN(TestHistoryFailures)
#include "tst_historyfailures.moc"
