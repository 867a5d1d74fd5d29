/*
 * The command line of the bank tool. run() picks a command from a fixed table, builds a
 * QCommandLineParser with that command's options, checks the arguments against the table, and then
 * calls the command's handler through a member pointer. Each handler wraps one worker (builder,
 * checker, the figures and topics of a bank, installer). It writes results to the out stream and
 * problems to the err stream, flushes both, and returns one of the three exit codes. Argument
 * mistakes go through usageError, which names the program and the command and points to --help.
 * The help texts are built once, and some are filled with the same limits the checks use.
 */
#include "BankTool.h"

#include "BankBuilder.h"
#include "BankChecker.h"
#include "BankInstaller.h"
#include "ExamFigures.h"
#include "StoredQuestion.h"
#include "TextBoxFit.h"

#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"
#include "bank/QuestionTopics.h"

#include <QCommandLineParser>
#include <QDir>

#include <algorithm>

namespace {

// Passed to the parser as the program name and used as the prefix of every message.
const QString Program = QStringLiteral("quorvane-bank");

const QString ToolHelp = QStringLiteral(
    "Usage: quorvane-bank COMMAND [OPTIONS]\n"
    "Builds, checks, reports on and installs the Quorvane question bank (orvex09.mdb).\n"
    "\n"
    "Commands:\n"
    "  build    --sources DIR --output FILE      write the encrypted bank from the question sources\n"
    "  check    FILE [--in-use] [--strict]       verify a bank and the exhibit pictures it names\n"
    "  report   FILE                             count each exam's keys and list texts that sit badly on screen\n"
    "  install  --from DIR --to DIR [--replace]  copy a built bank and its exhibits into a run folder\n"
    "\n"
    "Run \"quorvane-bank COMMAND --help\" for one command.\n"
    "The bank password is read from quorvane.ini beside this program;\n"
    "QUORVANE_BANK_PASSWORD in the environment overrides it.\n"
    "Exit status: 0 done, 1 problems found or the command failed, 2 usage error.\n");

const QString BuildHelp = QStringLiteral(
    "Usage: quorvane-bank build --sources DIR --output FILE\n"
    "Reads DIR/exam1.yaml, DIR/exam2.yaml, DIR/exam3.yaml and DIR/test-information.yaml and\n"
    "writes the encrypted bank to FILE. Each problem in the sources is printed as FILE:LINE: reason,\n"
    "and then nothing is written. FILE is replaced only once the new bank is complete.\n"
    "Exhibit paths are relative to DIR and must name .png pictures under it.\n"
    "Where test-information.yaml lists topics (topics: - id: ID  title: TITLE), every question\n"
    "names one of them in a line \"topic: ID\" and the bank gets the tables topics and\n"
    "question_topics; sources without that list build a bank without topics.\n"
    "\n"
    "Options:\n"
    "  --sources DIR   the folder holding the question sources\n"
    "  --output FILE   the bank file to write (normally orvex09.mdb)\n"
    "  -h, --help      show this help\n"
    "Exit status: 0 written, 1 problems in the sources or the bank could not be written, 2 usage error.\n");

// %1 and %2 come from ExamFigures, so the help quotes the same limits that the warnings apply.
const QString CheckHelp = QStringLiteral(
    "Usage: quorvane-bank check FILE [--in-use] [--strict]\n"
    "Verifies that each exam's response and key table hold the same questions in the same order,\n"
    "that every exam holds 58 questions, that marks are 0 or 1, that every key row marks a correct\n"
    "answer, that a fresh bank has no ticks, and that every exhibit names a readable picture\n"
    "(relative paths are looked up in the folder that holds FILE), and, where the bank names topics,\n"
    "that every question has one of them.\n"
    "Each problem is printed on its own line, naming the exam, the ID and the field.\n"
    "\n"
    "It then warns, per exam, where the answers give the key away: the key is the longest answer\n"
    "in more than %1 % of the single-answer questions; the same two answers are the key of more\n"
    "than %2 choose-two questions; an answer position is correct less than half as often as the\n"
    "most frequent one. It also warns where a question's \"(Choose n.)\" disagrees with the number\n"
    "of its correct answers, or where a question does not end with one (every question says how\n"
    "many answers to choose, \"(Choose one.)\" included). Warnings are lines\n"
    "\"exam N: warning: ...\"; they fail the check only with --strict.\n"
    "\n"
    "Options:\n"
    "  --in-use        allow a candidate's ticks in the response tables\n"
    "  --strict        count warnings as problems\n"
    "  -h, --help      show this help\n"
    "Exit status: 0 clean (warnings allowed without --strict), 1 problems found, 2 usage error or\n"
    "the bank cannot be opened.\n")
    .arg(ExamFigures::LongestKeyPercentLimit).arg(ExamFigures::ChooseTwoPatternLimit);

// The args fill %1 to %4 in call order, so the %4 that appears first in the text gets
// UnequalAnswersListed.
const QString ReportHelp = QStringLiteral(
    "Usage: quorvane-bank report FILE\n"
    "Prints, for each exam of the bank FILE: its questions, single- and multi-answer questions and\n"
    "exhibits; how often each answer position is correct; in how many single-answer questions the\n"
    "key is the one longest answer; the most frequent pair of keys of the choose-two questions; the\n"
    "%4 questions whose longest answer is the most times as long as their shortest, with both\n"
    "lengths in characters and that ratio; the warnings of \"check\"; where the bank names topics,\n"
    "the number of questions of each topic; and each text that sits\n"
    "badly in its box on screen, as\n"
    "\"ID n, field: ...\": a run without a blank wider than the box (%1 characters for an answer,\n"
    "%2 for the question), an answer that takes more than the %3 lines its box shows without\n"
    "scrolling, and a line break inside a sentence (a paragraph still wrapped by hand).\n"
    "It reads a built bank, so it measures the texts exactly as the screens show them; the build\n"
    "writes one from questions/ into BUILD/bank/orvex09.mdb.\n"
    "\n"
    "Options:\n"
    "  -h, --help      show this help\n"
    "Exit status: 0 printed, 1 a table cannot be read, 2 usage error or the bank cannot be opened.\n")
    .arg(AnswerBoxFit.charsPerLine).arg(QuestionBoxFit.charsPerLine).arg(AnswerBoxFit.visibleLines)
    .arg(ExamFigures::UnequalAnswersListed);

const QString InstallHelp = QStringLiteral(
    "Usage: quorvane-bank install --from DIR --to DIR [--replace]\n"
    "Copies DIR/orvex09.mdb and the pictures under DIR/exhibits into the folder the program runs in,\n"
    "when that folder has no bank or holds one with other questions. An installed bank that holds a\n"
    "candidate's ticks is kept, with a warning, unless --replace is given.\n"
    "\n"
    "Options:\n"
    "  --from DIR      the folder holding the built bank and its exhibits folder\n"
    "  --to DIR        the folder the program runs in\n"
    "  --replace       replace the installed bank even though it holds ticks\n"
    "  -h, --help      show this help\n"
    "Exit status: 0 installed, up to date or kept, 1 the copy failed, 2 usage error.\n");

// For example, counted(1, "warning") gives "1 warning", and counted(0, "problem") gives "0
// problems".
QString counted(qsizetype count, const char *thing)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(thing)).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// An option's name as the parser knows it, from an argument such as "--output=x" or "-h".
QString optionName(const QString &argument)
{
    // Everything after the first "=" is dropped and then every leading dash is removed, so
    // "--output=x" gives "output" and "-h" gives "h".
    const qsizetype equals = argument.indexOf(u'=');
    QString name = equals < 0 ? argument : argument.left(equals);
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    return name;
}

} // namespace

