#include "app/screenkit/AppVersion.h"
#include "app/shell/DesktopQuit.h"
#include "app/shell/DialogPrompts.h"
#include "app/widgets/Look.h"
#include "app/shell/Shell.h"
#include "app/screenkit/Zoom.h"
#include "ProgramScreens.h"
#include "classroom/ClassSeatLoader.h"
#include "history/HistoryStore.h"
#include "bank/BankConnection.h"
#include "bank/BankKey.h"
#include "settings/ProgramSettings.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace {

// Read by the built-in PNG decoder alone: an icon made from a file name first asks the picture
// plugins whether they know its format, which costs about a millisecond before the first window.
QIcon windowIcon()
{
    QImageReader reader(QStringLiteral(":/icons/quorvane-48.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppVersion::title());
    QApplication::setApplicationVersion(AppVersion::line().mid(8));
    // The window manager's icon for every window, and the desktop entry the windows belong to.
    QApplication::setWindowIcon(windowIcon());
    QApplication::setDesktopFileName(QStringLiteral(QUORVANE_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false); // the screens decide when the run ends
    Look::installFontSubstitutes();

    const ProgramSettings settings;
    BankConnection::setPasswordSource([settings](QString *error) { return settings.bankPassword(error); });

    int code = 0;
    {
        DialogPrompts prompts;
        Shell shell(prompts, settings.historyFile());
        registerProgramScreens(shell.screens(), settings.historyFile());
        Zoom zoom(shell.screens(), settings.file(), Zoom::defaultRememberedFile());
        QObject::connect(&shell.screens(), &ScreenRegistry::ended, &app, &QApplication::quit, Qt::QueuedConnection);
        DesktopQuit desktopQuit(shell.screens());
        shell.start();
        // A training room's seat sends each recorded attempt on to the class server; nothing waits.
        std::unique_ptr<ClassSeat> seat;
        if (HistoryStore *history = shell.history(); history && !settings.classServer().isEmpty()) {
            const auto tell = [&prompts](const QString &line) {
                prompts.tell(QApplication::activeWindow(), AppVersion::title(), line, UserPrompts::Icon::None);
            };
            QString error;
            seat = loadClassSeat(*history, settings.classServer(), tell, &error);
            if (seat) {
                shell.attempts().setRecordedObserver([seat = seat.get()] { seat->attemptRecorded(); });
                seat->start();
            } else {
                tell(error);
            }
        }
        code = app.exec();
    }
    // Every screen and its views are gone: the bank can leave its write-ahead log.
    BankConnection::closeShared();
    BankKey::forget(); // no derivation started ahead outlives the run
    return code;
}
