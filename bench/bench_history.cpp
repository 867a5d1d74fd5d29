// The history window over a history of 1,000 attempts of 58 questions, against one keyed open and
// select of the bank (the key derivation that the first connection of a run pays):
//   File > History -> the window's first frame, each run a fresh program, the candidate's way:
//   the File menu opened, half a second over it (the menu starts deriving the bank's key), H.
//   Peak memory with every screen of the program loaded at once, the history window among them.
//   bench_history [runs]     (default: 7)
//   bench_history --run      (one run, over the bank in the working folder and $XDG_DATA_HOME)
//   bench_history --memory   (the same, every screen)
// The two charts alone, the floor beside the window, come from bench_chart_floor.
//   bench_history --make FOLDER [COUNT]
//                            (a bank and a history of COUNT attempts, default 1,000, in FOLDER, to try
//                            the window by hand: Orvex in FOLDER with XDG_DATA_HOME=FOLDER/data)
#include "BenchSupport.h"
#include "EveryScreen.h"
#include "FixtureBank.h"
#include "HistoryViewFixture.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"

#include "app/widgets/Look.h"
#include "app/screenkit/Screen.h"
#include "app/shell/Shell.h"
#include "bank/BankConnection.h"
#include "bank/BankKey.h"
#include "history/HistoryStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QTextStream>

namespace {

constexpr int Attempts = 1000;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QWidget *windowOf(Shell &shell, ScreenName name)
{
    Screen *screen = shell.screens().find(name);
    return screen ? screen->window() : nullptr;
}

// One candidate's way to the history in this process.
int runOnce()
{
    Look::installFontSubstitutes();
    ScriptedPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    shell.start();
    QWidget *main = windowOf(shell, ScreenNames::MainWindow);
    if (!BenchSupport::waitPainted(main))
        qFatal("the main window was not painted");
    QMenu *file = BenchSupport::openFileMenuAndRead(main);

    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
    QCoreApplication::sendEvent(file, &press);
    QWidget *history = windowOf(shell, ScreenNames::History);
    if (!BenchSupport::waitPainted(history))
        qFatal("the history window was not painted");
    const double frame = msSince(timer);
    auto *table = history->findChild<QAbstractItemView *>(QStringLiteral("attemptTable"));
    if (!table || table->model()->rowCount() != Attempts)
        qFatal("the history window does not show the %d attempts", Attempts);
    QTextStream(stdout) << "frame " << frame << '\n';
    return 0;
}

// Every screen of the program at once, the history window over the whole history among them.
int memoryOnce()
{
    Look::installFontSubstitutes();
    const double before = BenchSupport::peakMemoryMiB();
    ScriptedPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    shell.start();
    // The history comes last among the screens: what it adds is told apart.
    const int loaded = loadEveryScreen(shell, [](ScreenName name) {
        if (name == ScreenNames::History)
            QTextStream(stdout) << "others " << BenchSupport::peakMemoryMiB() << '\n';
    });
    // What the history window does after its first frame (the questions missed most often) counts too.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QTextStream(stdout) << "loaded " << loaded << "\nbefore " << before << "\npeak " << BenchSupport::peakMemoryMiB() << '\n';
    return 0;
}

// Runs this program in `mode` (or `program`) over the bank and the history; its figures by name.
QHash<QByteArray, double> child(const QStringList &arguments, const FixtureBank &bank, const QString &dataHome,
                                const QString &program = QCoreApplication::applicationFilePath())
{
    QProcess process;
    process.setWorkingDirectory(bank.folder());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("a run failed");
    QHash<QByteArray, double> figures;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2)
            figures.insert(words.first(), words.last().toDouble());
    }
    return figures;
}