// What a command takes. Every value option must be given, once; flags at most once.
struct BankTool::Command
{
    // The word matched against the first argument.
    const char *name;
    // Each one is required and must carry a non-empty value.
    QStringList valueOptions;
    QStringList flags;
    bool takesFile; // exactly one bank FILE, or no positional argument at all
    // Printed when the command is followed by -h or --help.
    const QString *help;
    // Called by run() only after argumentProblem found nothing.
    int (BankTool::*handler)(const QCommandLineParser &);
};

BankTool::BankTool(QTextStream &out, QTextStream &err)
    : m_out(out), m_err(err)
{
}

int BankTool::run(const QStringList &arguments)
{
    // The table is searched by name, so the order of its rows does not matter.
    static const Command commands[] = {
        {"build", {QStringLiteral("sources"), QStringLiteral("output")}, {}, false, &BuildHelp, &BankTool::build},
        {"check", {}, {QStringLiteral("in-use"), QStringLiteral("strict")}, true, &CheckHelp, &BankTool::check},
        {"report", {}, {}, true, &ReportHelp, &BankTool::report},
        {"install", {QStringLiteral("from"), QStringLiteral("to")}, {QStringLiteral("replace")}, false, &InstallHelp,
         &BankTool::install},
    };

    // Without a command there is no command name to put in the message, so usageError names only
    // the program.
    if (arguments.isEmpty())
        return usageError(QString(), QStringLiteral("no command given"));
    const QString name = arguments.first();
    // Help is recognised here only as the first word; "check --help" is handled later by that
    // command's parser.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        m_out << ToolHelp;
        return Success;
    }
    const auto command = std::find_if(std::begin(commands), std::end(commands),
                                      [&](const Command &c) { return name == QLatin1String(c.name); });
    // A first word with a dash is worded as an option, for example "-x" gives "unknown option -x",
    // and anything else as a command.
    if (command == std::end(commands))
        return usageError(QString(), name.startsWith(u'-') ? QStringLiteral("unknown option %1").arg(name)
                                                           : QStringLiteral("unknown command \"%1\"").arg(name));

    QCommandLineParser parser;
    // Single-dash words are read as long options, so "-output" means "--output", just as
    // optionName strips any number of dashes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // -h and --help are added for every command so that each one can print its own help.
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    for (const QString &option : command->valueOptions)
        parser.addOption(QCommandLineOption(option, QString(), QStringLiteral("value")));
    for (const QString &flag : command->flags)
        parser.addOption(QCommandLineOption(flag));
    const QStringList rest = arguments.mid(1);
    // parse() treats its first element as the program name, so Program is put in front; the
    // original arguments go to argumentProblem, which quotes them as typed.
    const bool parsed = parser.parse(QStringList{Program} + rest);
    // Help wins over other mistakes once parsing succeeded, so "install --help" without --from
    // still prints help, but "install --bogus --help" reports the unknown option.
    if (parsed && parser.isSet(QStringLiteral("help"))) {
        m_out << *command->help;
        return Success;
    }
    if (const QString problem = argumentProblem(*command, parser, rest, parsed); !problem.isEmpty())
        return usageError(QLatin1String(command->name), problem);
    // Handlers rely on argumentProblem: their value options are set and non-empty, and a
    // file-taking command has exactly one positional argument.
    return (this->*command->handler)(parser);
}

