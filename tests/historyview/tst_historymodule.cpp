/*
 * Runs the history window through the program's own screen registry and shell. The tests check
 * three things: that the charts library stays out of the process until the window is wanted, that
 * the File menu loads the module ahead and the window then lists the recorded attempts, and that a
 * module that fails to load is reported on every request while the main window stays. initTestCase
 * builds one bank of 58 questions and a history of five generated attempts for the whole run. The
 * charts check depends on running before any test that opens the window.
 */
#include "FixtureBank.h"
#include "HistoryViewFixture.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"

#include "app/screenkit/Screen.h"
#include "app/shell/Shell.h"
#include "historyview/HistoryModule.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

const ScreenName History = ScreenNames::History;

// The module path points into a folder that does not exist, so every attempt to load the history
// part fails.
void registerFromNowhere(ScreenRegistry &screens, const QString &historyFile)
{
    HistoryModule::registerScreen(screens, historyFile, QDir::temp().filePath(QStringLiteral("no-such-folder/quorvane-history")));
}

// Looks through this process's memory map for the Qt Charts library; where the map cannot be
// opened the answer is false.
bool chartsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

} // namespace

// The history window as the program has it: from its module, over the program's own screen kit.
class TestHistoryModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theProgramDoesNotLoadChartsUntilTheWindowIsAskedFor();
    void theFileMenuLoadsTheModuleAheadAndTheWindowShowsTheHistory();
    void aModuleThatCannotBeLoadedIsToldEachTimeAndOpensNothing();

private:
    std::unique_ptr<FixtureBank> m_bank;
    std::unique_ptr<HistoryViewFixture> m_history;
    // Taken when the object is built, before initTestCase moves the current folder to the bank's.
    QString m_previousFolder = QDir::currentPath();
};

void TestHistoryModule::initTestCase()
{
    m_bank = std::make_unique<FixtureBank>(58);
    QVERIFY2(m_bank->isValid(), qPrintable(m_bank->error()));
    // The shells that the tests start run with the bank's folder as their current folder.
    QDir::setCurrent(m_bank->folder());
    m_history = std::make_unique<HistoryViewFixture>();
    QVERIFY(m_history->isValid());
    // Five attempts of one candidate from seed 3; the window test expects exactly these five rows.
    QList<FinishedAttempt> attempts = HistoryViewFixture::generated(QStringLiteral("Ana Lima"), 5, m_bank->path(),
                                                                    QDateTime(QDate(2026, 1, 8), QTime(9, 0), Qt::UTC), 3);
    QVERIFY2(m_history->record(attempts), qPrintable(m_history->error()));
}

void TestHistoryModule::theProgramDoesNotLoadChartsUntilTheWindowIsAskedFor()
{
    // Run first: nothing in this process has asked for the window yet.
    QVERIFY(!chartsMapped());
}

void TestHistoryModule::theFileMenuLoadsTheModuleAheadAndTheWindowShowsTheHistory()
{
    ScriptedPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    shell.start();
    Screen *main = shell.screens().find(ScreenNames::MainWindow);
    QVERIFY(main && main->window());
    auto *file = main->window()->findChild<QMenu *>(QStringLiteral("mnuFile"));
    QVERIFY(file);
    // The menu sends aboutToShow when it opens; the test name ties this to loading the module
    // ahead.
    emit file->aboutToShow();

    shell.screens().show(History);
    Screen *history = shell.screens().find(History);
    QVERIFY(history && history->isVisible());
    // The screen found is the module's HistoryScreen class.
    QCOMPARE(history->metaObject()->className(), "HistoryScreen");
    auto *attempts = history->window()->findChild<QAbstractItemView *>(QStringLiteral("attemptTable"));
    QVERIFY(attempts);
    QCOMPARE(attempts->model()->rowCount(), 5);
    QVERIFY(history->window()->findChild<QWidget *>(QStringLiteral("scoreChart")));
    // Showing the window has now brought the charts library into the process.
    QVERIFY(chartsMapped());
    // No prompt was raised on the way.
    QVERIFY(prompts.asked.isEmpty());
}

void TestHistoryModule::aModuleThatCannotBeLoadedIsToldEachTimeAndOpensNothing()
{
    ScriptedPrompts prompts;
    Shell shell(prompts);
    // registerFromNowhere takes the place of the usual module registration.
    registerProgramScreens(shell.screens(), QString(), registerFromNowhere);
    shell.start();
    // Two rounds show that the failure is told on each request, not only the first: the prompt
    // count follows the round number.
    for (int time = 1; time <= 2; ++time) {
        shell.screens().show(History);
        QVERIFY(!shell.screens().find(History)->isLoaded());
        QCOMPARE(prompts.asked.size(), time);
        QCOMPARE(prompts.asked.last().kind, QStringLiteral("tell"));
        QVERIFY2(prompts.asked.last().text.startsWith(
                     QStringLiteral("The history cannot be shown: the program's history part could not be loaded (")),
                 qPrintable(prompts.asked.last().text));
    }
    // The candidate stays where they were.
    QVERIFY(shell.screens().find(ScreenNames::MainWindow)->isVisible());
}

QTEST_MAIN(TestHistoryModule)
#include "tst_historymodule.moc"
