// Peak memory with every one of the program's screens loaded at once, over the shipped-size bank.
//   bench_memory
#include "BenchSupport.h"
#include "EveryScreen.h"
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"
#include "app/widgets/Look.h"
#include "app/screenkit/Screen.h"
#include "app/shell/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    Look::installFontSubstitutes();
    FixtureBank bank(58, {1, 2, 3});
    if (!bank.isValid())
        qFatal("%s", qPrintable(bank.error()));
    QDir::setCurrent(bank.folder());
    // The history window is among the screens: it reads an empty history of its own, never the user's.
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const double before = BenchSupport::peakMemoryMiB();

    ScriptedPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    shell.start();
    const int loaded = loadEveryScreen(shell);
    QTextStream(stdout) << "screens loaded at once: " << loaded << " of " << ScreenNames::All.size()
                        << Qt::endl;
    BenchSupport::report(QStringLiteral("peak memory before any screen"), before, QStringLiteral("MiB"));
    const double peak = BenchSupport::peakMemoryMiB();
    BenchSupport::report(QStringLiteral("peak memory, every screen loaded"), peak, QStringLiteral("MiB"), 0,
                         QStringLiteral("<= 100 MB"));
    BenchSupport::limitGoal(QStringLiteral("every screen loaded at once, peak memory"), peak, QStringLiteral("MiB"), 100);
    return 0;
}
