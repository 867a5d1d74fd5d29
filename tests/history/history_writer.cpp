// Records attempts into a history file until it has recorded COUNT (0: until it is killed), and
// prints the UUID of each attempt once record() has returned, so that its parent knows what must
// survive. QUORVANE_FILE_SIZE_LIMIT (bytes) makes every file it writes stop at that size, as a
// full disk does; a failure is printed as "failed: REASON".
//   history_writer FILE COUNT NAME
#include "history/HistoryStore.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: history_writer FILE COUNT NAME\n");
        return 2;
    }
    const int count = args.at(2).toInt();
    if (const qint64 limit = qEnvironmentVariableIntValue("QUORVANE_FILE_SIZE_LIMIT"); limit > 0) {
        // Past the limit a write fails with EFBIG instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) {
            std::perror("setrlimit");
            return 2;
        }
    }
    HistoryStore store(args.at(1), 10000);
    QString error;
    if (!store.open(&error)) {
        std::printf("failed: %s\n", qPrintable(error));
        return 1;
    }
    for (int n = 0; count == 0 || n < count; ++n) {
        FinishedAttempt attempt;
        attempt.candidate = args.at(3);
        attempt.exam = n % 3 + 1;
        attempt.bank = QStringLiteral("/banks/orvex09.mdb");
        attempt.endedAt = QDateTime::currentDateTimeUtc();
        attempt.startedAt = attempt.endedAt.addSecs(-3600);
        attempt.minutesUsed = 60;
        attempt.score = 1000 * (n % 59) / 58;
        attempt.passed = attempt.score >= attempt.passMark;
        for (int q = 0; q < 58; ++q) {
            AttemptQuestion question;
            question.id = 101 + q;
            question.topic = QStringLiteral("topic-%1").arg(q % 5);
            question.ticked = {q % 2 == 0, q % 3 == 0, false, true};
            question.right = (q + n) % 4 != 0;
            attempt.questions << question;
        }
        if (!store.record(attempt, &error)) {
            std::printf("failed: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(attempt.id.toString(QUuid::WithoutBraces)));
        std::fflush(stdout);
    }
    return 0;
}
