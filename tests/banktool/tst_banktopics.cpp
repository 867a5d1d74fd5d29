/*
 * Tests how question topics travel from the YAML sources into a built bank, and how the bank
 * checker, the tool's check and report commands, and the topic reader treat them. Source cases
 * append a topics list to test-information.yaml and topic lines to exam files through a
 * SourceFixture, build with BankBuilder and compare the reported problems. Bank cases start from a
 * built or FixtureBank database and run SQL that breaks the topic tables before checking.
 * nameTopics edits exam sources, addTopics fills a fixture bank's topic tables in one transaction,
 * and runTool captures the tool's exit status and both output streams.
 */
#include "FixtureBank.h"
#include "SourceFixture.h"

#include "BankBuilder.h"
#include "BankChecker.h"
#include "BankTool.h"

#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"
#include "bank/QuestionTopics.h"

#include <QtTest>

namespace {

// Declares servers before networks, so a bank built with it yields topics().at(0).id "servers" and
// at(1).title "Networks", as sources() expects.
const QByteArray TwoTopics = "topics:\n"
                             "  - id: servers\n"
                             "    title: Servers and services\n"
                             "  - id: networks\n"
                             "    title: Networks\n";

// Gives question q of the exam the line "topic: NAME" right after its ID, for each non-empty
// name in `names` (one per question, in order).
bool nameTopics(SourceFixture &fixture, int exam, const QStringList &names)
{
    // Question q is the one whose source line reads "  - id: q", and its name sits at names[q -
    // 1]; with {"networks", "", "servers"} only questions 1 and 3 get a topic line.
    const QString file = QStringLiteral("exam%1.yaml").arg(exam);
    for (int q = 1; q <= names.size(); ++q) {
        if (names.at(q - 1).isEmpty())
            continue;
        // The whole id line, with its indent and newline, is both the anchor and the start of the
        // replacement, so the topic line lands directly under it at the item's field indent.
        const QByteArray id = "  - id: " + QByteArray::number(q) + "\n";
        // Returns false at the first failed edit, and edits made before it stay in the file.
        if (!fixture.edit(file, id, id + "    topic: " + names.at(q - 1).toUtf8() + "\n"))
            return false;
    }
    return true;
}

// The builder is told to expect as many questions per exam as the fixture wrote.
BankBuildOptions smallExams(const SourceFixture &fixture)
{
    BankBuildOptions options;
    options.questionsPerExam = fixture.questionsPerExam();
    return options;
}

// Every question of a 58-question fixture bank gets topic "even" or "odd" by its number; the
// statements then break it as a test wants.
bool addTopics(const FixtureBank &fixture, const QStringList &breakage, QString *error)
{
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, error, fixture.path());
    // BEGIN comes first so the tables, the rows and the breakage commit together; any failure
    // returns before COMMIT.
    if (!bank || !bank->execute(QStringLiteral("BEGIN"), error) || !QuestionTopics::createTables(*bank, error)
        || !QuestionTopics::insertTopic(*bank, {QStringLiteral("odd"), QStringLiteral("Odd questions")}, 1, error)
        || !QuestionTopics::insertTopic(*bank, {QStringLiteral("even"), QStringLiteral("Even questions")}, 2, error))
        return false;
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        for (int n = 1; n <= 58; ++n) {
            // Odd n gives "odd" and even n gives "even", so 58 questions split 29 and 29, which is
            // what the report test expects for an exam left untouched.
            const QString topic = n % 2 ? QStringLiteral("odd") : QStringLiteral("even");
            if (!QuestionTopics::insertQuestionTopic(*bank, exam.exam, FixtureBank::question(exam.exam, n, false).id, topic,
                                                     error))
                return false;
        }
    }
    // The breakage runs after every row exists and inside the same transaction, so a DELETE or
    // UPDATE can hit rows inserted just above.
    for (const QString &statement : breakage) {
        if (!bank->execute(statement, error))
            return false;
    }
    return bank->execute(QStringLiteral("COMMIT"), error);
}

// status stays -1 unless the tool ran; out and err receive what the tool writes to its two
// streams.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run runTool(const QStringList &arguments)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = BankTool(out, err).run(arguments);
    out.flush();
    err.flush();
    return run;
}

} // namespace

// Topics in the question sources, in the bank, in the check and the report, and as the program
// reads them.
class TestBankTopics final : public QObject
{
    Q_OBJECT

private slots:
    void sources_data();
    void sources();
    void check_data();
    void check();
    void checkFailsOnAMissingTopic_data();
    void checkFailsOnAMissingTopic();
    void reportCountsQuestionsPerTopic();
    void readerOfABankWithoutTopics_data();
    void readerOfABankWithoutTopics();
};

