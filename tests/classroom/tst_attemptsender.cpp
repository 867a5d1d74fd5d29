// The seat's sender against a real PostgreSQL server of the test's own: each attempt arrives
// exactly once (repeats, a server stopped mid-send, marks that fail locally), every failure is one
// clear line told once per run while the attempts stay waiting untouched, and the retry timer
// waits longer after each failure. Timers are fired by hand; only the sockets are waited for.
#include "ClassFixture.h"
#include "MemoryOutbox.h"
#include "PrivatePostgres.h"

#include "classroom/AsyncPgConnection.h"
#include "classroom/AttemptSender.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Registering the kind as a metatype lets it serve as a QFETCH column type in
// failureIsOneLineAndLeavesAttemptsWaiting_data.
Q_DECLARE_METATYPE(ClassServerError::Kind)

namespace {

// Upper bound for each wait on a socket-driven signal; a wait ends as soon as its signal comes, so
// this only matters when something hangs.
constexpr int SocketWaitMs = 60000;

// Runs the class tool with the given arguments, with its standard output and error merged into one
// text. Returns true only if it finishes within 60 seconds, exits normally and exits with code 0.
// The output is filled in either case, so a failing QVERIFY2 can print it.
bool runClassTool(const QStringList &arguments, QString *output)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(QUORVANE_CLASS_TOOL), arguments);
    const bool done = tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    *output = QString::fromLocal8Bit(tool.readAll());
    return done;
}