int BankTool::usageError(const QString &command, const QString &message)
{
    // For example, the program name alone, or the program name followed by a space and "check".
    const QString who = command.isEmpty() ? Program : Program + u' ' + command;
    m_err << who << ": " << message << '\n'
          << "Run \"" << who << " --help\" for usage.\n";
    m_err.flush();
    return UsageError;
}

QString BankTool::argumentProblem(const Command &command, const QCommandLineParser &parser, const QStringList &arguments,
                                  bool parsed) const
{
    // A failed parse is reworded, trying the most specific wording first and the parser's own text
    // last.
    if (!parsed) {
        // The parser's own words name no option as it was typed; these do.
        if (!parser.unknownOptionNames().isEmpty()) {
            // The parser reports the name without dashes, so it is matched back to the argument as
            // typed; "--bogus=1" is reported as "unknown option --bogus".
            const QString unknown = parser.unknownOptionNames().first();
            for (const QString &argument : arguments) {
                if (argument.startsWith(u'-') && optionName(argument) == unknown)
                    return QStringLiteral("unknown option %1").arg(argument.section(u'=', 0, 0));
            }
        }
        for (const QString &argument : arguments) {
            // A flag given a value, such as "--strict=1", makes the parse fail and is reported as
            // taking no value.
            if (argument.startsWith(u'-') && argument.contains(u'=') && command.flags.contains(optionName(argument)))
                return QStringLiteral("--%1 takes no value").arg(optionName(argument));
        }
        // A value option as the last argument, such as "build --output", fails because nothing
        // follows it.
        if (!arguments.isEmpty() && command.valueOptions.contains(optionName(arguments.last())))
            return QStringLiteral("--%1 needs a value").arg(optionName(arguments.last()));
        return parser.errorText();
    }
    // The parser accepts a repeated option and optionNames() lists each occurrence, so "--to a
    // --to b" or a flag given twice is caught here.
    for (const QString &option : command.valueOptions + command.flags) {
        if (parser.optionNames().count(option) > 1)
            return QStringLiteral("--%1 is given twice").arg(option);
    }
    for (const QString &option : command.valueOptions) {
        // "--output=" is set but empty, and is treated as having no value.
        if (parser.isSet(option) && parser.value(option).isEmpty())
            return QStringLiteral("--%1 needs a value").arg(option);
    }
    const QStringList positionals = parser.positionalArguments();
    // check and report need exactly one file; zero and two are worded differently.
    if (command.takesFile && positionals.size() != 1)
        return positionals.isEmpty() ? QStringLiteral("the bank FILE is missing") : QStringLiteral("only one bank FILE at a time");
    if (!command.takesFile && !positionals.isEmpty())
        return QStringLiteral("unexpected argument \"%1\"").arg(positionals.first());
    // Missing options are checked last, so "install --from a extra" reports the unexpected
    // argument before the missing --to.
    for (const QString &option : command.valueOptions) {
        if (!parser.isSet(option))
            return QStringLiteral("--%1 is required").arg(option);
    }
    return {};
}

