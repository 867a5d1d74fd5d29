// Seats as programs of their own against one PostgreSQL server of the test's own: thirty sending
// a hundred attempts each at once, and a seat killed with -9 after recording and before sending,
// or after the server took an attempt and before the history marked it. Every attempt arrives
// exactly once; a send that fails leaves the seat's history file as it was.
#include "ClassFixture.h"
#include "PrivatePostgres.h"

#include "history/HistoryStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int ProcessWaitMs = 180000;

QString seatProgram()
{
    return QStringLiteral(QUORVANE_CLASS_SEAT);
}

// Runs a seat to its end; false with its words when it failed.
bool runSeat(const QStringList &arguments, QString *said)
{
    QProcess seat;
    seat.setProcessChannelMode(QProcess::MergedChannels);
    seat.start(seatProgram(), arguments);
    const bool done = seat.waitForFinished(ProcessWaitMs) && seat.exitStatus() == QProcess::NormalExit && seat.exitCode() == 0;
    *said = QString::fromLocal8Bit(seat.readAll());
    return done;
}

// Starts a seat that stops at a point of its own and says so with `line`; then kills it with -9.
bool killSeatAt(const QStringList &arguments, const QByteArray &line, QString *said)
{
    QProcess seat;
    seat.start(seatProgram(), arguments);
    QByteArray out;
    while (!out.contains(line) && seat.waitForReadyRead(ProcessWaitMs))
        out += seat.readAllStandardOutput();
    *said = QString::fromLocal8Bit(out + seat.readAllStandardError());
    if (!out.contains(line))
        return false;
    seat.kill();  // SIGKILL: nothing of the seat's own runs after it
    return seat.waitForFinished(ProcessWaitMs) && seat.exitStatus() == QProcess::CrashExit;
}

} // namespace

class TestClassSeats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void thirtySeatsAtOnce();
    void seatKilledBetweenRecordingAndSending();
    void seatKilledBetweenTheServersYesAndTheLocalMark();
    void failedSendLeavesTheHistoryAsItWas_data();
    void failedSendLeavesTheHistoryAsItWas();

private:
    QList<std::optional<QString>> serverCounts(const QString &candidate);
    int waitingIn(const QString &historyFile);
    QStringList historyContent(const QString &historyFile);

    PrivatePostgres m_server;
    QString m_seat;
};

void TestClassSeats::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(QUORVANE_CLASS_TOOL),
               {QStringLiteral("--server"), m_server.connectionString(QString::fromLatin1(PrivatePostgres::Admin)),
                QStringLiteral("init")});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitCode() == 0, tool.readAll().constData());
    QVERIFY2(m_server.addLogin(QStringLiteral("seat"), QStringLiteral("quorvane_seat"), &error), qPrintable(error));
    QVERIFY2(m_server.addLogin(QStringLiteral("wrongpw"), QStringLiteral("quorvane_seat"), &error, QStringLiteral("not-it")),
             qPrintable(error));
    m_seat = m_server.connectionString(QStringLiteral("seat"));
}

void TestClassSeats::init()
{
    QVERIFY(!m_server.admin("TRUNCATE quorvane.attempts CASCADE").error.isError());
}

// Rows, distinct UUIDs and question rows on the server for one candidate (NULL: all).
QList<std::optional<QString>> TestClassSeats::serverCounts(const QString &candidate)
{
    const PgReply reply = m_server.admin(
        "SELECT count(*), count(DISTINCT uuid), (SELECT count(*) FROM quorvane.attempt_questions q "
        "JOIN quorvane.attempts b ON b.uuid = q.attempt WHERE $1::text IS NULL OR b.candidate = $1::text) "
        "FROM quorvane.attempts WHERE $1::text IS NULL OR candidate = $1::text",
        {candidate.isEmpty() ? std::nullopt : std::optional(candidate.toUtf8())});
    if (reply.error.isError())
        qWarning("%s", qPrintable(reply.error.line));
    return reply.rows.value(0);
}

// Each waiting attempt of the history file as one line of its values and its questions' ticks.
QStringList TestClassSeats::historyContent(const QString &historyFile)
{
    HistoryStore history(historyFile);
    QString error;
    QStringList lines;
    for (const FinishedAttempt &attempt : history.waitingAttempts(1000, &error)) {
        QString line = QStringLiteral("%1 %2 %3 %4 %5").arg(attempt.id.toString(), attempt.candidate).arg(attempt.exam)
                           .arg(attempt.score).arg(attempt.endedAt.toString(Qt::ISODate));
        for (const AttemptQuestion &question : attempt.questions)
            line += QStringLiteral(" %1:%2%3%4%5").arg(question.id).arg(question.ticked[0]).arg(question.ticked[1])
                        .arg(question.ticked[2]).arg(question.ticked[3]);
        lines << line;
    }
    if (!error.isEmpty())
        lines << error;
    return lines;
}

int TestClassSeats::waitingIn(const QString &historyFile)
{
    HistoryStore history(historyFile);
    QString error;
    const int waiting = int(history.waitingAttempts(1000, &error).size());
    return error.isEmpty() ? waiting : -1;
}