// Builds a PostgreSQL array literal of the attempts' ids without braces, such as "{id1,id2}" for
// two attempts. An empty list gives "{}", so `= ANY` matches no row and the count is 0.
QByteArray uuidArray(const QList<FinishedAttempt> &attempts)
{
    QStringList ids;
    for (const FinishedAttempt &attempt : attempts)
        ids << attempt.id.toString(QUuid::WithoutBraces);
    return (QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
}

// A TCP listener on the loopback that takes connections and never says a word.
class SilentServer
{
public:
    SilentServer()
    {
        // If the socket cannot be made, m_fd stays negative and the port stays 0, which
        // silentServerIsBoundedByTheDeadline checks before use.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // A zeroed address leaves the port at 0, so bind takes a free port chosen by the kernel
        // and getsockname reads back which one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Nothing ever calls accept: the kernel queues each client's completed handshake up to the
        // backlog, so a client connects but never receives a byte.
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_fd, 8) == 0 && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    // Closing the listener frees the port, so a later connection there finds nothing listening;
    // the "closed port" row relies on this.
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace

// Every test runs against the one server that initTestCase starts. init restarts it and empties
// the attempts before each test.
class TestAttemptSender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sendsEachAttemptOnce();
    void reachesTheServerByNameOrAddress_data();
    void reachesTheServerByNameOrAddress();
    void serverStoppedDuringSendLosesAndDoublesNothing();
    void failureIsOneLineAndLeavesAttemptsWaiting_data();
    void failureIsOneLineAndLeavesAttemptsWaiting();
    void silentServerIsBoundedByTheDeadline();
    void retriesWaitLongerEachTime();
    void failedLocalMarkIsNotSentAgainThisRun();
    void refusedAttemptDoesNotHoldUpTheOthers();

private:
    // Returns how many server rows hold the given ids and, through `distinct`, how many different
    // ids they cover. A total above the distinct count would mean an attempt stored twice.
    int serverCount(const QList<FinishedAttempt> &attempts, int *distinct = nullptr);
    // Waits for the sender's finished signal; see its definition.
    bool finishRound(AttemptSender &sender);
    QString seat() const { return m_server.connectionString(QStringLiteral("seat1")); }

    PrivatePostgres m_server;
};

// Prepares the shared server once. The tool creates the schema as the admin user. seat1 is a seat
// login whose password this process knows. wrongpw's known password differs from its real one.
// outsider is given no group role. A second database, later, is given the schema and then claims
// version 9.
void TestAttemptSender::initTestCase()
{
    qRegisterMetaType<ClassServerError>();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QString output;
    const QString admin = m_server.connectionString(QString::fromLatin1(PrivatePostgres::Admin));
    QVERIFY2(runClassTool({QStringLiteral("--server"), admin, QStringLiteral("init")}, &output), qPrintable(output));
    QVERIFY2(m_server.addLogin(QStringLiteral("seat1"), QStringLiteral("quorvane_seat"), &error), qPrintable(error));
    QVERIFY2(m_server.addLogin(QStringLiteral("wrongpw"), QStringLiteral("quorvane_seat"), &error, QStringLiteral("not-it")),
             qPrintable(error));
    QVERIFY2(m_server.addLogin(QStringLiteral("outsider"), QString(), &error), qPrintable(error));
    // A database whose schema is of a version to come.
    QVERIFY(!m_server.admin("CREATE DATABASE later", {}, QStringLiteral("postgres")).error.isError());
    QVERIFY2(runClassTool({QStringLiteral("--server"), m_server.connectionString(QString::fromLatin1(PrivatePostgres::Admin),
                                                                                 QStringLiteral("later")),
                           QStringLiteral("init")},
                          &output),
             qPrintable(output));
    // The 9 here is the number the "schema of a later version" row expects to find in the failure
    // line.
    QVERIFY(!m_server.admin("UPDATE quorvane.quorvane_schema SET version = 9", {}, QStringLiteral("later")).error.isError());
}

// Needed because serverStoppedDuringSendLosesAndDoublesNothing stops the server. A startAgain
// failure whose text contains "another server" is let through. The TRUNCATE that follows then has
// to succeed, which proves the server answers.
void TestAttemptSender::init()
{
    QString error;
    QVERIFY2(m_server.startAgain(&error) || error.contains(QLatin1String("another server")), qPrintable(error));
    // CASCADE also empties the tables whose foreign keys point at attempts, such as
    // attempt_questions, so each test starts with no rows.
    QVERIFY(!m_server.admin("TRUNCATE quorvane.attempts CASCADE").error.isError());
}

// One admin query returns both counts in one row. If the query fails, the warning is printed and
// the rows are empty. The total then reads as -1, which no expected count matches, and the
// distinct count reads as 0.
int TestAttemptSender::serverCount(const QList<FinishedAttempt> &attempts, int *distinct)
{
    const PgReply reply = m_server.admin("SELECT count(*), count(DISTINCT uuid) FROM quorvane.attempts "
                                         "WHERE uuid = ANY($1::uuid[])",
                                         {uuidArray(attempts)});
    if (reply.error.isError())
        qWarning("%s", qPrintable(reply.error.line));
    if (distinct)
        *distinct = reply.rows.value(0).value(1).value_or(QString()).toInt();
    return reply.rows.value(0).value(0).value_or(QStringLiteral("-1")).toInt();
}

// The spy is made after the caller's start(), so this relies on finished coming only from the
// event loop that wait() runs. It returns false if 60 seconds pass without it.
bool TestAttemptSender::finishRound(AttemptSender &sender)
{
    QSignalSpy finished(&sender, &AttemptSender::finished);
    return finished.wait(SocketWaitMs);
}

void TestAttemptSender::sendsEachAttemptOnce()
{
    MemoryOutbox outbox;
    // The quote, double quote, non-ASCII letters, semicolon and SQL comment would all break a
    // statement built by pasting text, so they show whether values travel as parameters.
    FinishedAttempt awkward = ClassFixture::attempt(QStringLiteral("O'Brien \"Ünal\"; DROP TABLE quorvane.attempts; --"),
                                                    2, 640, {true, false, false}, {QStringLiteral("net"), QString()});
    awkward.ending = AttemptEnding::TimeOut;
    outbox.add(awkward);
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 850));
    outbox.add(ClassFixture::attempt(QStringLiteral("Bob"), 3, 700));

    {
        AttemptSender sender(outbox, seat());
        QSignalSpy sent(&sender, &AttemptSender::attemptSent);
        QSignalSpy notices(&sender, &AttemptSender::notice);
        sender.start();
        QVERIFY(finishRound(sender));
        QCOMPARE(sent.size(), 3);
        QCOMPARE(notices.size(), 0);
    }
    QCOMPARE(outbox.waitingCount(), 0);
    QCOMPARE(serverCount(outbox.attempts()), 3);

    // Every value arrives as it was, the awkward name as text and never as SQL.
    const PgReply stored = m_server.admin(
        "SELECT candidate, exam, score, passed, ending, minutes_used, started_at = $2::timestamptz, seat, "
        "(SELECT string_agg(position || ':' || question_id || ':' || coalesce(topic, '-') || ':' || ticked || ':' || correct, "
        "' ' ORDER BY position) FROM quorvane.attempt_questions WHERE attempt = a.uuid) "
        "FROM quorvane.attempts a WHERE uuid = $1::uuid",
        {awkward.id.toByteArray(QUuid::WithoutBraces), awkward.startedAt.toString(Qt::ISODate).toUtf8()});
    QVERIFY2(!stored.error.isError(), qPrintable(stored.error.line));
    QCOMPARE(stored.rows.size(), 1);
    const auto &row = stored.rows.first();
    QCOMPARE(row.value(0).value(), awkward.candidate);
    QCOMPARE(row.value(1).value(), QStringLiteral("2"));
    QCOMPARE(row.value(2).value(), QStringLiteral("640"));
    QCOMPARE(row.value(3).value(), QStringLiteral("f"));
    QCOMPARE(row.value(4).value(), QStringLiteral("time-out"));
    QCOMPARE(row.value(5).value(), QStringLiteral("75"));
    QCOMPARE(row.value(6).value(), QStringLiteral("t"));
    QCOMPARE(row.value(7).value(), QStringLiteral("seat1"));
    // Each entry reads position:question_id:topic:ticked:correct. The second question's topic was
    // given as an empty QString, and the test expects it stored as NULL, which coalesce shows as
    // '-'.
    QCOMPARE(row.value(8).value(), QStringLiteral("1:101:net:1001:true 2:102:-:0010:false 3:103:net:0011:false"));

    // The next run sends them all again (their marks lost): the server still holds each once,
    // and each counts as sent.
    outbox.unmarkAll();
    AttemptSender again(outbox, seat());
    QSignalSpy failed(&again, &AttemptSender::sendFailed);
    again.start();
    QVERIFY(finishRound(again));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(outbox.waitingCount(), 0);
    int distinct = 0;
    QCOMPARE(serverCount(outbox.attempts(), &distinct), 3);
    QCOMPARE(distinct, 3);
    const PgReply questions = m_server.admin("SELECT count(*) FROM quorvane.attempt_questions");
    // The count of question rows is expected to stay as the first run left it, so resending an
    // attempt adds no question rows.
    QCOMPARE(questions.rows.value(0).value(0).value(), QStringLiteral("7"));
}

