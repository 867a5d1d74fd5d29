/*
 * Tests the quorvane-bank command line by running BankTool in process on an argument list and
 * capturing what it writes to standard output and error in strings. Rows cover usage errors, help,
 * build problems and the check and report commands. Check and report run on a fixture bank that
 * runOnBrokenBank may damage first. A last test checks the messages of a repeated install. Each
 * test compares the exit status and the whole text of both streams, with {bank} and {folder} in
 * the data standing for paths known only at run time.
 */
#include "FixtureBank.h"
#include "SourceFixture.h"

#include "BankTool.h"

#include "bank/BankConnection.h"

#include <QtTest>

namespace {

struct Run
{
    // -1 is never an expected status, so a setup that fails before the tool runs shows as a wrong
    // status.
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
    // Flushed before the strings are returned, so text still buffered in the streams is not lost.
    out.flush();
    err.flush();
    return run;
}

// Breaks the fixture bank: "remove" deletes it, "password" changes the password the tool uses,
// anything else is SQL run on it. Returns the tool's run.
Run runOnBrokenBank(const FixtureBank &fixture, const QString &breakage, const QStringList &arguments)
{
    QString error;
    if (breakage == QLatin1String("remove")) {
        if (!QFile::remove(fixture.path()))
            return {};
    } else if (breakage == QLatin1String("password")) {
        qputenv("QUORVANE_BANK_PASSWORD", "another-key");
    } else if (!breakage.isEmpty()) {
        auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path());
        // Statements are split on "; " and run in order; the first failure returns a status of -1
        // with its error as err, without running the tool.
        for (const QString &statement : breakage.split(QStringLiteral("; "))) {
            if (!bank || !bank->execute(statement, &error))
                return {-1, QString(), error};
        }
    }
    const Run run = runTool(arguments);
    // Set back after every run, so a changed password does not carry into the next row.
    qputenv("QUORVANE_BANK_PASSWORD", "fixture-key");
    return run;
}

} // namespace

class TestBankTool final : public QObject
{
    Q_OBJECT

private slots:
    void usageError_data();
    void usageError();
    void help_data();
    void help();
    void buildPrintsEveryProblemWithFileAndLine();
    void checkStatus_data();
    void checkStatus();
    void report_data();
    void report();
    void installSaysWhatItDid();
};

void TestBankTool::usageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Without a recognised command the message is prefixed by the tool name alone; after one, by
    // the tool and the command.
    QTest::newRow("no command") << QStringList{} << "quorvane-bank: no command given";
    QTest::newRow("unknown command") << QStringList{"make"} << "quorvane-bank: unknown command \"make\"";
    QTest::newRow("option before the command") << QStringList{"--verbose"} << "quorvane-bank: unknown option --verbose";
    QTest::newRow("unknown option")
        << QStringList{"build", "--sources", "q", "--output", "o", "--fast"} << "quorvane-bank build: unknown option --fast";
    QTest::newRow("missing option") << QStringList{"build", "--sources", "q"} << "quorvane-bank build: --output is required";
    QTest::newRow("option without value")
        << QStringList{"build", "--output", "o", "--sources"} << "quorvane-bank build: --sources needs a value";
    // --sources= with nothing after the sign is treated as a missing value.
    QTest::newRow("option with an empty value")
        << QStringList{"build", "--sources=", "--output", "o"} << "quorvane-bank build: --sources needs a value";
    QTest::newRow("single-dash option") << QStringList{"check", "-x", "a.mdb"} << "quorvane-bank check: unknown option -x";
    QTest::newRow("option given twice")
        << QStringList{"install", "--from", "a", "--from=b", "--to", "c"} << "quorvane-bank install: --from is given twice";
    // A flag written with =value is an error, not ignored.
    QTest::newRow("flag with a value") << QStringList{"check", "bank.mdb", "--in-use=yes"} << "quorvane-bank check: --in-use takes no value";
    QTest::newRow("check without a file") << QStringList{"check", "--in-use"} << "quorvane-bank check: the bank FILE is missing";
    QTest::newRow("check with two files") << QStringList{"check", "a.mdb", "b.mdb"} << "quorvane-bank check: only one bank FILE at a time";
    QTest::newRow("report without a file") << QStringList{"report"} << "quorvane-bank report: the bank FILE is missing";
    QTest::newRow("report takes no flags") << QStringList{"report", "a.mdb", "--strict"} << "quorvane-bank report: unknown option --strict";
    QTest::newRow("stray argument") << QStringList{"install", "--from", "a", "--to", "b", "now"} << "quorvane-bank install: unexpected argument \"now\"";
}

void TestBankTool::usageError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = runTool(arguments);
    QCOMPARE(run.status, int(BankTool::UsageError));
    // A usage error writes nothing to out; the first line of err is the message, and a later line
    // must point to --help.
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err.section(u'\n', 0, 0), message);
    QVERIFY2(run.err.contains(QStringLiteral("--help\" for usage")), qPrintable(run.err));
}

