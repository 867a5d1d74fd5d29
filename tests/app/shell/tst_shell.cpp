/*
 * Tests the shell and its screen registry: the main window's menus, the exit question, the
 * lifecycle hooks, how window activation events lead to activate(), when closing or hiding screens
 * ends the run, each screen's registered name, and how misused names stop the program. Small
 * ProbeScreens that count their hooks are registered into a bare Shell built on scripted prompts,
 * so registry rules are checked apart from the program's own screens; other tests use ShellFixture
 * with the whole program. Misuse cases end the process, so each runs in a child process of this
 * same test binary, chosen by an environment variable that carries the row name.
 */
#include "ShellFixture.h"

#include "app/shell/MainScreen.h"
#include "app/screenkit/Screen.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

// A screen that counts its lifecycle hooks.
class ProbeScreen final : public Screen
{
public:
    using Screen::Screen;
    // Each counter rises by one per call of its hook; the tests compare them to see which hooks
    // show, hide and unload run.
    int initialized = 0;
    int loaded = 0;
    int activated = 0;
    int ownValue = 0; // belongs to the screen, not its window

protected:
    // The window is a bare widget, enough for the registry to show, hide, close and activate.
    QWidget *buildWindow() override { return new QWidget; }
    void initialize() override { ++initialized; }
    void load() override { ++loaded; }
    void activate() override { ++activated; }
};

// The probes borrow names of the program's screens: the registry takes no others. Their shell
// registers nothing else.
constexpr ScreenName A = ScreenNames::HelpNavigation;
constexpr ScreenName B = ScreenNames::HelpCertification;
// Hidden is used for a screen that is hidden while the others close.
constexpr ScreenName Hidden = ScreenNames::HelpReadMe;

struct ProbeShell
{
    // prompts is declared before shell, so it is constructed first and already exists when shell
    // is built from it.
    ScriptedPrompts prompts;
    Shell shell{prompts};

    // Registers a factory that makes a ProbeScreen under the same name and shows it at once, so
    // each hook has run once; the static_cast holds because this factory makes only ProbeScreens.
    ProbeScreen *add(ScreenName name)
    {
        shell.screens().add(name, [name](ScreenContext &c) { return std::make_unique<ProbeScreen>(name, c); });
        shell.screens().show(name);
        return static_cast<ProbeScreen *>(shell.screens().find(name));
    }
    ScreenRegistry &screens() { return shell.screens(); }
};

// How the program is misused in a child run of this test, by the name of its row.
const char *const MisuseVariable = "QUORVANE_SCREEN_MISUSE";

} // namespace

class TestShell final : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowMenus();
    void exitQuestion_data();
    void exitQuestion();
    void lifecycleHooks();
    void activateOnlyFromInsideTheProgram();
    void closeBoxUnloadsAndLastVisibleEndsTheRun();
    void programHidingTheLastScreenEndsTheRun();
    void lateActivationFromTheWindowManagerRunsNoActivate();
    void menusSetTheSelector();
    void screenNames_data();
    void screenNames();
    void namesTheRegistryRefuses();
    void misusedNameEndsTheRun_data();
    void misusedNameEndsTheRun();
    void misuseInAChildRun();
    void missingControlFailsTheTest();
    void cleanupTestCase();

private:
    // Created by the first screenNames row and kept across the rows, so every screen is shown
    // within one program; cleanupTestCase releases it.
    std::unique_ptr<ShellFixture> m_everyScreen; // one program in which each row shows its screen
};

