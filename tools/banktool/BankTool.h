#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The quorvane-bank command line: build, check, report on and install the question bank.
class BankTool final
{
    Q_DISABLE_COPY_MOVE(BankTool)

public:
    enum ExitCode { Success = 0, Problems = 1, UsageError = 2 };

    BankTool(QTextStream &out, QTextStream &err);

    // The arguments after the program name; returns the exit status.
    int run(const QStringList &arguments);

private:
    struct Parsed {
        QHash<QString, QString> values; // option name (without dashes) to value; flags map to ""
        QStringList positionals;
        bool help = false;
    };

    bool parse(const QString &command, const QStringList &arguments, const QStringList &valueOptions,
               const QStringList &flags, Parsed *parsed);
    int usageError(const QString &command, const QString &message);
    // No positional arguments, and every one of the required options given.
    bool hasExactly(const QString &command, const Parsed &parsed, const QStringList &required);

    int build(const QStringList &arguments);
    // The one bank FILE that check and report take; a usage error otherwise.
    std::optional<QString> bankFile(const QString &command, const Parsed &parsed);

    int check(const QStringList &arguments);
    int report(const QStringList &arguments);
    int install(const QStringList &arguments);

    QTextStream &m_out;
    QTextStream &m_err;
};