void TestAttemptSender::reachesTheServerByNameOrAddress_data()
{
    QTest::addColumn<QString>("host");
    // Both rows reach the same server over TCP; only the first needs a name lookup.
    QTest::newRow("host name, looked up off the thread") << QStringLiteral("localhost");
    QTest::newRow("address") << QStringLiteral("127.0.0.1");
}

void TestAttemptSender::reachesTheServerByNameOrAddress()
{
    QFETCH(QString, host);
    MemoryOutbox outbox;
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 850));
    AttemptSender sender(outbox, m_server.tcpConnectionString(host, QStringLiteral("seat1")));
    QSignalSpy failed(&sender, &AttemptSender::sendFailed);
    // attemptRecorded is called instead of start, so a new recording alone is expected to begin a
    // round.
    sender.attemptRecorded();
    QVERIFY(finishRound(sender));
    // The message is built only when the list is non-empty, because first() on an empty list may
    // not be called.
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().value<ClassServerError>().line));
    QCOMPARE(outbox.waitingCount(), 0);
    QCOMPARE(serverCount(outbox.attempts()), 1);
}

// Sixty attempts make a round long enough for the server to be stopped partway through. The test
// expects exactly one Unreachable failure and one notice. After a restart and one retry, all 60
// must be on the server, each once, with the retry timer idle.
void TestAttemptSender::serverStoppedDuringSendLosesAndDoublesNothing()
{
    MemoryOutbox outbox;
    for (int i = 0; i < 60; ++i)
        outbox.add(ClassFixture::attempt(QStringLiteral("Cleo"), 1 + i % 3, 10 * i, {i % 2 == 0, true, false}));
    AttemptSender sender(outbox, seat());
    QSignalSpy notices(&sender, &AttemptSender::notice);
    QSignalSpy failed(&sender, &AttemptSender::sendFailed);
    bool stopping = false;
    bool stopped = false;
    QString error;
    connect(&sender, &AttemptSender::attemptSent, this, [&] {
        // The server is stopped once, after at least ten attempts have been marked sent. Stopping
        // inside the slot blocks until the server is down, so later statements of this round fail.
        if (stopping || outbox.waitingCount() > 50)
            return;
        // The server goes down in the middle of the round, whatever the machine's speed: the
        // next statement meets a closed connection.
        stopping = true;
        m_server.beginStop();
        stopped = m_server.waitStopped(&error);
    });
    sender.start();
    QVERIFY(finishRound(sender));
    QVERIFY(stopping);
    QVERIFY2(stopped, qPrintable(error));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().value<ClassServerError>().kind, ClassServerError::Kind::Unreachable);
    QVERIFY(outbox.waitingCount() > 0);
    // A failure is expected to leave a retry planned rather than end the sender's work.
    QVERIFY(sender.retryTimer()->isActive());
    QCOMPARE(notices.size(), 1);

    QVERIFY2(m_server.startAgain(&error), qPrintable(error));
    QSignalSpy finished(&sender, &AttemptSender::finished);
    // The timer's timeout signal is emitted by hand instead of waiting out the retry interval.
    QVERIFY(QMetaObject::invokeMethod(sender.retryTimer(), "timeout"));
    QVERIFY(finished.wait(SocketWaitMs));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(outbox.waitingCount(), 0);
    int distinct = 0;
    QCOMPARE(serverCount(outbox.attempts(), &distinct), 60);
    QCOMPARE(distinct, 60);
    // Still one notice: the recovery is expected to add none.
    QCOMPARE(notices.size(), 1);
    QVERIFY(!sender.retryTimer()->isActive());
}

