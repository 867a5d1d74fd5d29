// One seat as a program of its own, for the tests that run many at once or kill one:
//   class_seat memory CONNINFO NAME COUNT
//       sends COUNT attempts named NAME-1 .. NAME-COUNT from an outbox in memory
//   class_seat record HISTORY NAME COUNT
//       records COUNT attempts named so in the history file, prints "recorded", then waits on
//       its standard input without sending (to be killed there)
//   class_seat send CONNINFO HISTORY [HANG_ON_MARK]
//       sends what the history file holds waiting, as at a program's start; with HANG_ON_MARK n,
//       once the server holds the n-th attempt it prints "holding" and waits on its standard
//       input before marking it sent (to be killed there)
// A sender exits 0 once nothing waits, 1 with the reason at its first failure.
#include "ClassFixture.h"
#include "MemoryOutbox.h"

#include "classroom/AttemptSender.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

namespace {

FinishedAttempt namedAttempt(const QString &name, int i)
{
    FinishedAttempt attempt = ClassFixture::attempt(name, 1 + i % 3, (i * 37) % 1001, {i % 2 == 0, i % 3 == 0});
    attempt.id = ClassFixture::namedId(name + QLatin1Char('-') + QString::number(i));
    return attempt;
}

void waitForever()
{
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

// The history's outbox, which can stop dead between the server's yes and the local mark.
class HangingOutbox final : public AttemptOutbox
{
public:
    HangingOutbox(AttemptOutbox &inner, int hangOn)
        : m_inner(inner)
        , m_hangOn(hangOn)
    {
    }
    QList<FinishedAttempt> waitingAttempts(int limit, QString *error) override
    {
        return m_inner.waitingAttempts(limit, error);
    }
    bool markSent(const QUuid &attempt, QString *error) override
    {
        if (++m_marks == m_hangOn) {
            QTextStream(stdout) << "holding " << attempt.toString(QUuid::WithoutBraces) << Qt::endl;
            waitForever();
        }
        return m_inner.markSent(attempt, error);
    }

private:
    AttemptOutbox &m_inner;
    int m_hangOn;
    int m_marks = 0;
};

int sendAll(AttemptOutbox &outbox, const QString &connection)
{
    AttemptSender sender(outbox, connection);
    int status = 0;
    QObject::connect(&sender, &AttemptSender::sendFailed, &sender, [&](const ClassServerError &error) {
        QTextStream(stderr) << "class_seat: " << error.line << Qt::endl;
        status = 1;
        QCoreApplication::exit(1);
    });
    QObject::connect(&sender, &AttemptSender::finished, &sender, [&] { QCoreApplication::exit(status); });
    sender.start();
    QCoreApplication::exec();
    QString error;
    const qsizetype waiting = outbox.waitingAttempts(1, &error).size();
    if (status == 0 && (waiting != 0 || !error.isEmpty())) {
        QTextStream(stderr) << "class_seat: attempts still waiting " << error << Qt::endl;
        return 1;
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("memory") && arguments.size() == 5) {
        MemoryOutbox outbox;
        for (int i = 1; i <= arguments.at(4).toInt(); ++i)
            outbox.add(namedAttempt(arguments.at(3), i));
        return sendAll(outbox, arguments.at(2));
    }
    if (mode == QLatin1String("record") && arguments.size() == 5) {
        HistoryStore history(arguments.at(2));
        QString error;
        for (int i = 1; i <= arguments.at(4).toInt(); ++i) {
            FinishedAttempt attempt = namedAttempt(arguments.at(3), i);
            if (!history.record(attempt, &error)) {
                QTextStream(stderr) << "class_seat: " << error << Qt::endl;
                return 1;
            }
        }
        QTextStream(stdout) << "recorded" << Qt::endl;
        waitForever();
        return 0;
    }
    if (mode == QLatin1String("send") && (arguments.size() == 4 || arguments.size() == 5)) {
        HistoryStore history(arguments.at(3));
        HangingOutbox outbox(history, arguments.value(4).toInt());
        return sendAll(outbox, arguments.at(2));
    }
    QTextStream(stderr) << "usage: class_seat memory CONNINFO NAME COUNT | record HISTORY NAME COUNT | "
                           "send CONNINFO HISTORY [HANG_ON_MARK]\n";
    return 2;
}