void TestShell::mainWindowMenus()
{
    ShellFixture f;
    f.shell().start();
    auto *window = qobject_cast<QMainWindow *>(f.window(ScreenNames::MainWindow));
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorvane"));
    QVERIFY(window->windowState() & Qt::WindowMaximized);

    // Each entry is objectName:title, with & marking the access key, in the order the menu bar and
    // its menus hold them.
    const QList<QPair<QString, QStringList>> expected = {
        {"mnuFile:&File", {"menuFileSubExam1:&View Exam #1", "menuFileSubExam2:V&iew Exam #2",
                           "menuFileSubExam3:Vi&ew Exam #3", "mnuFileSubHistory:&History", "mnuFileSubExit:&Exit"}},
        {"mnuExam:&Exam", {"mnuExamsub1:ORVEX &Exam #1", "mnuExamsub2:ORVEX E&xam #2", "mnuExamsub3:ORVEX Ex&am #3"}},
        {"mnuHelp:&Help", {"mnuHelpsubNavigate:&Navigation", "mnuHelpSubCer:&Certification",
                           "mnuhelpsubmnureadme:&Read Me", "mnuhelpsubmnuorder:&Ordering",
                           "mnuHelpsubCertification:&About "}},
    };
    const QList<QAction *> menus = window->menuBar()->actions();
    QCOMPARE(menus.size(), expected.size());
    for (int m = 0; m < menus.size(); ++m) {
        QMenu *menu = menus[m]->menu();
        QCOMPARE(menu->objectName() + u':' + menu->title(), expected[m].first);
        QStringList items;
        for (QAction *item : menu->actions()) {
            // Every item must be enabled, visible and without a keyboard shortcut.
            QVERIFY(item->isEnabled() && item->isVisible() && item->shortcut().isEmpty());
            items << item->objectName() + u':' + item->text();
        }
        QCOMPARE(items, expected[m].second);
    }
}

void TestShell::exitQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps everything") << false;
    QTest::newRow("Yes ends the run") << true;
}

void TestShell::exitQuestion()
{
    QFETCH(bool, yes);
    ShellFixture f;
    f.shell().start();
    // A non-default selector shows that answering the question leaves it alone.
    f.values().ExamSelector = 2;
    QSignalSpy ended(&f.screens(), &ScreenRegistry::ended);
    f.prompts().yesNoAnswers = {yes};
    f.window(ScreenNames::MainWindow)->findChild<QAction *>(QStringLiteral("mnuFileSubExit"))->trigger();

    QCOMPARE(f.prompts().asked.size(), 1);
    const ScriptedPrompts::Asked &asked = f.prompts().asked.first();
    QCOMPARE(asked.kind, QStringLiteral("yesno"));
    QCOMPARE(asked.title, QStringLiteral("Quorvane"));
    QCOMPARE(asked.text, QStringLiteral("Do you really want to Quit?"));
    QCOMPARE(asked.icon, UserPrompts::Icon::Warning);
    // Yes emits ended once and hides the main window; No emits nothing and keeps the window.
    QCOMPARE(ended.size(), yes ? 1 : 0);
    QCOMPARE(f.isVisible(ScreenNames::MainWindow), !yes);
    QCOMPARE(f.values().ExamSelector, 2);
}

void TestShell::lifecycleHooks()
{
    ProbeShell f;
    ProbeScreen *probe = f.add(A);
    QCOMPARE(probe->initialized, 1);
    QCOMPARE(probe->loaded, 1);
    QCOMPARE(probe->activated, 1);
    // ownValue lives in the screen object, so it surviving unload shows the same object is reused.
    probe->ownValue = 7;

    f.screens().hide(probe->name());
    QVERIFY(probe->isLoaded() && !probe->isVisible());
    f.screens().show(probe->name());
    // Showing a hidden screen runs activate again but not load.
    QCOMPARE(probe->loaded, 1); // showing a hidden screen loads nothing again
    QCOMPARE(probe->activated, 2);

    f.screens().unload(probe->name());
    QVERIFY(!probe->isLoaded());
    f.screens().show(probe->name());
    // After unload, show runs load again but not initialize.
    QCOMPARE(probe->initialized, 1);
    QCOMPARE(probe->loaded, 2);
    QCOMPARE(probe->ownValue, 7);
    QCOMPARE(f.screens().find(probe->name()), probe); // one instance for the run
}