void TestAttemptSender::failureIsOneLineAndLeavesAttemptsWaiting_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<ClassServerError::Kind>("kind");
    QTest::addColumn<QString>("words");

    // Each row gives a connection that must fail, the kind of failure expected, and words its
    // single line must contain.
    QTest::newRow("wrong password") << m_server.connectionString(QStringLiteral("wrongpw"))
                                    << ClassServerError::Kind::Refused << "refused the login";
    // ghost was never added by addLogin, so the password file has no line for it.
    QTest::newRow("no password known") << m_server.connectionString(QStringLiteral("ghost"))
                                       << ClassServerError::Kind::Refused << "pgpass";
    // The socket folder "none" inside the server's folder does not exist, so nothing listens
    // there.
    QTest::newRow("no server at the socket") << QStringLiteral("host=%1/none dbname=classroom user=seat1").arg(m_server.folder())
                                             << ClassServerError::Kind::Unreachable << "cannot be reached";
    // The listener lives only until this function returns, so when the row runs, its port has
    // nothing behind it.
    SilentServer closed;  // its port is closed again once this row is made
    QTest::newRow("closed port") << QStringLiteral("host=127.0.0.1 port=%1 user=seat1").arg(closed.port())
                                 << ClassServerError::Kind::Unreachable << "cannot be reached";
    // The postgres database never received the schema, so the line is expected to point to the
    // init command.
    QTest::newRow("no schema") << m_server.connectionString(QStringLiteral("seat1"), QStringLiteral("postgres"))
                               << ClassServerError::Kind::NoSchema << "quorvane-class init";
    QTest::newRow("schema of a later version") << m_server.connectionString(QStringLiteral("seat1"), QStringLiteral("later"))
                                               << ClassServerError::Kind::OtherSchema << "version 9";
    // outsider can log in but was given no seat group role, and its name is expected in the line.
    QTest::newRow("not a seat") << m_server.connectionString(QStringLiteral("outsider"))
                                << ClassServerError::Kind::NotAllowed << "outsider";
}

