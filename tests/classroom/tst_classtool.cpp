// quorvane-class against a PostgreSQL server of the test's own: init makes the schema and roles
// (a seat's login can hand in attempts and nothing else), report's figures over a class worked
// out by hand, and each failure one line on standard error with its own exit code.
#include "ClassFixture.h"
#include "PrivatePostgres.h"

#include "classroom/ClassSchema.h"
#include "classroom/PgSession.h"

#include <QProcess>
#include <QTest>

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(QUORVANE_CLASS_TOOL), arguments);
    ToolRun run;
    if (tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit)
        run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

} // namespace

class TestClassTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void initIsRepeatableAndKeepsResults();
    void initTakesRoleNames();
    void seatCanOnlyHandIn_data();
    void seatCanOnlyHandIn();
    void reportOfAClassWorkedOutByHand_data();
    void reportOfAClassWorkedOutByHand();
    void reportAsPlainText();
    void failuresAreOneLineWithTheirExitCode_data();
    void failuresAreOneLineWithTheirExitCode();

private:
    QString as(const QString &user, const QString &database = QString::fromLatin1(PrivatePostgres::Database)) const
    {
        return m_server.connectionString(user, database);
    }
    void handIn(const FinishedAttempt &attempt);

    PrivatePostgres m_server;
};

void TestClassTool::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    const ToolRun made = runTool({QStringLiteral("--server"), as(QString::fromLatin1(PrivatePostgres::Admin)),
                                  QStringLiteral("init")});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    QVERIFY(made.out.contains(QLatin1String("quorvane_seat")));
    QVERIFY2(m_server.addLogin(QStringLiteral("seat1"), QStringLiteral("quorvane_seat"), &error), qPrintable(error));
    QVERIFY2(m_server.addLogin(QStringLiteral("teacher"), QStringLiteral("quorvane_instructor"), &error), qPrintable(error));
    QVERIFY2(m_server.addLogin(QStringLiteral("wrongpw"), QStringLiteral("quorvane_instructor"), &error,
                               QStringLiteral("not-it")),
             qPrintable(error));

    // The class: questions 101-104 of topics net, storage, net and none; ticks right (1) or not.
    const QStringList topics{QStringLiteral("net"), QStringLiteral("storage"), QStringLiteral("net"), QString()};
    handIn(ClassFixture::attempt(QStringLiteral("Ann"), 1, 500, {true, false, false, true}, topics, 0));
    handIn(ClassFixture::attempt(QStringLiteral("Ann"), 1, 850, {true, true, false, true}, topics, 200));
    handIn(ClassFixture::attempt(QStringLiteral("Ann"), 2, 600, {false, true, true, true}, topics, 50));
    handIn(ClassFixture::attempt(QStringLiteral("Bob"), 1, 900, {true, true, true, true}, topics, 100));
    handIn(ClassFixture::attempt(QStringLiteral("Bob"), 1, 650, {false, false, true, true}, topics, 300));
    handIn(ClassFixture::attempt(QStringLiteral("Cleo, \"C\""), 1, 700, {true, false, true, false}, topics, 10));
}

void TestClassTool::handIn(const FinishedAttempt &attempt)
{
    PgSession seat;
    const ClassServerError opened = seat.open(as(QStringLiteral("seat1")));
    QVERIFY2(!opened.isError(), qPrintable(opened.line));
    const PgReply reply = seat.run(ClassSchema::submitStatement(), ClassSchema::submitParameters(attempt));
    QVERIFY2(!reply.error.isError(), qPrintable(reply.error.line));
    QCOMPARE(reply.rows.value(0).value(0).value_or(QString()), QStringLiteral("t"));
}