int BankTool::build(const QCommandLineParser &parser)
{
    const QString output = parser.value(QStringLiteral("output"));
    // The build runs with default BankBuildOptions.
    BankBuilder builder(parser.value(QStringLiteral("sources")), output, BankBuildOptions{});
    // On failure every source problem is printed, then their count, and exit status 1 says that no
    // bank was written.
    if (!builder.build()) {
        for (const SourceProblem &problem : builder.problems())
            m_err << problem.toString() << '\n';
        m_err << Program << " build: " << builder.problems().size()
              << (builder.problems().size() == 1 ? " problem" : " problems") << "; no bank was written\n";
        m_err.flush();
        return Problems;
    }
    // "3 exams" is fixed text, not counted from the build.
    m_out << "built " << QDir::toNativeSeparators(output) << ": 3 exams, " << builder.questionCount()
          << " questions\n";
    m_out.flush();
    return Success;
}

int BankTool::check(const QCommandLineParser &parser)
{
    const QString path = parser.positionalArguments().first();
    BankCheckOptions options;
    options.inUse = parser.isSet(QStringLiteral("in-use"));
    QString error;
    // A missing report means the bank could not be opened, which the check help lists under exit
    // status 2.
    const std::optional<BankCheckReport> report = BankChecker(options).check(path, &error);
    if (!report) {
        m_err << Program << " check: " << error << '\n';
        m_err.flush();
        return UsageError;
    }
    // Violations are printed before warnings.
    for (const QString &line : report->violations + report->warnings)
        m_out << line << '\n';
    const qsizetype problems = report->violations.size();
    const qsizetype warnings = report->warnings.size();
    // Warnings fail the check only with --strict; for example, 0 problems and 2 warnings without
    // --strict print "clean: ..., with 2 warnings" and exit 0.
    const bool failed = problems > 0 || (warnings > 0 && parser.isSet(QStringLiteral("strict")));
    const QString bank = QDir::toNativeSeparators(path);
    if (!failed)
        m_out << "clean: " << bank << " holds " << report->questions << " questions and " << report->exhibits
              << " exhibit pictures; every check passed" << (warnings > 0 ? ", with " + counted(warnings, "warning") : QString())
              << '\n';
    else if (problems > 0 && warnings > 0)
        m_out << counted(problems, "problem") << " and " << counted(warnings, "warning") << " found in " << bank << '\n';
    else
        m_out << (problems > 0 ? counted(problems, "problem") : counted(warnings, "warning")) << " found in " << bank << '\n';
    m_out.flush();
    return failed ? Problems : Success;
}

int BankTool::report(const QCommandLineParser &parser)
{
    QString error;
    // The bank is opened read-only; the report never writes to it.
    const std::unique_ptr<BankConnection> bank =
        BankConnection::open(BankConnection::Access::ReadOnly, &error, parser.positionalArguments().first());
    if (!bank) {
        m_err << Program << " report: " << error << '\n';
        m_err.flush();
        return UsageError;
    }
    int status = Success;
    // An exam whose key table cannot be read is skipped with a message, the other exams are still
    // reported, and the final status becomes 1.
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        const auto key = StoredQuestion::readTable(*bank, exam.keyTable, &error);
        if (!key) {
            m_err << Program << " report: exam " << exam.exam << ": " << exam.keyTable << " cannot be read: " << error << '\n';
            status = Problems;
            continue;
        }
        for (const QString &line : ExamFigures::of(exam.exam, *key).reportLines())
            m_out << line << '\n';
        // A topics read failure comes after this exam's figures are printed, so those lines stay
        // in the output.
        const std::optional<QuestionTopics> topics = QuestionTopics::read(*bank, exam.exam, &error);
        if (!topics) {
            m_err << Program << " report: exam " << exam.exam << ": the topics cannot be read: " << error << '\n';
            status = Problems;
        } else if (!topics->isEmpty()) {
            m_out << "  questions by topic:\n";
            int withTopic = 0;
            for (const Topic &topic : topics->topics()) {
                const int count = topics->questionCount(topic.id);
                withTopic += count;
                m_out << "    " << topic.id << " (" << topic.title << "): " << count << '\n';
            }
            // For example, 58 key rows and topic counts adding up to 55 print 3 without a topic.
            if (const qsizetype without = key->size() - withTopic; without > 0)
                m_out << "    without a topic of the bank: " << without << '\n';
        }
    }
    m_out.flush();
    m_err.flush();
    return status;
}

int BankTool::install(const QCommandLineParser &parser)
{
    const BankInstaller installer(parser.value(QStringLiteral("from")), parser.value(QStringLiteral("to")),
                                  parser.isSet(QStringLiteral("replace")));
    // Kept counts as success: the message goes to out, its warning to err, and the exit status is
    // 0.
    const InstallReport report = installer.install();
    if (report.outcome == InstallReport::Outcome::Failed) {
        m_err << Program << " install: " << report.message << '\n';
        m_err.flush();
        return Problems;
    }
    m_out << report.message << '\n';
    m_out.flush();
    if (!report.warning.isEmpty()) {
        m_err << "warning: " << report.warning << '\n';
        m_err.flush();
    }
    return Success;
}
