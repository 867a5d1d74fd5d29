// Recording on the writer's own thread: the caller never waits for the file, every attempt handed
// over reaches it in order, and each outcome comes back to the caller's thread.
#include "HistoryFixture.h"

#include "bank/SqliteHandles.h"
#include "history/HistoryStore.h"
#include "history/HistoryWriter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace HistoryFixture;

class TestHistoryWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recordsInOrderAndAnswersOnTheCallersThread();
    void aLockedFileHoldsUpNoCaller();
    void aFailureComesBackWithItsReason();
    void endingTheWriterWritesWhatWasHandedOver();
    void aWriterGivenNothingTouchesNothing();

private:
    QString historyPath() const { return m_dir->filePath(QStringLiteral("history.sqlite")); }
    QStringList recordedCandidates();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QStringList TestHistoryWriter::recordedCandidates()
{
    HistoryStore store(historyPath());
    QString error;
    QStringList names;
    for (const QString &candidate : store.candidates(&error))
        for (const FinishedAttempt &attempt : store.attempts(candidate, &error))
            names << QStringLiteral("%1 %2").arg(attempt.candidate).arg(attempt.exam);
    names.sort();
    return names;
}

void TestHistoryWriter::recordsInOrderAndAnswersOnTheCallersThread()
{
    HistoryWriter writer(historyPath());
    QStringList order;
    QList<QThread *> threads;
    connect(&writer, &HistoryWriter::recorded, this, [&](const FinishedAttempt &attempt) {
        order << attempt.candidate;
        threads << QThread::currentThread();
        QVERIFY(!attempt.id.isNull()); // the stored attempt comes back, with its UUID
    });
    QSignalSpy failed(&writer, &HistoryWriter::failed);
    for (const char *name : {"Ann", "Bo", "Cy"})
        writer.record(makeAttempt(QString::fromLatin1(name), 1, at("2026-12-14T09:00:00Z")));
    writer.finish();

    QCOMPARE(order, (QStringList{"Ann", "Bo", "Cy"}));
    QCOMPARE(threads, (QList<QThread *>(3, QThread::currentThread())));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(recordedCandidates(), (QStringList{"Ann 1", "Bo 1", "Cy 1"}));
}

// Another program holds the file's write lock: record() returns all the same, and the attempt is
// written once the lock is let go, well within the store's wait.
void TestHistoryWriter::aLockedFileHoldsUpNoCaller()
{
    {
        HistoryStore store(historyPath());
        QString error;
        QVERIFY2(store.open(&error), qPrintable(error));
    }
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(historyPath()).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    const DatabaseHandle other(raw);
    QCOMPARE(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    HistoryWriter writer(historyPath());
    QSignalSpy recorded(&writer, &HistoryWriter::recorded);
    QSignalSpy failed(&writer, &HistoryWriter::failed);
    writer.record(makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-14T09:00:00Z")));
    QCoreApplication::processEvents();
    QCOMPARE(recorded.size() + failed.size(), 0); // still waiting for the lock, off this thread

    QCOMPARE(sqlite3_exec(other.get(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    writer.finish();
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(failed.size(), 0);
}

void TestHistoryWriter::aFailureComesBackWithItsReason()
{
    QVERIFY(QDir().mkdir(historyPath())); // a folder where the file should be
    HistoryWriter writer(historyPath());
    QSignalSpy recorded(&writer, &HistoryWriter::recorded);
    QSignalSpy failed(&writer, &HistoryWriter::failed);
    writer.record(makeAttempt(QStringLiteral("Ann"), 3, at("2026-12-14T09:00:00Z")));
    writer.finish();
    QCOMPARE(recorded.size(), 0);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).value<FinishedAttempt>().candidate, QStringLiteral("Ann"));
    const QString reason = failed.at(0).at(1).toString();
    QVERIFY2(reason.contains(QDir::toNativeSeparators(historyPath())), qPrintable(reason));
}

// The program ends just after End Exam: the attempt is in the file all the same.
void TestHistoryWriter::endingTheWriterWritesWhatWasHandedOver()
{
    {
        HistoryWriter writer(historyPath());
        writer.record(makeAttempt(QStringLiteral("Ann"), 1, at("2026-12-14T09:00:00Z")));
        writer.record(makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-14T10:00:00Z")));
    }
    QCOMPARE(recordedCandidates(), (QStringList{"Ann 1", "Ann 2"}));
}

// A run without an exam: finishing and ending return at once, and no history file is made.
void TestHistoryWriter::aWriterGivenNothingTouchesNothing()
{
    {
        HistoryWriter writer(historyPath());
        writer.finish();
    }
    QVERIFY(!QFile::exists(historyPath()));
}

QTEST_GUILESS_MAIN(TestHistoryWriter)
#include "tst_historywriter.moc"
