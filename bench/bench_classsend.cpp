// What a training room's class server costs the candidate: End Exam -> score sheet painted, with
// the seat's sender handed the new attempt in the same handler, for a seat without a class server
// and for seats whose server cannot be reached (nothing at its socket; a host name looked up, port
// closed; a server that takes the connection and never answers). Also the call that hands the
// attempt over (the send queue's kick-off), and the longest the event loop then stalls while
// the sender tries, over one second of a 1 ms timer.
//   bench_classsend [runs]          (default 7 per kind, each a fresh program, kinds in turns)
//   bench_classsend --run CONNINFO  (one run, over the bank in the working folder)
#include "BenchSupport.h"
#include "ClassFixture.h"
#include "FixtureBank.h"
#include "MemoryOutbox.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"

#include "app/shell/Shell.h"
#include "classroom/AttemptSender.h"
#include "exam/ExamScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A listener on the loopback that takes connections and never answers: a server gone silent.
int silentListener(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        qFatal("no loopback listener");
    *port = ntohs(address.sin_port);
    return fd;
}

int closedPort()
{
    int port = 0;
    ::close(silentListener(&port));
    return port;
}

int runOnce(const QString &connection)
{
    // The seat's sender as the program makes it at its start, with one attempt of an earlier run
    // still waiting (so an unreachable server has failed once already).
    MemoryOutbox outbox;
    const QList<bool> missed(58, false);
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 0, missed));
    AttemptSender sender(outbox, connection);
    sender.start();

    ScriptedPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    shell.values().ExamSelector = 1;
    shell.screens().show(ScreenNames::ExamScreen1);
    QCoreApplication::processEvents();

    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    shell.screens().find<ExamScreen>(ScreenNames::ExamScreen1)->endExam();
    // Where the score sheet will hand over its recorded attempt.
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 0, missed));
    QElapsedTimer kick;
    kick.start();
    sender.attemptRecorded();
    const double kickMs = msSince(kick);
    if (!BenchSupport::waitPainted(shell.screens().find(ScreenNames::ScoreSheet)->window()))
        qFatal("the score sheet was not painted");
    out << "score " << msSince(timer) << '\n';
    out << "kick " << kickMs << '\n';

    // The event loop while the sender tries: the longest gap between ticks of a 1 ms timer.
    QElapsedTimer gap;
    double longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, msSince(gap));
        gap.restart();
    });
    QTimer::singleShot(1000, &ticker, &QTimer::stop);
    gap.start();
    ticker.start(1);
    while (ticker.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    out << "stall " << longest << '\n';
    out << "sent " << (outbox.waitingCount() == 0 ? 1 : 0) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--run"))
        return runOnce(app.arguments().value(2));
    const int runs = qMax(1, app.arguments().value(1, QStringLiteral("7")).toInt());

    int silentPort = 0;
    const int silent = silentListener(&silentPort);
    struct Kind
    {
        QString name;
        QString connection;
        QVector<double> score, kick, stall;
    };
    QList<Kind> kinds{
        {QStringLiteral("no class server"), QString(), {}, {}, {}},
        {QStringLiteral("nothing at the server's socket"), QStringLiteral("host=/nonexistent/quorvane dbname=c user=s"), {}, {}, {}},
        {QStringLiteral("host name, port closed"), QStringLiteral("host=localhost port=%1 dbname=c user=s").arg(closedPort()), {}, {}, {}},
        {QStringLiteral("server silent"), QStringLiteral("hostaddr=127.0.0.1 port=%1 dbname=c user=s").arg(silentPort), {}, {}, {}},
    };
    const QString loadBefore = [] {
        QFile load(QStringLiteral("/proc/loadavg"));
        return load.open(QIODevice::ReadOnly) ? QString::fromLatin1(load.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
    }();
    for (int run = 0; run < runs; ++run) {
        for (Kind &kind : kinds) {
            FixtureBank bank(58, {3, 7});  // every answer left empty: 58 missed questions
            if (!bank.isValid())
                qFatal("%s", qPrintable(bank.error()));
            QProcess child;
            child.setWorkingDirectory(bank.folder());
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(app.applicationFilePath(), {QStringLiteral("--run"), kind.connection});
            if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                qFatal("a run failed");
            for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> words = line.split(' ');
                if (words.first() == "score")
                    kind.score << words.value(1).toDouble();
                else if (words.first() == "kick")
                    kind.kick << words.value(1).toDouble();
                else if (words.first() == "stall")
                    kind.stall << words.value(1).toDouble();
            }
        }
    }
    ::close(silent);

    QTextStream out(stdout);
    out << "runs\t" << runs << " per kind, in turns; load average before " << loadBefore << "\n";
    out << "class server\tEnd Exam -> score sheet ms\tkick-off us\tlongest stall in the next second ms\n";
    for (const Kind &kind : std::as_const(kinds)) {
        if (kind.score.size() != runs || kind.kick.size() != runs || kind.stall.size() != runs)
            qFatal("a run left out a figure");
        out << kind.name << '\t' << QString::number(BenchSupport::median(kind.score), 'f', 1) << '\t'
            << QString::number(BenchSupport::median(kind.kick) * 1000, 'f', 1) << '\t'
            << QString::number(BenchSupport::median(kind.stall), 'f', 2) << '\n';
    }
    out.flush();
    // Its floor is the same figure without a class server: the send is to cost nothing here.
    const double none = BenchSupport::median(kinds.first().score);
    for (qsizetype i = 1; i < kinds.size(); ++i)
        BenchSupport::figureOnly(QStringLiteral("End Exam -> score sheet, class server: ") + kinds.at(i).name,
                                 BenchSupport::median(kinds.at(i).score), QStringLiteral("ms"), none);
    return 0;
}
