#include "HistoryModule.h"

#include "HistoryModuleEntry.h"

#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UnavailableScreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <future>

namespace {

// The module of one registration: loaded ahead on a thread, or at once when the window is asked
// for first. Never unloaded: the window's code must stay as long as the program runs.
class ModuleLoading
{
public:
    explicit ModuleLoading(QString path) : m_path(std::move(path)) {}

    void start()
    {
        if (m_ahead.valid())
            return;
        m_ahead = std::async(std::launch::async, [path = m_path] { QLibrary(path).load(); }).share();
    }

    MakeHistoryScreen maker(QString *error)
    {
        // Loading the same library twice at once is safe, but would do the work twice.
        if (m_ahead.valid())
            m_ahead.wait();
        QLibrary module(m_path);
        const auto make = reinterpret_cast<MakeHistoryScreen>(module.resolve(MakeHistoryScreenSymbol));
        if (!make)
            *error = module.errorString();
        return make;
    }

private:
    const QString m_path;
    std::shared_future<void> m_ahead;
};

} // namespace

QString HistoryModule::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modules/quorvane-history"));
}

void HistoryModule::registerScreen(ScreenRegistry &screens, const QString &historyFile, const QString &modulePath)
{
    const auto loading = std::make_shared<ModuleLoading>(modulePath);
    screens.add(ScreenNames::History, [loading, historyFile](ScreenContext &context) -> std::unique_ptr<Screen> {
        QString error;
        if (const MakeHistoryScreen make = loading->maker(&error))
            return std::unique_ptr<Screen>(make(context, historyFile));
        return std::make_unique<UnavailableScreen>(
            ScreenNames::History, context,
            QCoreApplication::translate("HistoryModule",
                                        "The history cannot be shown: the program's history part could not be loaded (%1).")
                .arg(error));
    });
    screens.addPreparation(ScreenNames::History, [loading] { loading->start(); });
}