// A fixture bank in the folder, and a history of its own beside it.
int makeFolder(const QString &folder, int count)
{
    FixtureBank bank(58);
    QString error;
    if (!bank.isValid() || !HistoryViewFixture::addTopics(bank.path(), 58, &error))
        qFatal("%s", qPrintable(bank.isValid() ? error : bank.error()));
    const QString copy = QDir(folder).absoluteFilePath(QString::fromLatin1(BankConnection::FileName));
    if (!QDir().mkpath(folder) || (QFile::exists(copy) && !QFile::remove(copy)) || !QFile::copy(bank.path(), copy))
        qFatal("cannot write %s", qPrintable(copy));
    const QString data = QDir(folder).absoluteFilePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    HistoryStore store(HistoryStore::defaultPath());
    QList<FinishedAttempt> attempts = HistoryViewFixture::generated(QStringLiteral("Ana Lima"), count, copy,
                                                                    QDateTime(QDate(2024, 1, 8), QTime(9, 0), Qt::UTC), 11);
    for (FinishedAttempt &attempt : attempts) {
        if (!store.record(attempt, &error))
            qFatal("%s", qPrintable(error));
    }
    QTextStream(stdout) << "cd " << folder << " && XDG_DATA_HOME=" << data
                        << " QUORVANE_BANK_PASSWORD=" << qgetenv("QUORVANE_BANK_PASSWORD") << " Orvex" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    const QString mode = app.arguments().value(1);
    if (mode == QLatin1String("--run"))
        return runOnce();
    if (mode == QLatin1String("--memory"))
        return memoryOnce();
    if (mode == QLatin1String("--make") && app.arguments().size() >= 3)
        return makeFolder(QDir(app.arguments().at(2)).absolutePath(), app.arguments().value(3, QString::number(Attempts)).toInt());
    const int runs = qMax(1, app.arguments().value(1, QStringLiteral("7")).toInt());

    FixtureBank bank(58);
    QString error;
    if (!bank.isValid() || !HistoryViewFixture::addTopics(bank.path(), 58, &error))
        qFatal("%s", qPrintable(bank.isValid() ? error : bank.error()));
    HistoryViewFixture history; // this process's XDG_DATA_HOME, for as long as it runs
    QElapsedTimer recording;
    recording.start();
    QList<FinishedAttempt> attempts = HistoryViewFixture::generated(QStringLiteral("Ana Lima"), Attempts, bank.path(),
                                                                    QDateTime(QDate(2024, 1, 8), QTime(9, 0), Qt::UTC), 11);
    if (!history.record(attempts))
        qFatal("%s", qPrintable(history.error()));
    QTextStream out(stdout);
    out << "history of " << Attempts << " attempts of 58 questions recorded in " << QString::number(msSince(recording) / 1000, 'f', 1)
        << " s" << Qt::endl;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");

    const QString floorProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_chart_floor");
    QList<double> frames, keyedOpen, charts, content, toContentAndOpen;
    for (int run = 0; run < runs; ++run) {
        // Each run a program of its own, so that nothing the screens load once is already loaded.
        frames << child({QStringLiteral("--run")}, bank, dataHome).value("frame");
        keyedOpen << BenchSupport::keyedOpenMs(bank.path());
        charts << child({QStringLiteral("--run")}, bank, dataHome, floorProgram).value("charts");
        content << child({QStringLiteral("--content"), history.path()}, bank, dataHome, floorProgram).value("content");
        // Within one run: the machine's moment moves the window and its floors alike.
        toContentAndOpen << frames.last() / (content.last() + keyedOpen.last());
    }
    const QHash<QByteArray, double> memory = child({QStringLiteral("--memory")}, bank, dataHome);

    const double open = BenchSupport::median(keyedOpen);
    const double frame = BenchSupport::median(frames);
    out << "runs\t" << runs << "\n";
    BenchSupport::report(QStringLiteral("keyed open + select (floor)"), open, QStringLiteral("ms"));
    BenchSupport::report(QStringLiteral("File > History -> first frame, median"), frame, QStringLiteral("ms"), open,
                         QStringLiteral("<= 1.0x"));
    BenchSupport::report(QStringLiteral("File > History -> first frame, slowest"), *std::max_element(frames.begin(), frames.end()),
                         QStringLiteral("ms"), open);
    const double chartFloor = BenchSupport::median(charts);
    BenchSupport::report(QStringLiteral("the two charts alone in a bare window, first frame (floor)"), chartFloor,
                         QStringLiteral("ms"), open);
    BenchSupport::report(QStringLiteral("File > History -> first frame, against the charts alone"), frame,
                         QStringLiteral("ms"), chartFloor);
    const double contentFloor = BenchSupport::median(content);
    BenchSupport::report(QStringLiteral("the least content (attempts read, two charts, a table), first frame (floor)"),
                         contentFloor, QStringLiteral("ms"), open);
    BenchSupport::report(QStringLiteral("File > History -> first frame, against the least content"), frame,
                         QStringLiteral("ms"), contentFloor);
    out << "screens loaded at once: " << memory.value("loaded") << " of " << ScreenNames::All.size() << Qt::endl;
    BenchSupport::report(QStringLiteral("peak memory, every screen but the history"), memory.value("others"), QStringLiteral("MiB"));
    BenchSupport::report(QStringLiteral("peak memory, every screen and the history"), memory.value("peak"), QStringLiteral("MiB"), 0,
                         QStringLiteral("<= 100 MB"));
    BenchSupport::ratioGoal(QStringLiteral("1,000 attempts: File > History -> first frame"), frame, QStringLiteral("ms"), open, 1.0);
    BenchSupport::figureOnly(QStringLiteral("the history's two charts alone, first frame"), chartFloor, QStringLiteral("ms"), open);
    BenchSupport::figureOnly(QStringLiteral("1,000 attempts: File > History -> first frame, against the charts alone"), frame,
                             QStringLiteral("ms"), chartFloor);
    // One keyed open cannot hold even the least content; the window may take that, and what opening
    // the bank for its topics and question texts takes. The median of each run's own ratio.
    BenchSupport::limitGoal(QStringLiteral("1,000 attempts: File > History -> first frame, to the least content and a keyed open"),
                            BenchSupport::median(toContentAndOpen), QStringLiteral("x"), 1.0);
    BenchSupport::figureOnly(QStringLiteral("the history's least content (attempts read, two charts, a table), first frame"),
                             contentFloor, QStringLiteral("ms"), open);
    BenchSupport::figureOnly(QStringLiteral("1,000 attempts: File > History -> first frame, against the least content"), frame,
                             QStringLiteral("ms"), contentFloor);
    BenchSupport::limitGoal(QStringLiteral("every screen and the history of 1,000 attempts, peak memory"), memory.value("peak"),
                            QStringLiteral("MiB"), 100);
    return 0;
}