// Two waiting attempts meet each failing connection. Exactly one failure and one notice are
// expected, and the outbox and server must stay untouched.
void TestAttemptSender::failureIsOneLineAndLeavesAttemptsWaiting()
{
    QFETCH(QString, connection);
    QFETCH(ClassServerError::Kind, kind);
    QFETCH(QString, words);

    MemoryOutbox outbox;
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 850));
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 2, 450));
    const QList<FinishedAttempt> before = outbox.attempts();
    AttemptSender sender(outbox, connection);
    QSignalSpy notices(&sender, &AttemptSender::notice);
    QSignalSpy failed(&sender, &AttemptSender::sendFailed);
    sender.start();
    QVERIFY(finishRound(sender));

    QCOMPARE(failed.size(), 1);
    const ClassServerError error = failed.first().first().value<ClassServerError>();
    QCOMPARE(error.kind, kind);
    QVERIFY2(error.line.contains(words), qPrintable(error.line));
    QCOMPARE(notices.size(), 1);
    const QString notice = notices.first().first().toString();
    QVERIFY2(notice.contains(QLatin1String("waiting")) && notice.contains(error.line), qPrintable(notice));
    // The notice must stay on one line.
    QVERIFY(!notice.contains(QLatin1Char('\n')));
    // The notice must not carry either password text checked here, including the wrong password
    // given to wrongpw.
    QVERIFY2(!notice.contains(QLatin1String("pw-")) && !notice.contains(QLatin1String("not-it")), qPrintable(notice));
    // The local attempts are as they were, none marked, and a retry is planned.
    QCOMPARE(outbox.waitingCount(), 2);
    // No mark was even tried, not just none that succeeded.
    QCOMPARE(outbox.marksTried, 0);
    QCOMPARE(outbox.attempts().first().id, before.first().id);
    QCOMPARE(serverCount(before), 0);
    QVERIFY(sender.retryTimer()->isActive());
    // The first retry waits FirstRetrySeconds; retriesWaitLongerEachTime shows this is 5 seconds.
    QCOMPARE(sender.retryTimer()->interval(), AttemptSender::FirstRetrySeconds * 1000);
}

void TestAttemptSender::silentServerIsBoundedByTheDeadline()
{
    SilentServer silent;
    QVERIFY(silent.port() > 0);
    MemoryOutbox outbox;
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 850));
    // connect_timeout=3 is expected to become the connection's deadline of 3000 ms.
    AttemptSender sender(outbox, QStringLiteral("host=127.0.0.1 port=%1 user=seat1 connect_timeout=3").arg(silent.port()));
    QSignalSpy failed(&sender, &AttemptSender::sendFailed);
    QSignalSpy notices(&sender, &AttemptSender::notice);
    sender.start();
    // The connection is made asynchronously, so the test polls until the deadline timer is armed.
    QTRY_VERIFY_WITH_TIMEOUT(sender.connection()->deadline()->isActive(), SocketWaitMs);
    QCOMPARE(sender.connection()->deadline()->interval(), 3000);
    // The server says nothing; the deadline's tick ends the wait.
    QSignalSpy finished(&sender, &AttemptSender::finished);
    // The deadline's timeout is emitted by hand instead of waiting three real seconds.
    QVERIFY(QMetaObject::invokeMethod(sender.connection()->deadline(), "timeout"));
    QVERIFY(finished.wait(SocketWaitMs));
    QCOMPARE(failed.size(), 1);
    const ClassServerError error = failed.first().first().value<ClassServerError>();
    QCOMPARE(error.kind, ClassServerError::Kind::Unreachable);
    // The failure line is expected to name the 3-second limit taken from connect_timeout.
    QVERIFY2(error.line.contains(QLatin1String("3 seconds")), qPrintable(error.line));
    QCOMPARE(notices.size(), 1);
    QCOMPARE(outbox.waitingCount(), 1);
}

