#pragma once

#include <QStringList>

class QTextStream;

// quorvane-class: the instructor's command over a training room's class server.
//   quorvane-class [--server CONNINFO] init [--seat-role NAME] [--instructor-role NAME]
//   quorvane-class [--server CONNINFO] report [--csv] [--only TABLE] [--exam N] [--top N]
// Exit codes say what failed; the man page lists them.
class ClassTool final
{
public:
    enum ExitCode {
        Success = 0,
        UsageError = 1,
        Unreachable = 2,
        LoginRefused = 3,
        SchemaProblem = 4,
        NotAllowed = 5,
        ServerError = 6,
    };

    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};