void TestShell::activateOnlyFromInsideTheProgram()
{
    ProbeShell f;
    ProbeScreen *a = f.add(A);
    ProbeScreen *b = f.add(B);
    QCOMPARE(a->activated, 1);
    QCOMPARE(b->activated, 1);

    // The candidate clicks A while B is the program's active window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(b->window(), &activate); // the window manager has shown B
    QApplication::sendEvent(a->window(), &activate);
    QCOMPARE(a->activated, 2);
    // Another program had the focus, and A gets it back.
    QApplication::sendEvent(a->window(), &activate);
    // A is already the active screen, so the window regaining focus runs no further activate.
    QCOMPARE(a->activated, 2);
    // Show on the screen that is already active activates nothing new.
    f.screens().show(A);
    QCOMPARE(a->activated, 2);
}

void TestShell::closeBoxUnloadsAndLastVisibleEndsTheRun()
{
    ProbeShell f;
    QSignalSpy ended(&f.screens(), &ScreenRegistry::ended);
    ProbeScreen *a = f.add(A);
    ProbeScreen *b = f.add(B);
    ProbeScreen *hidden = f.add(Hidden);
    f.screens().hide(hidden->name());

    QVERIFY(a->window()->close()); // the registry takes the window away, and says that it went
    QVERIFY(!a->isLoaded());
    QCOMPARE(ended.size(), 0);
    b->window()->close();
    // The hidden screen is not counted as on show, so closing B, the last visible one, ends the
    // run.
    QCOMPARE(ended.size(), 1); // a hidden screen does not keep the run alive
    // Ending the run leaves the hidden screen loaded.
    QVERIFY(hidden->isLoaded());
}

void TestShell::programHidingTheLastScreenEndsTheRun()
{
    ShellFixture f(3);
    QSignalSpy ended(&f.screens(), &ScreenRegistry::ended);
    f.shell().start();
    // This shows the splash, so closing the main window below still leaves one screen on show.
    f.window(ScreenNames::MainWindow)->findChild<QAction *>(QStringLiteral("mnuExamsub1"))->trigger();
    f.window(ScreenNames::MainWindow)->close();
    // Events are processed before each count of ended, so anything the registry queued has run
    // first.
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), 0); // the splash is still on the screen

    // A handler may hide its screen before it shows the next: the run goes on.
    f.screens().hide(ScreenNames::Splash);
    f.screens().show(ScreenNames::Splash);
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), 0);

    // A key closes the splash, the last screen on show: the run ends with the handler.
    QTest::keyClick(f.window(ScreenNames::Splash), Qt::Key_Q);
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), 1);
}

void TestShell::lateActivationFromTheWindowManagerRunsNoActivate()
{
    ProbeShell f;
    ProbeScreen *a = f.add(A);
    ProbeScreen *b = f.add(B);
    QCOMPARE(b->activated, 1);

    // The window manager reports A active on its way to B, then B: one Show, one Activate.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(a->window(), &activate);
    // A's repeated activation while B is pending is ignored, so neither screen runs activate
    // beyond its first show.
    QApplication::sendEvent(a->window(), &activate);
    QApplication::sendEvent(b->window(), &activate);
    QCOMPARE(a->activated, 1);
    QCOMPARE(b->activated, 1);
    QCOMPARE(f.screens().activeScreen(), b);
    // From then on the candidate bringing A forward activates it.
    QApplication::sendEvent(a->window(), &activate);
    QCOMPARE(a->activated, 2);
    // A screen hidden before the window manager caught up awaits nothing any more.
    f.screens().show(B);
    f.screens().hide(B);
    QApplication::sendEvent(a->window(), &activate);
    QCOMPARE(a->activated, 3);
}