// A connection to a missing socket fails every round, so each fired retry ends in a new failure
// and a new interval.
void TestAttemptSender::retriesWaitLongerEachTime()
{
    MemoryOutbox outbox;
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 850));
    const QString nowhere = QStringLiteral("host=%1/none dbname=classroom user=seat1").arg(m_server.folder());
    AttemptSender sender(outbox, nowhere);
    QSignalSpy notices(&sender, &AttemptSender::notice);
    QSignalSpy failed(&sender, &AttemptSender::sendFailed);
    sender.start();
    QVERIFY(finishRound(sender));
    // Intervals are recorded in whole seconds, starting with the one the first failure set.
    QList<int> waits{sender.retryTimer()->interval() / 1000};
    for (int i = 0; i < 8; ++i) {
        QSignalSpy finished(&sender, &AttemptSender::finished);
        QVERIFY(QMetaObject::invokeMethod(sender.retryTimer(), "timeout"));
        QVERIFY(finished.wait(SocketWaitMs));
        waits << sender.retryTimer()->interval() / 1000;
    }
    // Each wait doubles the last and is capped at 300 seconds: 5, 10, 20, 40, 80, 160, and then
    // 320 is held down to 300, which stays.
    QCOMPARE(waits, (QList<int>{5, 10, 20, 40, 80, 160, 300, 300, 300}));
    QCOMPARE(failed.size(), 9);
    // Nine failures give only one notice, since a failure is told once per run.
    QCOMPARE(notices.size(), 1);

    // A new attempt tries at once, whatever the wait.
    QSignalSpy finished(&sender, &AttemptSender::finished);
    // A new recording is expected to stop the retry timer and start a round at once.
    sender.attemptRecorded();
    QVERIFY(!sender.retryTimer()->isActive());
    QVERIFY(finished.wait(SocketWaitMs));
    // The extra round counts as a failure but brings no second notice, and the attempt stays
    // waiting.
    QCOMPARE(failed.size(), 10);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(outbox.waitingCount(), 1);
}

void TestAttemptSender::failedLocalMarkIsNotSentAgainThisRun()
{
    MemoryOutbox outbox;
    // Twenty-five attempts take more than one batch, so the run must go past its first batch even
    // though no mark succeeds.
    for (int i = 0; i < 25; ++i)  // more than one batch
        outbox.add(ClassFixture::attempt(QStringLiteral("Dan"), 1, 500 + i));
    // With marks failing, the server accepts each attempt but the outbox still holds it as
    // waiting.
    outbox.failMarks = true;
    {
        AttemptSender sender(outbox, seat());
        QSignalSpy sent(&sender, &AttemptSender::attemptSent);
        sender.start();
        QVERIFY(finishRound(sender));
        // Each attempt is sent once in this run, and the sender is expected to stop rather than
        // send the unmarked attempts again.
        QCOMPARE(sent.size(), 25);
        QVERIFY(!sender.isSending());
    }
    QCOMPARE(outbox.waitingCount(), 25);
    // The server holds all 25 while the outbox still counts all 25 as waiting.
    QCOMPARE(serverCount(outbox.attempts()), 25);

    // The next run sends them again; the server keeps one of each, and now they are marked.
    outbox.failMarks = false;
    AttemptSender next(outbox, seat());
    next.start();
    QVERIFY(finishRound(next));
    QCOMPARE(outbox.waitingCount(), 0);
    int distinct = 0;
    // The resend leaves the server with one row for each of the 25 ids.
    QCOMPARE(serverCount(outbox.attempts(), &distinct), 25);
    QCOMPARE(distinct, 25);
}

// An attempt the server refuses as bad data must not keep the other attempt from being sent.
void TestAttemptSender::refusedAttemptDoesNotHoldUpTheOthers()
{
    MemoryOutbox outbox;
    FinishedAttempt impossible = ClassFixture::attempt(QStringLiteral("Eve"), 1, 850);
    // A score of 5000 is expected to be refused by the server as BadData.
    impossible.score = 5000;
    outbox.add(impossible);
    outbox.add(ClassFixture::attempt(QStringLiteral("Eve"), 2, 720));
    AttemptSender sender(outbox, seat());
    QSignalSpy failed(&sender, &AttemptSender::sendFailed);
    QSignalSpy notices(&sender, &AttemptSender::notice);
    sender.start();
    QVERIFY(finishRound(sender));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().value<ClassServerError>().kind, ClassServerError::Kind::BadData);
    QCOMPARE(notices.size(), 1);
    // The one attempt still waiting is the refused one; the other was sent and marked.
    QCOMPARE(outbox.waitingCount(), 1);
    QVERIFY(!outbox.isSent(impossible.id));
    QCOMPARE(serverCount(outbox.attempts()), 1);
    // After a data refusal, the test expects no retry to be planned.
    QVERIFY(!sender.retryTimer()->isActive());
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAttemptSender)
#include "tst_attemptsender.moc"
