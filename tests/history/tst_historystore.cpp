/*
 * Checks the SQLite-backed history store end to end. Each test starts from an empty temporary
 * folder, records attempts built by the fixture, and reads them back through the store's queries.
 * Where other programs depend on the file's layout, it also reads the rows through raw SQLite.
 * Opening a second HistoryStore on the same path shows that data and sent marks live in the file,
 * not in the object. The version tests build a file by hand with runSql before the store ever
 * touches it. That covers upgrading an old layout, refusing a newer one and refusing an unrelated
 * database without changing its bytes.
 */
#include "HistoryFixture.h"

#include "history/HistorySchema.h"
#include "history/HistoryStore.h"

#include "bank/SqliteHandles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace HistoryFixture;

// One object runs all the slots; its only state is the temporary folder, which is replaced before
// each test.
class TestHistoryStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls init before every test slot. Replacing m_dir destroys the previous QTemporaryDir,
    // which removes its folder, so no test sees another test's history file.
    void init();

    void recordsAndReadsBack();
    void madeWithFolders();
    void recordingTwiceKeepsOne();
    void candidatesMostRecentFirst();
    void clearCandidateKeepsOthers();
    void outboxOldestFirstAndMarkSent();

    void upgradesVersionOne();
    void refusesNewerVersion();
    void refusesForeignDatabase();

