// Draws each screen, in the states worth seeing, into one PNG each:
//   quorvane-gallery OUTPUT_FOLDER [BANK_FOLDER]
// Without a bank folder the screens show a generated fixture bank.
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "Gallery.h"
#include "ProgramScreens.h"

#include "app/Look.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    // The offscreen platform is used unless the caller has chosen one, so drawing needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Look::installFontSubstitutes();
    const QStringList args = app.arguments();
    // The arguments include the program name, so two or three entries mean one or two folders.
    if (args.size() < 2 || args.size() > 3) {
        QTextStream(stderr) << "usage: quorvane-gallery OUTPUT_FOLDER [BANK_FOLDER]" << Qt::endl;
        return 2;
    }
    const QString output = QDir(args.at(1)).absolutePath();
    if (!QDir().mkpath(output)) {
        QTextStream(stderr) << "cannot make " << output << Qt::endl;
        return 1;
    }

    std::unique_ptr<FixtureBank> fixture;
    // A given bank folder becomes the working folder; without one, a fixture bank is generated and
    // its folder is used.
    if (args.size() == 3) {
        QDir::setCurrent(args.at(2));
    } else {
        // The password is set only when none is given, and before the fixture bank is built.
        if (qEnvironmentVariableIsEmpty("QUORVANE_BANK_PASSWORD"))
            qputenv("QUORVANE_BANK_PASSWORD", "gallery-fixture");
        // The fixture is held until main returns, so its folder lasts through every drawing step.
        fixture = std::make_unique<FixtureBank>(58, QVector<int>{3, 7});
        if (!fixture->isValid()) {
            QTextStream(stderr) << fixture->error() << Qt::endl;
            return 1;
        }
        QDir::setCurrent(fixture->folder());
    }

    ScriptedPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    Gallery gallery(shell, output);
    drawShellScreens(gallery);
    drawExamScreens(gallery);
    drawResultsScreens(gallery);
    drawStudyScreens(gallery);
    drawInfoScreens(gallery);
    // Exits with 1 when any drawing step marked the gallery as failed.
    return gallery.failed() ? 1 : 0;
}