void TestClassTool::initIsRepeatableAndKeepsResults()
{
    const ToolRun again = runTool({QStringLiteral("--server"), as(QString::fromLatin1(PrivatePostgres::Admin)),
                                   QStringLiteral("init")});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.contains(QLatin1String("already")), qPrintable(again.out));
    QCOMPARE(m_server.admin("SELECT count(*) FROM quorvane.attempts").rows.value(0).value(0).value_or(QString()),
             QStringLiteral("6"));
    QCOMPARE(m_server.admin("SELECT version FROM quorvane.quorvane_schema").rows,
             (QList<QList<std::optional<QString>>>{{QStringLiteral("1")}}));
}

void TestClassTool::initTakesRoleNames()
{
    QVERIFY(!m_server.admin("CREATE DATABASE named", {}, QStringLiteral("postgres")).error.isError());
    const ToolRun made = runTool({QStringLiteral("init"), QStringLiteral("--seat-role"), QStringLiteral("Room 4 Seats"),
                                  QStringLiteral("--instructor-role"), QStringLiteral("room4_teacher"),
                                  QStringLiteral("--server"), as(QString::fromLatin1(PrivatePostgres::Admin), QStringLiteral("named"))});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const PgReply roles = m_server.admin("SELECT rolname, rolcanlogin FROM pg_roles WHERE rolname IN ('Room 4 Seats', "
                                         "'room4_teacher') ORDER BY rolname");
    QCOMPARE(roles.rows, (QList<QList<std::optional<QString>>>{{QStringLiteral("Room 4 Seats"), QStringLiteral("f")},
                                                                {QStringLiteral("room4_teacher"), QStringLiteral("f")}}));
    const PgReply rights = m_server.admin(
        "SELECT has_function_privilege('Room 4 Seats', 'quorvane.submit_attempt(uuid, text, integer, text, timestamptz, "
        "timestamptz, integer, integer, integer, boolean, text, json)', 'EXECUTE'), "
        "has_table_privilege('room4_teacher', 'quorvane.attempts', 'SELECT'), "
        "has_table_privilege('Room 4 Seats', 'quorvane.attempts', 'SELECT')",
        {}, QStringLiteral("named"));
    QCOMPARE(rights.rows.value(0), (QList<std::optional<QString>>{QStringLiteral("t"), QStringLiteral("t"), QStringLiteral("f")}));

    const ToolRun same = runTool({QStringLiteral("init"), QStringLiteral("--seat-role"), QStringLiteral("x"),
                                  QStringLiteral("--instructor-role"), QStringLiteral("x"), QStringLiteral("--server"),
                                  as(QString::fromLatin1(PrivatePostgres::Admin), QStringLiteral("named"))});
    QCOMPARE(same.exitCode, 1);
}

void TestClassTool::seatCanOnlyHandIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("statement");
    QTest::addColumn<bool>("allowed");

    const QString seat = QStringLiteral("seat1");
    const QString teacher = QStringLiteral("teacher");
    QTest::newRow("seat reads attempts") << seat << QByteArray("SELECT * FROM quorvane.attempts") << false;
    QTest::newRow("seat reads its own") << seat << QByteArray("SELECT score FROM quorvane.attempts WHERE seat = session_user") << false;
    QTest::newRow("seat reads questions") << seat << QByteArray("SELECT * FROM quorvane.attempt_questions") << false;
    QTest::newRow("seat changes a score") << seat << QByteArray("UPDATE quorvane.attempts SET score = 1000") << false;
    QTest::newRow("seat deletes") << seat << QByteArray("DELETE FROM quorvane.attempts") << false;
    QTest::newRow("seat empties") << seat << QByteArray("TRUNCATE quorvane.attempts CASCADE") << false;
    QTest::newRow("seat inserts beside the function")
        << seat << QByteArray("INSERT INTO quorvane.attempt_questions VALUES (gen_random_uuid(), 1, 1, NULL, '0000', true)") << false;
    QTest::newRow("seat changes a question") << seat << QByteArray("UPDATE quorvane.attempt_questions SET correct = true") << false;
    QTest::newRow("seat changes the version") << seat << QByteArray("UPDATE quorvane.quorvane_schema SET version = 2") << false;
    QTest::newRow("seat replaces the function")
        << seat << QByteArray("CREATE OR REPLACE FUNCTION quorvane.submit_attempt() RETURNS boolean LANGUAGE sql AS 'SELECT true'") << false;
    QTest::newRow("seat reads the version") << seat << QByteArray("SELECT version FROM quorvane.quorvane_schema") << true;
    QTest::newRow("instructor reads") << teacher << QByteArray("SELECT count(*) FROM quorvane.attempt_questions") << true;
    QTest::newRow("instructor changes a score") << teacher << QByteArray("UPDATE quorvane.attempts SET score = 1000") << false;
    QTest::newRow("instructor deletes") << teacher << QByteArray("DELETE FROM quorvane.attempts") << false;
    QTest::newRow("instructor hands in")
        << teacher << QByteArray("SELECT quorvane.submit_attempt(gen_random_uuid(), 'x', 1, 'b', now(), now(), 1, 1, 1, true, "
                                 "'end-exam', '[]')") << false;
}