void TestClassSeats::thirtySeatsAtOnce()
{
    std::vector<std::unique_ptr<QProcess>> seats;
    for (int i = 1; i <= 30; ++i) {
        auto seat = std::make_unique<QProcess>();
        seat->setProcessChannelMode(QProcess::MergedChannels);
        seat->start(seatProgram(), {QStringLiteral("memory"), m_seat, QStringLiteral("seat%1").arg(i), QStringLiteral("100")});
        seats.push_back(std::move(seat));
    }
    for (auto &seat : seats) {
        QVERIFY2(seat->waitForFinished(ProcessWaitMs), "a seat did not finish");
        QVERIFY2(seat->exitStatus() == QProcess::NormalExit && seat->exitCode() == 0, seat->readAll().constData());
    }
    QCOMPARE(serverCounts({}), (QList<std::optional<QString>>{QStringLiteral("3000"), QStringLiteral("3000"),
                                                              QStringLiteral("6000")}));
    // Each seat's hundred, none lost to another seat's.
    const PgReply perSeat = m_server.admin("SELECT count(DISTINCT candidate), min(n), max(n) FROM "
                                           "(SELECT candidate, count(*) AS n FROM quorvane.attempts GROUP BY candidate) s");
    QCOMPARE(perSeat.rows.value(0), (QList<std::optional<QString>>{QStringLiteral("30"), QStringLiteral("100"),
                                                                   QStringLiteral("100")}));
}

void TestClassSeats::seatKilledBetweenRecordingAndSending()
{
    QTemporaryDir dir;
    const QString history = dir.filePath(QStringLiteral("history.sqlite"));
    QString said;
    QVERIFY2(killSeatAt({QStringLiteral("record"), history, QStringLiteral("Fay"), QStringLiteral("3")}, "recorded", &said),
             qPrintable(said));
    QCOMPARE(waitingIn(history), 3);
    QCOMPARE(serverCounts(QStringLiteral("Fay")).value(0), QStringLiteral("0"));

    // The next start sends what the killed run recorded.
    QVERIFY2(runSeat({QStringLiteral("send"), m_seat, history}, &said), qPrintable(said));
    QCOMPARE(serverCounts(QStringLiteral("Fay")), (QList<std::optional<QString>>{QStringLiteral("3"), QStringLiteral("3"),
                                                                                 QStringLiteral("6")}));
    QCOMPARE(waitingIn(history), 0);
}

void TestClassSeats::seatKilledBetweenTheServersYesAndTheLocalMark()
{
    QTemporaryDir dir;
    const QString history = dir.filePath(QStringLiteral("history.sqlite"));
    QString said;
    QVERIFY2(killSeatAt({QStringLiteral("record"), history, QStringLiteral("Gus"), QStringLiteral("5")}, "recorded", &said),
             qPrintable(said));
    QVERIFY2(killSeatAt({QStringLiteral("send"), m_seat, history, QStringLiteral("3")}, "holding", &said), qPrintable(said));
    // The server holds the third; the history still counts it waiting, with the two after it.
    QCOMPARE(serverCounts(QStringLiteral("Gus")).value(0), QStringLiteral("3"));
    QCOMPARE(waitingIn(history), 3);

    QVERIFY2(runSeat({QStringLiteral("send"), m_seat, history}, &said), qPrintable(said));
    QCOMPARE(serverCounts(QStringLiteral("Gus")), (QList<std::optional<QString>>{QStringLiteral("5"), QStringLiteral("5"),
                                                                                 QStringLiteral("10")}));
    QCOMPARE(waitingIn(history), 0);
}

void TestClassSeats::failedSendLeavesTheHistoryAsItWas_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("words");

    QTest::newRow("wrong password") << m_server.connectionString(QStringLiteral("wrongpw")) << "refused the login";
    QTest::newRow("unreachable") << QStringLiteral("host=%1/none dbname=classroom user=seat").arg(m_server.folder())
                                 << "cannot be reached";
    QTest::newRow("no schema") << m_server.connectionString(QStringLiteral("seat"), QStringLiteral("postgres"))
                               << "quorvane-class init";
}

void TestClassSeats::failedSendLeavesTheHistoryAsItWas()
{
    QFETCH(QString, connection);
    QFETCH(QString, words);

    QTemporaryDir dir;
    const QString history = dir.filePath(QStringLiteral("history.sqlite"));
    QString said;
    QVERIFY2(killSeatAt({QStringLiteral("record"), history, QStringLiteral("Hal"), QStringLiteral("2")}, "recorded", &said),
             qPrintable(said));
    const QStringList before = historyContent(history);
    QCOMPARE(before.size(), 2);

    QVERIFY(!runSeat({QStringLiteral("send"), connection, history}, &said));
    const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(words), qPrintable(said));
    // Both attempts wait as they were, with their questions.
    QCOMPARE(historyContent(history), before);
    QCOMPARE(serverCounts(QStringLiteral("Hal")).value(0), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestClassSeats)
#include "tst_classseats.moc"