void TestBankTool::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");

    QTest::newRow("tool") << QStringList{"--help"} << "Usage: quorvane-bank COMMAND [OPTIONS]";
    QTest::newRow("build") << QStringList{"build", "--help"} << "Usage: quorvane-bank build --sources DIR --output FILE";
    // -h is accepted like --help.
    QTest::newRow("check") << QStringList{"check", "-h"} << "Usage: quorvane-bank check FILE [--in-use] [--strict]";
    QTest::newRow("report") << QStringList{"report", "--help"} << "Usage: quorvane-bank report FILE";
    // --help wins even though --to is still missing.
    QTest::newRow("install, help after options")
        << QStringList{"install", "--from", "a", "--help"} << "Usage: quorvane-bank install --from DIR --to DIR [--replace]";
}

void TestBankTool::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const Run run = runTool(arguments);
    // Help is a success, printed to out with the usage line first and nothing on err.
    QCOMPARE(run.status, int(BankTool::Success));
    QCOMPARE(run.out.section(u'\n', 0, 0), usage);
    QCOMPARE(run.err, QString());
}

void TestBankTool::buildPrintsEveryProblemWithFileAndLine()
{
    // The command line always asks for full exams, so the small fixture's counts are problems too.
    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.edit(QStringLiteral("exam2.yaml"), "  - id: 2\n", "  - id: 1\n"));
    const Run run = runTool({QStringLiteral("build"), QStringLiteral("--sources"), fixture.sourcesDir(),
                             QStringLiteral("--output"), fixture.outputPath()});
    QCOMPARE(run.status, int(BankTool::Problems));
    const QDir sources(fixture.sourcesDir());
    // The problems must come out in this order, each as file:line: text, then a summary with their
    // count; the empty last item is the newline that ends err.
    const QStringList expected{
        sources.filePath("exam1.yaml") + ":2: exam 1 holds 3 questions; it needs 58",
        sources.filePath("exam2.yaml") + ":14: duplicate ID 1 (first used on line 3)",
        sources.filePath("exam2.yaml") + ":2: exam 2 holds 3 questions; it needs 58",
        sources.filePath("exam3.yaml") + ":2: exam 3 holds 3 questions; it needs 58",
        sources.filePath("test-information.yaml") + ":8: number_of_questions is 3; every exam holds 58",
        "quorvane-bank build: 5 problems; no bank was written",
        ""};
    QCOMPARE(run.err.split(u'\n'), expected);
    QCOMPARE(run.out, QString());
    // With any problem no file is left in the output location.
    QVERIFY(fixture.outputEntries().isEmpty());
}

void TestBankTool::checkStatus_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Six choose-two questions of exam 2 keyed 1 and 3: a warning, not a problem.
    const QString pattern = QStringLiteral(
        "UPDATE IIS_Exam22 SET correctanswer1 = 1, correctanswer2 = 0, correctanswer3 = 1, correctanswer4 = 0 "
        "WHERE ID <= 106; "
        "UPDATE IIS_Exam2 SET question = replace(question, '(Choose one.)', '(Choose two.)') WHERE ID <= 106; "
        "UPDATE IIS_Exam22 SET question = replace(question, '(Choose one.)', '(Choose two.)') WHERE ID <= 106");
    // The choose-two limit is five, so six questions keyed 1 and 3 give exam 2 one warning.
    const QString warning = QStringLiteral("exam 2: warning: answers 1 and 3 are the key of 6 of 6 choose-two questions (at most 5)\n");
    // A tick in exam 1's table is a problem for a fresh bank but allowed with --in-use.
    const QString tick = QStringLiteral("UPDATE IIS_Exam1 SET correctanswer4 = Yes WHERE ID = 140");
    const QString tickProblem = QStringLiteral("exam 1, ID 140, correctanswer4: ticked in IIS_Exam1, but a fresh bank has no ticks "
                                               "(--in-use allows them)\n");

    // 174 is three exams of 58 questions each.
    QTest::newRow("clean") << "" << QStringList{} << int(BankTool::Success)
                           << "clean: {bank} holds 174 questions and 0 exhibit pictures; every check passed\n" << "";
    QTest::newRow("one problem") << tick << QStringList{} << int(BankTool::Problems)
                                 << tickProblem + "1 problem found in {bank}\n" << "";
    // A warning alone still ends in Success and the summary mentions it; with --strict it turns
    // the status to Problems.
    QTest::newRow("a warning") << pattern << QStringList{} << int(BankTool::Success)
                               << warning + "clean: {bank} holds 174 questions and 0 exhibit pictures; every check passed, "
                                            "with 1 warning\n"
                               << "";
    QTest::newRow("a warning, strict") << pattern << QStringList{"--strict"} << int(BankTool::Problems)
                                       << warning + "1 warning found in {bank}\n" << "";
    // Both breakages are joined with "; " so runOnBrokenBank runs them in turn; the problem line
    // comes before the warning line.
    QTest::newRow("a problem and a warning") << tick + "; " + pattern << QStringList{} << int(BankTool::Problems)
                                             << tickProblem + warning + "1 problem and 1 warning found in {bank}\n" << "";
    // A bank that cannot be opened ends in UsageError with the explanation on err and nothing on
    // out.
    QTest::newRow("wrong password") << "password" << QStringList{} << int(BankTool::UsageError) << ""
                                    << "quorvane-bank check: The question bank {bank} could not be opened: the password "
                                       "in the settings does not unlock it, or the file is not a question bank.\n\n"
                                       "If the settings file beside the program was changed, restore it; otherwise "
                                       "install a fresh copy of the question bank. Then start the program again.\n";
    QTest::newRow("missing bank") << "remove" << QStringList{} << int(BankTool::UsageError) << ""
                                  << "quorvane-bank check: The question bank \"orvex09.mdb\" was not found in the folder {folder}.\n\n"
                                     "Install the question bank again, or start the program in the folder that holds it.\n";
}