void TestBankTopics::sources_data()
{
    QTest::addColumn<QByteArray>("topics");    // appended to test-information.yaml
    QTest::addColumn<bool>("others");          // exams 1 and 3 name "servers" for every question
    QTest::addColumn<QStringList>("exam2");    // the topic line of each question of exam 2, if any
    QTest::addColumn<QStringList>("problems"); // {info} and {exam2} stand for those files

    // Without a topics list and without topic lines the build succeeds, and the bank is read back
    // as having no topics.
    QTest::newRow("no topics anywhere") << QByteArray() << false << QStringList{"", "", ""} << QStringList{};
    QTest::newRow("every question named") << TwoTopics << true << QStringList{"networks", "servers", "networks"}
                                          << QStringList{};
    // Once topics are declared every question needs one, which is why `others` names a topic for
    // each question of exams 1 and 3; only question 2 of exam 2 is then reported.
    QTest::newRow("a question without a topic")
        << TwoTopics << true << QStringList{"networks", "", "servers"}
        << QStringList{"{exam2}:15: question ID 2: topic is missing"};
    QTest::newRow("an unknown topic")
        << TwoTopics << true << QStringList{"networks", "storage", "servers"}
        << QStringList{"{exam2}:16: question ID 2: topic \"storage\" is not one of the topics in test-information.yaml"};
    // Naming a topic is itself a problem when test-information.yaml declares none, even though
    // exams 1 and 3 name nothing.
    QTest::newRow("a topic without a list of topics")
        << QByteArray() << false << QStringList{"servers", "", ""}
        << QStringList{"{exam2}:4: question ID 1: topic \"servers\" is named, but test-information.yaml declares no topics"};
    // A bare "topics:" key is rejected rather than read as a bank without topics.
    QTest::newRow("an empty list of topics")
        << QByteArray("topics:\n") << false << QStringList{"", "", ""}
        << QStringList{"{info}:9: topics lists no topic; leave the key out for a bank without topics"};
    QTest::newRow("an id that is no plain word")
        << QByteArray("topics:\n  - id: Servers and more\n    title: Servers\n") << false << QStringList{"", "", ""}
        << QStringList{"{info}:10: topic 1: id \"Servers and more\" must be one word of small letters, digits, '-' and '_'"};
    QTest::newRow("an id twice")
        << QByteArray("topics:\n  - id: servers\n    title: Servers\n  - id: servers\n    title: More servers\n") << false
        << QStringList{"", "", ""} << QStringList{"{info}:12: topic 2: id \"servers\" is used twice"};
    QTest::newRow("a topic without a title")
        << QByteArray("topics:\n  - id: servers\n") << false << QStringList{"", "", ""}
        << QStringList{"{info}:10: topic 1: title is missing"};
}