void TestShell::menusSetTheSelector()
{
    ShellFixture f;
    f.shell().start();
    QWidget *main = f.window(ScreenNames::MainWindow);
    main->findChild<QAction *>(QStringLiteral("menuFileSubExam2"))->trigger();
    // View Exam #2 sets selector 22, shows the study review and hides the main window.
    QCOMPARE(f.values().ExamSelector, 22);
    QVERIFY(f.isVisible(ScreenNames::StudyReview2));
    QVERIFY(!f.isVisible(ScreenNames::MainWindow));

    f.prompts().textAnswers = {QStringLiteral("Ada")};
    // The hidden main window's actions still work when triggered, and the exam menu sets selector
    // 3 and asks for the name.
    main->findChild<QAction *>(QStringLiteral("mnuExamsub3"))->trigger();
    QCOMPARE(f.values().ExamSelector, 3);
    QCOMPARE(f.values().CandidateName, QStringLiteral("Ada"));
}

void TestShell::screenNames_data()
{
    QTest::addColumn<ScreenName>("name");
    QTest::addColumn<QString>("text");
    const QList<QPair<ScreenName, const char *>> names = {
        {ScreenNames::MainWindow, "Form1"},         {ScreenNames::Splash, "frmSplash"},
        {ScreenNames::Instructions, "Dialog"},      {ScreenNames::ExamScreen1, "Form211"},
        {ScreenNames::ExamScreen2, "Form212"},      {ScreenNames::ExamScreen3, "Form213"},
        {ScreenNames::AnswerView1, "Form5"},        {ScreenNames::AnswerView2, "Form6"},
        {ScreenNames::AnswerView3, "Form7"},        {ScreenNames::AnswerViewExhibit, "Form2"},
        {ScreenNames::QuestionExhibit, "Form2C"},   {ScreenNames::ScoreSheet, "Form3"},
        {ScreenNames::MissedReview1, "Form41"},     {ScreenNames::MissedReview2, "Form42"},
        {ScreenNames::MissedReview3, "Form43"},     {ScreenNames::StudyReview1, "Form11"},
        {ScreenNames::StudyReview2, "Form12"},      {ScreenNames::StudyReview3, "Form13"},
        {ScreenNames::HelpNavigation, "Form31"},    {ScreenNames::HelpCertification, "Form32"},
        {ScreenNames::HelpReadMe, "Form33"},        {ScreenNames::HelpOrdering, "Form34"},
        {ScreenNames::About, "frmAbout"},
    };
    // Each row's tag is the screen's name text, so a failure names the screen.
    for (const auto &[name, text] : names)
        QTest::newRow(text) << name << QString::fromLatin1(text);
}

// Each screen is registered once, under its name, and its window carries that name.
void TestShell::screenNames()
{
    QFETCH(ScreenName, name);
    QFETCH(QString, text);
    QCOMPARE(name.text(), text);
    // Each name must appear exactly once in ScreenNames::All.
    QCOMPARE(std::count(ScreenNames::All.begin(), ScreenNames::All.end(), name), 1);

    // One fixture serves every row, so the screens are shown one after another in the same
    // program.
    if (!m_everyScreen)
        m_everyScreen = std::make_unique<ShellFixture>(2);
    ShellFixture &f = *m_everyScreen;
    QVERIFY2(f.isValid(), qPrintable(f.bank().error()));
    QCOMPARE(f.screens().lookupProblem(name), QString());
    f.screens().show(name);
    Screen *screen = f.screens().find(name);
    QVERIFY(screen);
    QCOMPARE(screen->name(), name);
    QCOMPARE(screen->objectName(), text);
    // A screen may not be loaded once show returns, so its window's name is checked only when it
    // is.
    if (screen->isLoaded())
        QCOMPARE(screen->window()->objectName(), text);
}