void TestBankTool::checkStatus()
{
    QFETCH(QString, breakage);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    FixtureBank fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QString error;
    // The fixture's choose-one statements run before any breakage, so the undamaged bank passes
    // every check, as the clean row requires.
    QVERIFY2(fixture.run(chooseOneStatements(), &error), qPrintable(error));
    const Run run = runOnBrokenBank(fixture, breakage, QStringList{QStringLiteral("check"), fixture.path()} + options);

    // {folder} is the absolute path of the fixture's folder; {bank} is its path as given.
    const QString folder = QFileInfo(fixture.folder()).absoluteFilePath();
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString(out).replace(QStringLiteral("{bank}"), fixture.path()));
    QCOMPARE(run.err, QString(err).replace(QStringLiteral("{bank}"), fixture.path()).replace(QStringLiteral("{folder}"), folder));
}

void TestBankTool::report_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Each exam's 58 single-answer keys fall 15, 15, 14 and 14 on the four positions.
    const auto exam = [](int n) {
        return QStringLiteral("exam %1: 58 questions, 58 single-answer, 0 multi-answer, 0 with an exhibit\n"
                              "  correct answers by position: 1: 15, 2: 15, 3: 14, 4: 14\n"
                              "  key is the longest answer: 0 of 58 single-answer questions (0 %)\n"
                              "  most frequent choose-two key: none (no choose-two questions)\n"
                              "  answer lengths most unequal (longest / shortest characters): none (every question's "
                              "answers are equally long)\n")
            .arg(n);
    };
    QTest::newRow("every exam") << "" << int(BankTool::Success) << exam(1) + exam(2) + exam(3) << "";
    // Dropping exam 2's key table leaves exams 1 and 3 reported on out and one error line on err,
    // with the status Problems.
    QTest::newRow("a key table missing")
        << "DROP TABLE IIS_Exam22" << int(BankTool::Problems) << exam(1) + exam(3)
        << "quorvane-bank report: exam 2: IIS_Exam22 cannot be read: no such table: IIS_Exam22\n";
    QTest::newRow("missing bank") << "remove" << int(BankTool::UsageError) << ""
                                  << "quorvane-bank report: The question bank \"orvex09.mdb\" was not found in the folder {folder}.\n\n"
                                     "Install the question bank again, or start the program in the folder that holds it.\n";
}

void TestBankTool::report()
{
    QFETCH(QString, breakage);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    FixtureBank fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QString error;
    QVERIFY2(fixture.run(chooseOneStatements(), &error), qPrintable(error));
    const Run run = runOnBrokenBank(fixture, breakage, {QStringLiteral("report"), fixture.path()});
    QCOMPARE(run.status, status);
    // out has no placeholders, so it is compared unchanged.
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, QString(err).replace(QStringLiteral("{folder}"), QFileInfo(fixture.folder()).absoluteFilePath()));
}

void TestBankTool::installSaysWhatItDid()
{
    // This built folder gets no exhibit pictures, so both runs report 0.
    FixtureBank built(2);
    QVERIFY2(built.isValid(), qPrintable(built.error()));
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QStringList arguments{QStringLiteral("install"), QStringLiteral("--from"), built.folder(),
                                QStringLiteral("--to"), run.path()};

    const Run first = runTool(arguments);
    QCOMPARE(first.status, int(BankTool::Success));
    QCOMPARE(first.out, QStringLiteral("installed %1 from %2; copied 0 exhibit pictures\n")
                            .arg(run.filePath(QStringLiteral("orvex09.mdb")), built.path()));
    QCOMPARE(first.err, QString());

    // A second install onto the same run folder finds the bank up to date, still a Success, and
    // reports updated exhibits instead of a copy.
    const Run again = runTool(arguments);
    QCOMPARE(again.status, int(BankTool::Success));
    QCOMPARE(again.out, QStringLiteral("%1 already holds the built questions; updated 0 exhibit pictures\n")
                            .arg(run.filePath(QStringLiteral("orvex09.mdb"))));
}

QTEST_MAIN(TestBankTool)
#include "tst_banktool.moc"
