#include "BankTool.h"

#include "BankBuilder.h"
#include "BankChecker.h"
#include "BankInstaller.h"

#include <QDir>

namespace {

const QString Program = QStringLiteral("quorvane-bank");

const QString ToolHelp = QStringLiteral(
    "Usage: quorvane-bank COMMAND [OPTIONS]\n"
    "Builds, checks and installs the Quorvane question bank (orvex09.mdb).\n"
    "\n"
    "Commands:\n"
    "  build    --sources DIR --output FILE      write the encrypted bank from the question sources\n"
    "  check    FILE [--in-use]                  verify a bank and the exhibit pictures it names\n"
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
    "\n"
    "Options:\n"
    "  --sources DIR   the folder holding the question sources\n"
    "  --output FILE   the bank file to write (normally orvex09.mdb)\n"
    "  -h, --help      show this help\n"
    "Exit status: 0 written, 1 problems in the sources or the bank could not be written, 2 usage error.\n");

const QString CheckHelp = QStringLiteral(
    "Usage: quorvane-bank check FILE [--in-use]\n"
    "Verifies that each exam's response and key table hold the same questions in the same order,\n"
    "that every exam holds 58 questions, that marks are 0 or 1, that every key row marks a correct\n"
    "answer, that a fresh bank has no ticks, and that every exhibit names a readable picture\n"
    "(relative paths are looked up in the folder that holds FILE).\n"
    "Each problem is printed on its own line, naming the exam, the ID and the field.\n"
    "\n"
    "Options:\n"
    "  --in-use        allow a candidate's ticks in the response tables\n"
    "  -h, --help      show this help\n"
    "Exit status: 0 clean, 1 problems found, 2 usage error or the bank cannot be opened.\n");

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

} // namespace

BankTool::BankTool(QTextStream &out, QTextStream &err)
    : m_out(out), m_err(err)
{
}

int BankTool::run(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return usageError(QString(), QStringLiteral("no command given"));
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        m_out << ToolHelp;
        return Success;
    }
    if (command == QLatin1String("build"))
        return build(rest);
    if (command == QLatin1String("check"))
        return check(rest);
    if (command == QLatin1String("install"))
        return install(rest);
    return usageError(QString(), command.startsWith(u'-') ? QStringLiteral("unknown option %1").arg(command)
                                                          : QStringLiteral("unknown command \"%1\"").arg(command));
}

int BankTool::usageError(const QString &command, const QString &message)
{
    const QString who = command.isEmpty() ? Program : Program + u' ' + command;
    m_err << who << ": " << message << '\n'
          << "Run \"" << who << " --help\" for usage.\n";
    m_err.flush();
    return UsageError;
}

bool BankTool::parse(const QString &command, const QStringList &arguments, const QStringList &valueOptions,
                     const QStringList &flags, Parsed *parsed)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            parsed->help = true;
            continue;
        }
        if (!argument.startsWith(u'-') || argument == QLatin1String("-")) {
            parsed->positionals.append(argument);
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        if (!argument.startsWith(QLatin1String("--")) || (!valueOptions.contains(name) && !flags.contains(name))) {
            usageError(command, QStringLiteral("unknown option %1").arg(equals < 0 ? argument : argument.left(equals)));
            return false;
        }
        if (parsed->values.contains(name)) {
            usageError(command, QStringLiteral("--%1 is given twice").arg(name));
            return false;
        }
        if (flags.contains(name)) {
            if (equals >= 0) {
                usageError(command, QStringLiteral("--%1 takes no value").arg(name));
                return false;
            }
            parsed->values.insert(name, QString());
            continue;
        }
        QString value;
        if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--"))) {
            value = arguments.at(++i);
        }
        if (value.isEmpty()) {
            usageError(command, QStringLiteral("--%1 needs a value").arg(name));
            return false;
        }
        parsed->values.insert(name, value);
    }
    return true;
}

bool BankTool::hasExactly(const QString &command, const Parsed &parsed, const QStringList &required)
{
    if (!parsed.positionals.isEmpty()) {
        usageError(command, QStringLiteral("unexpected argument \"%1\"").arg(parsed.positionals.first()));
        return false;
    }
    for (const QString &option : required) {
        if (!parsed.values.contains(option)) {
            usageError(command, QStringLiteral("--%1 is required").arg(option));
            return false;
        }
    }
    return true;
}

int BankTool::build(const QStringList &arguments)
{
    const QString command = QStringLiteral("build");
    Parsed parsed;
    if (!parse(command, arguments, {QStringLiteral("sources"), QStringLiteral("output")}, {}, &parsed))
        return UsageError;
    if (parsed.help) {
        m_out << BuildHelp;
        return Success;
    }
    if (!hasExactly(command, parsed, {QStringLiteral("sources"), QStringLiteral("output")}))
        return UsageError;

    const QString output = parsed.values.value(QStringLiteral("output"));
    BankBuilder builder(parsed.values.value(QStringLiteral("sources")), output, BankBuildOptions{});
    if (!builder.build()) {
        for (const SourceProblem &problem : builder.problems())
            m_err << problem.toString() << '\n';
        m_err << Program << " build: " << builder.problems().size()
              << (builder.problems().size() == 1 ? " problem" : " problems") << "; no bank was written\n";
        m_err.flush();
        return Problems;
    }
    m_out << "built " << QDir::toNativeSeparators(output) << ": 3 exams, " << builder.questionCount()
          << " questions\n";
    m_out.flush();
    return Success;
}

int BankTool::check(const QStringList &arguments)
{
    const QString command = QStringLiteral("check");
    Parsed parsed;
    if (!parse(command, arguments, {}, {QStringLiteral("in-use")}, &parsed))
        return UsageError;
    if (parsed.help) {
        m_out << CheckHelp;
        return Success;
    }
    if (parsed.positionals.size() != 1)
        return usageError(command, parsed.positionals.isEmpty() ? QStringLiteral("the bank FILE is missing")
                                                                : QStringLiteral("only one bank FILE at a time"));

    const QString path = parsed.positionals.first();
    BankCheckOptions options;
    options.inUse = parsed.values.contains(QStringLiteral("in-use"));
    QString error;
    const std::optional<BankCheckReport> report = BankChecker(options).check(path, &error);
    if (!report) {
        m_err << Program << " check: " << error << '\n';
        m_err.flush();
        return UsageError;
    }
    for (const QString &violation : report->violations)
        m_out << violation << '\n';
    if (report->isClean())
        m_out << "clean: " << QDir::toNativeSeparators(path) << " holds " << report->questions << " questions and "
              << report->exhibits << " exhibit pictures; every check passed\n";
    else
        m_out << report->violations.size() << (report->violations.size() == 1 ? " problem" : " problems")
              << " found in " << QDir::toNativeSeparators(path) << '\n';
    m_out.flush();
    return report->isClean() ? Success : Problems;
}

int BankTool::install(const QStringList &arguments)
{
    const QString command = QStringLiteral("install");
    Parsed parsed;
    if (!parse(command, arguments, {QStringLiteral("from"), QStringLiteral("to")}, {QStringLiteral("replace")}, &parsed))
        return UsageError;
    if (parsed.help) {
        m_out << InstallHelp;
        return Success;
    }
    if (!hasExactly(command, parsed, {QStringLiteral("from"), QStringLiteral("to")}))
        return UsageError;

    const BankInstaller installer(parsed.values.value(QStringLiteral("from")), parsed.values.value(QStringLiteral("to")),
                                  parsed.values.contains(QStringLiteral("replace")));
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