void TestClassTool::seatCanOnlyHandIn()
{
    QFETCH(QString, user);
    QFETCH(QByteArray, statement);
    QFETCH(bool, allowed);

    PgSession session;
    const ClassServerError opened = session.open(as(user));
    QVERIFY2(!opened.isError(), qPrintable(opened.line));
    const PgReply reply = session.run(statement);
    if (allowed) {
        QVERIFY2(!reply.error.isError(), qPrintable(reply.error.line));
    } else {
        QVERIFY2(reply.error.kind == ClassServerError::Kind::NotAllowed, qPrintable(reply.error.line));
    }
    QCOMPARE(m_server.admin("SELECT count(*), sum(score) FROM quorvane.attempts").rows.value(0),
             (QList<std::optional<QString>>{QStringLiteral("6"), QStringLiteral("4200")}));
}

void TestClassTool::reportOfAClassWorkedOutByHand_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("csv");

    // Ann's second exam-1 attempt is her last and best; Bob's last (650) is below his best (900).
    QTest::newRow("candidates") << QStringList{QStringLiteral("--only"), QStringLiteral("candidates")}
                                << "candidate,exam,attempts,last,best,last passed\r\n"
                                   "Ann,1,2,850,850,yes\r\n"
                                   "Ann,2,1,600,600,no\r\n"
                                   "Bob,1,2,650,900,no\r\n"
                                   "\"Cleo, \"\"C\"\"\",1,1,700,700,yes\r\n";
    // Over all six attempts: storage (question 102) 3 of 6; net (101 and 103) 4 + 4 of 12;
    // none (104) 5 of 6.
    QTest::newRow("topics") << QStringList{QStringLiteral("--only"), QStringLiteral("topics")}
                            << "topic,right,answered,% right\r\n"
                               "storage,3,6,50.0\r\n"
                               "net,8,12,66.7\r\n"
                               "(no topic),5,6,83.3\r\n";
    // Exam 1 (five attempts) misses 102 three times, 103 twice, 101 and 104 once; exam 2 (one
    // attempt) misses 101 once, the larger share of the three once-missed.
    QTest::newRow("questions") << QStringList{QStringLiteral("--only"), QStringLiteral("questions")}
                               << "exam,question,topic,missed,asked,% missed\r\n"
                                  "1,102,storage,3,5,60.0\r\n"
                                  "1,103,net,2,5,40.0\r\n"
                                  "2,101,net,1,1,100.0\r\n"
                                  "1,101,net,1,5,20.0\r\n"
                                  "1,104,,1,5,20.0\r\n";
    QTest::newRow("top two") << QStringList{QStringLiteral("--only"), QStringLiteral("questions"), QStringLiteral("--top"),
                                            QStringLiteral("2")}
                             << "exam,question,topic,missed,asked,% missed\r\n"
                                "1,102,storage,3,5,60.0\r\n"
                                "1,103,net,2,5,40.0\r\n";
    // Exam 1 alone: net 4 + 3 of 10, storage 2 of 5, none 4 of 5.
    QTest::newRow("topics of exam 1") << QStringList{QStringLiteral("--only"), QStringLiteral("topics"), QStringLiteral("--exam"),
                                                     QStringLiteral("1")}
                                      << "topic,right,answered,% right\r\n"
                                         "storage,2,5,40.0\r\n"
                                         "net,7,10,70.0\r\n"
                                         "(no topic),4,5,80.0\r\n";
}

