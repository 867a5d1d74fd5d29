// One seat as a program of its own, for the tests that run many at once or kill one:
//   class_seat memory CONNINFO NAME COUNT
//       sends COUNT attempts named NAME-1 .. NAME-COUNT from an outbox in memory; exits 0 once
//       the server holds them all, 1 with the reason at the first failure.
#include "ClassFixture.h"
#include "MemoryOutbox.h"

#include "classroom/AttemptSender.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int sendAll(AttemptOutbox &outbox, const QString &connection, const std::function<int()> &waiting)
{
    AttemptSender sender(outbox, connection);
    int status = 0;
    QObject::connect(&sender, &AttemptSender::sendFailed, &sender, [&](const ClassServerError &error) {
        QTextStream(stderr) << "class_seat: " << error.line << '\n';
        status = 1;
        QCoreApplication::exit(1);
    });
    QObject::connect(&sender, &AttemptSender::finished, &sender, [&] { QCoreApplication::exit(status); });
    sender.start();
    QCoreApplication::exec();
    if (status == 0 && waiting() != 0) {
        QTextStream(stderr) << "class_seat: " << waiting() << " attempts still waiting\n";
        return 1;
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("memory")) {
        MemoryOutbox outbox;
        const QString name = arguments.at(3);
        const int count = arguments.at(4).toInt();
        for (int i = 1; i <= count; ++i) {
            FinishedAttempt attempt = ClassFixture::attempt(name, 1 + i % 3, (i * 37) % 1001, {i % 2 == 0, i % 3 == 0});
            attempt.id = ClassFixture::namedId(name + QLatin1Char('-') + QString::number(i));
            outbox.add(attempt);
        }
        return sendAll(outbox, arguments.at(2), [&] { return outbox.waitingCount(); });
    }
    QTextStream(stderr) << "usage: class_seat memory CONNINFO NAME COUNT\n";
    return 2;
}
