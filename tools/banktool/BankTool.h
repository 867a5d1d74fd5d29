#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class QCommandLineParser;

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
    struct Command;

    int usageError(const QString &command, const QString &message);
    // The first thing wrong with a command's arguments, as the tool words it; empty when
    // they are right. `parsed` tells whether the parser took them.
    QString argumentProblem(const Command &command, const QCommandLineParser &parser, const QStringList &arguments,
                            bool parsed) const;

    int build(const QCommandLineParser &parser);
    int check(const QCommandLineParser &parser);
    int report(const QCommandLineParser &parser);
    int install(const QCommandLineParser &parser);

    QTextStream &m_out;
    QTextStream &m_err;
};