void TestBankTopics::sources()
{
    QFETCH(QByteArray, topics);
    QFETCH(bool, others);
    QFETCH(QStringList, exam2);
    QFETCH(QStringList, problems);

    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    // informationText(3) comes first and the row's topics text is appended after it.
    QVERIFY(fixture.write(QStringLiteral("test-information.yaml"), SourceFixture::informationText(3) + topics));
    // For a row whose names are all empty, no edit is made.
    QVERIFY(nameTopics(fixture, 2, exam2));
    if (others) {
        for (int exam : {1, 3})
            QVERIFY(nameTopics(fixture, exam, {QStringLiteral("servers"), QStringLiteral("servers"), QStringLiteral("servers")}));
    }

    BankBuilder builder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture));
    const bool built = builder.build();
    QStringList found;
    for (const SourceProblem &problem : builder.problems())
        found << problem.toString();
    const QDir sources(fixture.sourcesDir());
    // The placeholders become the absolute paths inside the sources folder, which is how
    // problem.toString() names the files.
    for (QString &problem : problems)
        problem.replace(QStringLiteral("{info}"), sources.filePath(QStringLiteral("test-information.yaml")))
            .replace(QStringLiteral("{exam2}"), sources.filePath(QStringLiteral("exam2.yaml")));
    QCOMPARE(found, problems);
    // The build succeeds exactly when no problem is reported.
    QCOMPARE(built, problems.isEmpty());
    if (!built) {
        // A failed build leaves nothing in the output location.
        QVERIFY(fixture.outputEntries().isEmpty());
        return;
    }

    // The bank holds the topics as the sources name them, and checks clean.
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.outputPath());
    QVERIFY2(bank, qPrintable(error));
    // Reads the topics as exam 2 sees them.
    const std::optional<QuestionTopics> read = QuestionTopics::read(*bank, 2, &error);
    QVERIFY2(read, qPrintable(error));
    // present() is true only when the sources declared topics.
    QCOMPARE(QuestionTopics::present(*bank, &error), std::optional<bool>(!topics.isEmpty()));
    if (topics.isEmpty()) {
        QVERIFY(read->isEmpty());
    } else {
        QCOMPARE(read->topics().size(), 2);
        QCOMPARE(read->topics().at(0).id, QStringLiteral("servers"));
        QCOMPARE(read->topics().at(1).title, QStringLiteral("Networks"));
        for (int q = 1; q <= 3; ++q)
            QCOMPARE(read->topicOf(q), exam2.at(q - 1));
        QCOMPARE(read->title(QStringLiteral("servers")), QStringLiteral("Servers and services"));
        // In the one row that builds with topics, exam 2 names networks, servers, networks, so
        // networks counts 2 questions there.
        QCOMPARE(read->questionCount(QStringLiteral("networks")), 2);
    }
    BankCheckOptions options;
    // Exhibits are not checked, and 3 questions per exam matches the fixture's small exams, as the
    // loop over q = 1..3 assumes.
    options.checkExhibits = false;
    options.questionsPerExam = 3;
    const std::optional<BankCheckReport> report = BankChecker(options).check(fixture.outputPath(), &error);
    QVERIFY2(report, qPrintable(error));
    QVERIFY2(report->isClean(), qPrintable(report->violations.join(u'\n')));
}

void TestBankTopics::check_data()
{
    // Each row runs one SQL statement on a clean bank and expects exactly these violations, in
    // this order.
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QStringList>("violations");

    QTest::newRow("clean") << QString() << QStringList{};
    QTest::newRow("a question without its topic row")
        << "DELETE FROM question_topics WHERE exam = 2 AND question_id = 2" << QStringList{"exam 2, ID 2: no topic"};
    QTest::newRow("a topic row without a topic")
        << "UPDATE question_topics SET topic = NULL WHERE exam = 1 AND question_id = 3" << QStringList{"exam 1, ID 3: no topic"};
    QTest::newRow("a topic that is not in the list")
        << "UPDATE question_topics SET topic = 'storage' WHERE exam = 3 AND question_id = 1"
        << QStringList{"exam 3, ID 1, topic: \"storage\" is not one of the bank's topics"};
    QTest::newRow("a topic row for no question")
        << "INSERT INTO question_topics VALUES (1, 99, 'servers')"
        << QStringList{"question_topics: exam 1, ID 99 is not a question of the bank"};
    QTest::newRow("an empty title")
        << "UPDATE topics SET title = '' WHERE id = 'networks'" << QStringList{"topics, id networks: the title is empty"};
    // Dropping question_topics while topics remains gives a single violation that names both
    // tables.
    QTest::newRow("one of the two tables")
        << "DROP TABLE question_topics"
        << QStringList{"topics and question_topics: a bank that names topics needs both tables, topics (id, title, position) "
                       "and question_topics (exam, question_id, topic)"};
}

void TestBankTopics::check()
{
    QFETCH(QString, breakage);
    QFETCH(QStringList, violations);

    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.write(QStringLiteral("test-information.yaml"), SourceFixture::informationText(3) + TwoTopics));
    // Each exam gets servers, networks, servers, so the unbroken bank has a topic for every
    // question.
    for (int exam = 1; exam <= 3; ++exam)
        QVERIFY(nameTopics(fixture, exam, {QStringLiteral("servers"), QStringLiteral("networks"), QStringLiteral("servers")}));
    BankBuilder builder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture));
    QVERIFY(builder.build());
    QString error;
    // The "clean" row leaves the bank as built.
    if (!breakage.isEmpty()) {
        auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.outputPath());
        // The read-write connection exists only inside this block, so it is gone before the
        // checker opens the file.
        QVERIFY2(bank && bank->execute(breakage, &error), qPrintable(error));
    }
    BankCheckOptions options;
    options.checkExhibits = false;
    options.questionsPerExam = 3;
    const std::optional<BankCheckReport> report = BankChecker(options).check(fixture.outputPath(), &error);
    QVERIFY2(report, qPrintable(error));
    QCOMPARE(report->violations, violations);
}