void TestShell::namesTheRegistryRefuses()
{
    ProbeShell f;
    f.add(A);
    // registrationProblem reports the message without registering anything; for an unused name it
    // returns an empty string, and lookupProblem does the reverse.
    QCOMPARE(f.screens().registrationProblem(A), QStringLiteral("The screen %1 is registered twice.").arg(A.text()));
    QCOMPARE(f.screens().registrationProblem(B), QString());
    QCOMPARE(f.screens().lookupProblem(A), QString());
    QCOMPARE(f.screens().lookupProblem(B), QStringLiteral("No screen is registered as %1.").arg(B.text()));
}

void TestShell::misusedNameEndsTheRun_data()
{
    QTest::addColumn<QString>("message");
    const QString unregistered = QStringLiteral("No screen is registered as %1.").arg(B.text());
    QTest::newRow("registered twice") << QStringLiteral("The screen %1 is registered twice.").arg(A.text());
    QTest::newRow("shown unregistered") << unregistered;
    QTest::newRow("hidden unregistered") << unregistered;
    QTest::newRow("found unregistered") << unregistered;
    // Each row tag is read by the child run to pick its misuse, so the tags must match the strings
    // in misuseInAChildRun.
    QTest::newRow("made under another name")
        << QStringLiteral("The screen registered as %1 calls itself %2.").arg(A.text(), B.text());
}

// A misused name ends the run with its reason in every build, not only where assertions are on.
void TestShell::misusedNameEndsTheRun()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The row's tag is handed to the child through the environment, and the child runs only
    // misuseInAChildRun.
    environment.insert(QString::fromLatin1(MisuseVariable), QString::fromLatin1(QTest::currentDataTag()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // -nocrashhandler turns off QTest's crash handler in the child, so an abort just ends it with
    // its own message in the merged output.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-nocrashhandler"), QStringLiteral("misuseInAChildRun")});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray output = child.readAll();
    // Either a crash or a nonzero exit code counts as the run ending; the output is shown if
    // neither happened.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, output.constData());
    QFETCH(QString, message);
    QVERIFY2(output.contains(message.toUtf8()), output.constData());
    // The child prints "still running" only after the misuse, so finding it means the misuse did
    // not stop the run.
    QVERIFY2(!output.contains("still running"), output.constData());
}

void TestShell::misuseInAChildRun()
{
    const QByteArray misuse = qgetenv(MisuseVariable);
    // In an ordinary run the variable is unset and the test skips itself.
    if (misuse.isEmpty())
        QSKIP("runs as a part of misusedNameEndsTheRun");
    ProbeShell f;
    // The factory builds a screen named B for the registered name A, so the mismatch shows up when
    // A is first shown.
    if (misuse == "made under another name") {
        f.screens().add(A, [](ScreenContext &c) { return std::make_unique<ProbeScreen>(B, c); });
        f.screens().show(A);
    } else {
        f.add(A);
        if (misuse == "registered twice")
            f.screens().add(A, [](ScreenContext &c) { return std::make_unique<ProbeScreen>(A, c); });
        else if (misuse == "shown unregistered")
            f.screens().show(B);
        else if (misuse == "hidden unregistered")
            f.screens().hide(B);
        else if (misuse == "found unregistered")
            f.screens().find(B);
    }
    // This line is reached only if the misuse above did not end the process.
    qInfo("still running");
}

void TestShell::missingControlFailsTheTest()
{
    ShellFixture f(2);
    f.shell().start();
    // An empty data tag applies to every row, and Continue lets the test go on after the expected
    // failure so the checks below still run.
    QEXPECT_FAIL("", "the main window has no such button", Continue);
    QPushButton *missing = f.control<QPushButton>(ScreenNames::MainWindow, QStringLiteral("cmdNowhere"));
    // The test goes on with a stand-in that is on no screen.
    QVERIFY(missing);
    // The returned button is on no visible window, and clicking it must leave the main window on
    // show.
    QVERIFY(!missing->window()->isVisible());
    missing->click();
    QVERIFY(f.isVisible(ScreenNames::MainWindow));
}

void TestShell::cleanupTestCase()
{
    // The shared fixture is released here, while the test object and the application still exist.
    m_everyScreen.reset();
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
