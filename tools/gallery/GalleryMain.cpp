// Draws each screen, in the states worth seeing, into one PNG each, at 100 % and 150 % zoom:
//   quorvane-gallery [--zoom PERCENT] OUTPUT_FOLDER [BANK_FOLDER]
// Without a bank folder the screens show a generated fixture bank, a fresh one for each zoom.
// Pictures drawn at another zoom than 100 % have @PERCENT after the screen and state.
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "Gallery.h"
#include "ProgramScreens.h"
#include "historyview/HistoryScreens.h"

#include "app/widgets/Look.h"
#include "app/screenkit/Zoom.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <memory>

namespace {

// One pass over every screen, in a program of its own, at one zoom.
bool drawAll(const QString &output, const QString &bankFolder, int percent)
{
    std::unique_ptr<FixtureBank> fixture;
    if (!bankFolder.isEmpty()) {
        QDir::setCurrent(bankFolder);
    } else {
        fixture = std::make_unique<FixtureBank>(58, QVector<int>{3, 7});
        if (!fixture->isValid()) {
            QTextStream(stderr) << fixture->error() << Qt::endl;
            return false;
        }
        QDir::setCurrent(fixture->folder());
    }

    ScriptedPrompts prompts;
    Shell shell(prompts);
    // The history window linked in: the gallery looks into it.
    registerProgramScreens(shell.screens(), QString(), registerHistoryScreens);
    Zoom zoom(shell.screens(), QString(), QString());
    zoom.setPercent(percent);
    Gallery gallery(shell, output, percent);
    drawShellScreens(gallery);
    // The exams are taken in this name, so their score sheets carry it.
    shell.values().CandidateName = QStringLiteral("Ann Candidate");
    drawExamScreens(gallery);
    drawResultsScreens(gallery);
    drawStudyScreens(gallery);
    drawInfoScreens(gallery);
    drawHistoryScreens(gallery, fixture != nullptr);
    return !gallery.failed();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Look::installFontSubstitutes();
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("OUTPUT_FOLDER"), QStringLiteral("where the pictures go"));
    parser.addPositionalArgument(QStringLiteral("BANK_FOLDER"), QStringLiteral("a bank to show instead of a fixture"));
    const QCommandLineOption zoomOption(QStringLiteral("zoom"), QStringLiteral("draw at this zoom only"),
                                        QStringLiteral("PERCENT"));
    parser.addOption(zoomOption);
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args.size() > 2) {
        QTextStream(stderr) << "usage: quorvane-gallery [--zoom PERCENT] OUTPUT_FOLDER [BANK_FOLDER]" << Qt::endl;
        return 2;
    }
    const QString output = QDir(args.at(0)).absolutePath();
    if (!QDir().mkpath(output)) {
        QTextStream(stderr) << "cannot make " << output << Qt::endl;
        return 1;
    }
    const QString bankFolder = args.size() == 2 ? QDir(args.at(1)).absolutePath() : QString();
    if (bankFolder.isEmpty() && qEnvironmentVariableIsEmpty("QUORVANE_BANK_PASSWORD"))
        qputenv("QUORVANE_BANK_PASSWORD", "gallery-fixture");

    const QList<int> zooms = parser.isSet(zoomOption) ? QList<int>{Zoom::sanitized(parser.value(zoomOption))}
                                                      : QList<int>{100, 150};
    bool drawn = true;
    for (int percent : zooms)
        drawn = drawAll(output, bankFolder, percent) && drawn;
    return drawn ? 0 : 1;
}
