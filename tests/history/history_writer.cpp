// Records attempts into a history file until it is told to stop or killed, and prints the UUID
// of each attempt once record() has returned, so that its parent knows what must survive.
//   history_writer FILE COUNT NAME    (COUNT 0: without end)
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: history_writer FILE COUNT NAME\n");
        return 2;
    }
    const int count = args.at(2).toInt();
    HistoryStore store(args.at(1), 10000);
    QString error;
    if (!store.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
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
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(attempt.id.toString(QUuid::WithoutBraces)));
        std::fflush(stdout);
    }
    return 0;
}