private:
    QString historyPath() const { return m_dir->filePath(QStringLiteral("history.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHistoryStore::recordsAndReadsBack()
{
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann Example"), 2, at("2026-12-13T18:40:00Z"));
    {
        // The first store lives in its own block and is gone before the second opens the same
        // path, so whatever is read back must have come from the file.
        HistoryStore store(historyPath());
        QString error;
        QVERIFY2(store.record(attempt, &error), qPrintable(error));
        // record assigns the attempt's UUID through the reference it is given.
        QVERIFY(!attempt.id.isNull());
    }
    HistoryStore store(historyPath());
    QString error;
    const QList<FinishedAttempt> read = store.attempts(QStringLiteral("Ann Example"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(read.size(), 1);
    const FinishedAttempt &back = read.first();
    QCOMPARE(back.id, attempt.id);
    QCOMPARE(back.candidate, attempt.candidate);
    QCOMPARE(back.exam, 2);
    QCOMPARE(back.bank, attempt.bank);
    QCOMPARE(back.startedAt, attempt.startedAt);
    QCOMPARE(back.endedAt, attempt.endedAt);
    // Read-back times must carry UTC as their spec, not merely the same instant in local time.
    QCOMPARE(back.endedAt.timeSpec(), Qt::UTC);
    QCOMPARE(back.minutesUsed, 75);
    QCOMPARE(back.score, 706);
    QCOMPARE(back.passMark, 700);
    QVERIFY(back.passed);
    QCOMPARE(back.ending, AttemptEnding::TimeOut);
    // attempts() gives the summary only; the questions are fetched separately with
    // attemptQuestions.
    QVERIFY(back.questions.isEmpty());

    const QList<AttemptQuestion> questions = store.attemptQuestions(attempt.id, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(questions.size(), attempt.questions.size());
    for (int i = 0; i < questions.size(); ++i) {
        QCOMPARE(questions.at(i).id, attempt.questions.at(i).id);
        QCOMPARE(questions.at(i).topic, attempt.questions.at(i).topic);
        QCOMPARE(questions.at(i).ticked, attempt.questions.at(i).ticked);
        QCOMPARE(questions.at(i).right, attempt.questions.at(i).right);
    }
    // An unknown UUID is not an error: the list is empty and error stays empty.
    QVERIFY(store.attemptQuestions(QUuid::createUuid(), &error).isEmpty());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(store.schemaVersion(), HistorySchema::CurrentVersion);

    // What other programs read: the columns as named, times in UTC with a Z, ticks as digits.
    sqlite3 *raw = nullptr;
    // The file is opened read-only with plain SQLite, outside HistoryStore, to check the stored
    // form directly.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(historyPath()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    DatabaseHandle db(raw);
    sqlite3_stmt *rawStatement = nullptr;
    // Each question is joined to its attempt by UUID, and position 1 picks the first question. The
    // expression sent_at IS NULL yields 1 while the attempt still waits to be sent.
    QCOMPARE(sqlite3_prepare_v2(db.get(),
                                "SELECT a.ended_at, a.ending, a.passed, a.sent_at IS NULL, q.ticked, q.topic IS NULL, q.position"
                                " FROM attempts a JOIN attempt_questions q ON q.attempt = a.uuid WHERE q.position = 1",
                                -1, &rawStatement, nullptr),
             SQLITE_OK);
    StatementHandle row(rawStatement);
    QCOMPARE(sqlite3_step(row.get()), SQLITE_ROW);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(row.get(), 0))), QByteArray("2026-12-13T18:40:00Z"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(row.get(), 1))), QByteArray("time-out"));
    QCOMPARE(sqlite3_column_int(row.get(), 2), 1);
    QCOMPARE(sqlite3_column_int(row.get(), 3), 1);
    // The four answer marks are stored as one digit each, in answer order.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(row.get(), 4))), QByteArray("0011"));
    QCOMPARE(sqlite3_column_int(row.get(), 5), 1); // no topic named: NULL, not an empty text
}

void TestHistoryStore::madeWithFolders()
{
    // Neither folder below the temporary one exists yet, so open must create both before it can
    // create the file.
    const QString path = m_dir->filePath(QStringLiteral("data/quorvane/history.sqlite"));
    HistoryStore store(path);
    QString error;
    QVERIFY2(store.open(&error), qPrintable(error));
    QVERIFY(QFile::exists(path));
    QVERIFY(HistoryStore::defaultPath().endsWith(QStringLiteral("/quorvane/history.sqlite")));
}

void TestHistoryStore::recordingTwiceKeepsOne()
{
    // Recording an attempt whose id is already set must neither add a second row nor replace the
    // first.
    HistoryStore store(historyPath());
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 1, at("2026-12-13T10:00:00Z"));
    QString error;
    QVERIFY2(store.record(attempt, &error), qPrintable(error));
    const QUuid id = attempt.id;
    attempt.score = 0;
    QVERIFY2(store.record(attempt, &error), qPrintable(error));
    QCOMPARE(attempt.id, id);
    const QList<FinishedAttempt> read = store.attempts(QStringLiteral("Ann"), &error);
    QCOMPARE(read.size(), 1);
    // The stored score stays 706 although the second call passed 0, and the question count stays
    // at 58 rather than doubling.
    QCOMPARE(read.first().score, 706);
    QCOMPARE(store.attemptQuestions(id, &error).size(), 58);
}

void TestHistoryStore::candidatesMostRecentFirst()
{
    HistoryStore store(historyPath());
    QString error;
    struct Entry { const char *name; const char *end; };
    // Recorded out of time order: the order follows the attempts' ends, not the recording.
    for (const Entry &e : {Entry{"Bea", "2026-12-10T09:00:00Z"}, Entry{"Ann", "2026-12-12T09:00:00Z"},
                           Entry{"Cid", "2026-12-11T09:00:00Z"}, Entry{"Bea", "2026-12-13T09:00:00Z"},
                           Entry{"", "2026-12-01T09:00:00Z"}}) {
        FinishedAttempt attempt = makeAttempt(QString::fromLatin1(e.name), 1, at(e.end), 3);
        QVERIFY2(store.record(attempt, &error), qPrintable(error));
    }
    // Candidates are ordered by each one's latest end. Bea's second attempt is the newest, then
    // come Ann and Cid. The empty name ended earliest and comes back as a null QString.
    QCOMPARE(store.candidates(&error), (QStringList{QStringLiteral("Bea"), QStringLiteral("Ann"), QStringLiteral("Cid"), QString()}));
    const QList<FinishedAttempt> bea = store.attempts(QStringLiteral("Bea"), &error);
    QCOMPARE(bea.size(), 2);
    // Within one candidate, the attempts run oldest first.
    QVERIFY(bea.at(0).endedAt < bea.at(1).endedAt);
    // Names match case-sensitively, so lower-case bea finds nothing.
    QVERIFY(store.attempts(QStringLiteral("bea"), &error).isEmpty());
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Every question of a candidate at once, the same as attempt by attempt.
    const QHash<QUuid, QList<AttemptQuestion>> all = store.candidateQuestions(QStringLiteral("Bea"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // candidateQuestions is keyed by attempt UUID. Each list must equal attemptQuestions for the
    // same attempt, question by question.
    QCOMPARE(all.size(), 2);
    for (const FinishedAttempt &attempt : bea) {
        const QList<AttemptQuestion> one = store.attemptQuestions(attempt.id, &error);
        QCOMPARE(all.value(attempt.id).size(), 3);
        for (int i = 0; i < one.size(); ++i) {
            QCOMPARE(all.value(attempt.id).at(i).id, one.at(i).id);
            QCOMPARE(all.value(attempt.id).at(i).ticked, one.at(i).ticked);
        }
    }
    // A candidate with no attempts gives an empty hash.
    QVERIFY(store.candidateQuestions(QStringLiteral("Nobody"), &error).isEmpty());
}

void TestHistoryStore::clearCandidateKeepsOthers()
{
    HistoryStore store(historyPath());
    QString error;
    FinishedAttempt ann = makeAttempt(QStringLiteral("Ann"), 1, at("2026-12-12T09:00:00Z"));
    FinishedAttempt ann2 = makeAttempt(QStringLiteral("Ann"), 2, at("2026-12-13T09:00:00Z"));
    FinishedAttempt bea = makeAttempt(QStringLiteral("Bea"), 1, at("2026-12-11T09:00:00Z"));
    for (FinishedAttempt *a : {&ann, &ann2, &bea})
        QVERIFY2(store.record(*a, &error), qPrintable(error));
    // Clearing Ann removes both her attempts with their questions, and they leave the outbox too,
    // so only Bea's one attempt still waits.
    QVERIFY2(store.clearCandidate(QStringLiteral("Ann"), &error), qPrintable(error));
    QCOMPARE(store.candidates(&error), QStringList{QStringLiteral("Bea")});
    QVERIFY(store.attemptQuestions(ann.id, &error).isEmpty());
    QVERIFY(store.attemptQuestions(ann2.id, &error).isEmpty());
    QCOMPARE(store.attemptQuestions(bea.id, &error).size(), 58);
    QCOMPARE(store.waitingAttempts(10, &error).size(), 1);
    // A name with no attempts is cleared without complaint.
    QVERIFY2(store.clearCandidate(QStringLiteral("Nobody"), &error), qPrintable(error));
}

void TestHistoryStore::outboxOldestFirstAndMarkSent()
{
    HistoryStore store(historyPath());
    QString error;
    QList<FinishedAttempt> recorded;
    // These are recorded out of order: the first ends last, the second ends first, and the third
    // and fourth share one end time.
    for (const char *end : {"2026-12-13T09:00:00Z", "2026-12-11T09:00:00Z", "2026-12-12T09:00:00Z", "2026-12-12T09:00:00Z"}) {
        FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 3, at(end), 4);
        QVERIFY2(store.record(attempt, &error), qPrintable(error));
        recorded << attempt;
    }
    // HistoryStore converts to AttemptOutbox&, so the outbox calls below go through that base.
    AttemptOutbox &outbox = store;
    QList<FinishedAttempt> waiting = outbox.waitingAttempts(10, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // By end; two that ended in the same second in the order they were recorded.
    QCOMPARE(waiting.size(), 4);
    // The expected order is by end time. Index 1 comes first, then 2 and 3 in recording order as
    // the tie-break, then index 0.
    QCOMPARE(waiting.at(0).id, recorded.at(1).id);
    QCOMPARE(waiting.at(1).id, recorded.at(2).id);
    QCOMPARE(waiting.at(2).id, recorded.at(3).id);
    QCOMPARE(waiting.at(3).id, recorded.at(0).id);
    // Waiting attempts carry their questions, unlike attempts(). There are four here because
    // makeAttempt was asked for four.
    QCOMPARE(waiting.at(0).questions.size(), 4);
    QCOMPARE(waiting.at(0).questions.at(2).ticked, recorded.at(1).questions.at(2).ticked);

    QCOMPARE(outbox.waitingAttempts(2, &error).size(), 2);
    QVERIFY2(outbox.markSent(recorded.at(1).id, &error), qPrintable(error));
    QVERIFY2(outbox.markSent(recorded.at(1).id, &error), qPrintable(error)); // a repeated confirmation is harmless
    // markSent also succeeds for a UUID the store does not hold, as happens when the candidate was
    // cleared in the meantime.
    QVERIFY2(outbox.markSent(QUuid::createUuid(), &error), qPrintable(error)); // cleared meanwhile
    waiting = outbox.waitingAttempts(10, &error);
    QCOMPARE(waiting.size(), 3);
    QCOMPARE(waiting.first().id, recorded.at(2).id);

    // The mark survives the program.
    HistoryStore again(historyPath());
    QCOMPARE(again.waitingAttempts(10, &error).size(), 3);
    QCOMPARE(again.attempts(QStringLiteral("Ann"), &error).size(), 4);
}

void TestHistoryStore::upgradesVersionOne()
{
    // versionOne gives the statements for the old layout. The rows added after it follow that
    // layout's column order: eleven values per attempt and five per question.
    QStringList v1 = HistorySchema::versionOne();
    v1 << QStringLiteral("PRAGMA user_version = 1")
       << QStringLiteral("INSERT INTO attempts VALUES ('0b7c6a4e-1d2f-4a57-9a0e-5d6c7e8f9a01', 'Ann', 2, '/b/orvex09.mdb',"
                         " '2025-03-01T10:00:00+01:00', '2025-03-01T10:10:00Z', 70, 862, 700, 1, 'end-exam')")
       << QStringLiteral("INSERT INTO attempt_questions VALUES ('0b7c6a4e-1d2f-4a57-9a0e-5d6c7e8f9a01', 1, 101, '1000', 1)")
       << QStringLiteral("INSERT INTO attempt_questions VALUES ('0b7c6a4e-1d2f-4a57-9a0e-5d6c7e8f9a01', 2, 102, '0110', 0)");
    // runSql writes the file directly, so the store first meets it at version 1.
    QVERIFY(runSql(historyPath(), v1));

    HistoryStore store(historyPath());
    QString error;
    QVERIFY2(store.open(&error), qPrintable(error));
    // Opening the file upgrades it: the store then reports version 2 and still returns the old
    // rows.
    QCOMPARE(store.schemaVersion(), 2);
    const QList<FinishedAttempt> old = store.attempts(QStringLiteral("Ann"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(old.size(), 1);
    QCOMPARE(old.first().score, 862);
    QCOMPARE(old.first().endedAt, at("2025-03-01T10:10:00Z"));
    // A time in another form than the store writes is read all the same.
    QCOMPARE(old.first().startedAt, at("2025-03-01T09:00:00Z"));
    const QList<AttemptQuestion> questions = store.attemptQuestions(old.first().id, &error);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions.at(1).ticked, (std::array<bool, 4>{false, true, true, false}));
    QVERIFY(questions.at(1).topic.isEmpty());
    // An attempt of the old layout was never sent anywhere: it waits like a new one.
    QCOMPARE(store.waitingAttempts(10, &error).size(), 1);

    FinishedAttempt fresh = makeAttempt(QStringLiteral("Ann"), 1, at("2026-12-13T09:00:00Z"));
    QVERIFY2(store.record(fresh, &error), qPrintable(error));
    QCOMPARE(store.attemptQuestions(fresh.id, &error).at(1).topic, QStringLiteral("servers"));
    QVERIFY2(store.markSent(fresh.id, &error), qPrintable(error));
    // Only the freshly recorded attempt was marked, so the upgraded one is still the single
    // waiting attempt.
    QCOMPARE(store.waitingAttempts(10, &error).size(), 1);
}

void TestHistoryStore::refusesNewerVersion()
{
    // The file gets the current tables but claims version 7, above what this store handles.
    QVERIFY(runSql(historyPath(), HistorySchema::creation() << QStringLiteral("PRAGMA user_version = 7")));
    const QByteArray before = fileDigest(historyPath());
    HistoryStore store(historyPath());
    QString error;
    QVERIFY(!store.open(&error));
    QVERIFY2(error.contains(QStringLiteral("newer version")) && error.contains(QStringLiteral("version 7")), qPrintable(error));
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 1, at("2026-12-13T09:00:00Z"));
    // After the failed open, record fails too and leaves the id unset, and candidates returns
    // nothing.
    QVERIFY(!store.record(attempt, &error));
    QVERIFY(attempt.id.isNull());
    QVERIFY(store.candidates(&error).isEmpty());
    // The digest taken before opening shows the refused file was not rewritten, and no -wal file
    // is left beside it.
    QCOMPARE(fileDigest(historyPath()), before);
    QVERIFY(!QFile::exists(historyPath() + QStringLiteral("-wal")));
}

void TestHistoryStore::refusesForeignDatabase()
{
    // This is a valid SQLite file holding an unrelated table with one row in it.
    QVERIFY(runSql(historyPath(), {QStringLiteral("CREATE TABLE notes (body TEXT)"), QStringLiteral("INSERT INTO notes VALUES ('mine')")}));
    const QByteArray before = fileDigest(historyPath());
    HistoryStore store(historyPath());
    QString error;
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), 1, at("2026-12-13T09:00:00Z"));
    // record is called without open first and still fails, giving the reason and leaving the
    // file's bytes as they were.
    QVERIFY(!store.record(attempt, &error));
    QVERIFY2(error.contains(QStringLiteral("is not a history file")), qPrintable(error));
    QCOMPARE(fileDigest(historyPath()), before);
}

// Runs the tests under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