void TestClassTool::reportOfAClassWorkedOutByHand()
{
    QFETCH(QStringList, options);
    QFETCH(QString, csv);

    const ToolRun run = runTool(QStringList{QStringLiteral("report"), QStringLiteral("--csv"), QStringLiteral("--server"),
                                            as(QStringLiteral("teacher"))}
                                + options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, csv);
    QCOMPARE(run.err, QString());
}

void TestClassTool::reportAsPlainText()
{
    qputenv("PGHOST", m_server.folder().toUtf8());
    qputenv("PGPORT", QByteArray::number(m_server.port()));
    qputenv("PGDATABASE", PrivatePostgres::Database);
    qputenv("PGUSER", "teacher");
    // Found through the PG* environment, as every libpq client finds its server. Ann's one exam-2
    // attempt missed question 101 (net) alone; equal shares go in the topics' order.
    const ToolRun run = runTool({QStringLiteral("report"), QStringLiteral("--exam"), QStringLiteral("2")});
    for (const char *name : {"PGHOST", "PGPORT", "PGDATABASE", "PGUSER"})
        qunsetenv(name);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("Candidates: each exam's attempts, last and best score\n"
                                     "  candidate  exam  attempts  last  best  last passed\n"
                                     "  ---------  ----  --------  ----  ----  -----------\n"
                                     "  Ann           2         1   600   600  no\n"
                                     "\n"
                                     "Topics, weakest first: answers right across the class\n"
                                     "  topic       right  answered  % right\n"
                                     "  ----------  -----  --------  -------\n"
                                     "  net             1         2     50.0\n"
                                     "  (no topic)      1         1    100.0\n"
                                     "  storage         1         1    100.0\n"
                                     "\n"
                                     "Questions the class misses most\n"
                                     "  exam  question  topic  missed  asked  % missed\n"
                                     "  ----  --------  -----  ------  -----  --------\n"
                                     "     2       101  net         1      1     100.0\n"));
}

void TestClassTool::failuresAreOneLineWithTheirExitCode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("words");

    const QString report = QStringLiteral("report");
    const QString server = QStringLiteral("--server");
    QTest::newRow("unreachable") << QStringList{report, server, QStringLiteral("host=%1/none user=teacher").arg(m_server.folder())}
                                 << 2 << "cannot be reached";
    QTest::newRow("wrong password") << QStringList{report, server, as(QStringLiteral("wrongpw"))} << 3 << "refused the login";
    QTest::newRow("no schema") << QStringList{report, server, as(QStringLiteral("teacher"), QStringLiteral("postgres"))} << 4
                               << "quorvane-class init";
    QTest::newRow("a seat asks for the report") << QStringList{report, server, as(QStringLiteral("seat1"))} << 5
                                                << "does not allow";
    QTest::newRow("password in --server") << QStringList{report, server, as(QStringLiteral("teacher")) + QStringLiteral(" password=pw-teacher")}
                                          << 1 << "~/.pgpass";
}

void TestClassTool::failuresAreOneLineWithTheirExitCode()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, words);

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(first.startsWith(QLatin1String("quorvane-class: ")) && first.contains(words), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QLatin1String("pw-teacher")) && !run.err.contains(QLatin1String("not-it")), qPrintable(run.err));
    // A usage error adds the usage; every other failure is that one line.
    if (exitCode != 1)
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
}

QTEST_GUILESS_MAIN(TestClassTool)
#include "tst_classtool.moc"