void TestBankTopics::checkFailsOnAMissingTopic_data()
{
    QTest::addColumn<QStringList>("options");
    // The missing topic fails the check with and without --strict.
    QTest::newRow("plain") << QStringList{};
    QTest::newRow("strict") << QStringList{"--strict"};
}

void TestBankTopics::checkFailsOnAMissingTopic()
{
    QFETCH(QStringList, options);
    FixtureBank fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QString error;
    QVERIFY2(fixture.run(chooseOneStatements(), &error), qPrintable(error));
    // Removes the topic row of exam 1, ID 140, so exactly one violation is expected.
    QVERIFY2(addTopics(fixture, {QStringLiteral("DELETE FROM question_topics WHERE exam = 1 AND question_id = 140")}, &error),
             qPrintable(error));
    const Run run = runTool(QStringList{QStringLiteral("check"), fixture.path()} + options);
    QCOMPARE(run.status, int(BankTool::Problems));
    // stdout holds the violation line followed by the one-line summary, and stderr stays empty.
    QCOMPARE(run.out, QStringLiteral("exam 1, ID 140: no topic\n1 problem found in %1\n").arg(fixture.path()));
    QCOMPARE(run.err, QString());
}

void TestBankTopics::reportCountsQuestionsPerTopic()
{
    FixtureBank fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QString error;
    QVERIFY2(fixture.run(chooseOneStatements(), &error), qPrintable(error));
    QVERIFY2(addTopics(fixture,
                       {QStringLiteral("UPDATE question_topics SET topic = 'odd' WHERE exam = 2 AND question_id <= 110"),
                        QStringLiteral("DELETE FROM question_topics WHERE exam = 3 AND question_id > 156")},
                       &error),
             qPrintable(error));
    const Run run = runTool({QStringLiteral("report"), fixture.path()});
    QCOMPARE(run.status, int(BankTool::Success));
    QCOMPARE(run.err, QString());
    // Splitting on the per-exam header gives the text before the first header and then one piece
    // per exam, so 4 pieces mean three exams.
    const QStringList blocks = run.out.split(QStringLiteral("  questions by topic:\n"));
    QCOMPARE(blocks.size(), 4);
    // Exam 1 is untouched: 29 odd and 29 even.
    QVERIFY(blocks.at(1).startsWith(QStringLiteral("    odd (Odd questions): 29\n    even (Even questions): 29\nexam 2:")));
    // The UPDATE turns every row of exam 2 with ID 110 or below to odd; going from 29/29 to 34/24
    // means five even rows moved.
    QVERIFY(blocks.at(2).startsWith(QStringLiteral("    odd (Odd questions): 34\n    even (Even questions): 24\nexam 3:")));
    // The DELETE removes two rows of exam 3, leaving 28/28 and a line for the 2 questions without
    // a topic; the whole block is compared, so nothing follows it.
    QCOMPARE(blocks.at(3), QStringLiteral("    odd (Odd questions): 28\n    even (Even questions): 28\n"
                                          "    without a topic of the bank: 2\n"));
}

void TestBankTopics::readerOfABankWithoutTopics_data()
{
    // Each row sets up a bank lacking the topic tables in the shape the reader expects: none at
    // all, tables with other columns, or only the topics table.
    QTest::addColumn<QString>("tables");
    QTest::newRow("an older bank") << QString();
    QTest::newRow("tables of another program") << QStringLiteral("CREATE TABLE topics (name TEXT); "
                                                                 "CREATE TABLE question_topics (question INTEGER, name TEXT)");
    QTest::newRow("only a list of topics") << QStringLiteral("CREATE TABLE topics (id TEXT PRIMARY KEY, title TEXT NOT NULL, "
                                                             "position INTEGER)");
}

// A bank without our topic tables names no topics: never an error for the program.
void TestBankTopics::readerOfABankWithoutTopics()
{
    QFETCH(QString, tables);
    FixtureBank fixture(3);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QString error;
    if (!tables.isEmpty())
        QVERIFY2(fixture.run(tables.split(QStringLiteral("; ")), &error), qPrintable(error));
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(bank, qPrintable(error));
    const std::optional<QuestionTopics> topics = QuestionTopics::read(*bank, 1, &error);
    QVERIFY2(topics, qPrintable(error));
    // The reader succeeds with an empty result, topicOf gives an empty string, and error is never
    // written.
    QVERIFY(topics->isEmpty());
    QCOMPARE(topics->topicOf(101), QString());
    QVERIFY(error.isEmpty());
}

// No widget is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBankTopics)
#include "tst_banktopics.moc"
