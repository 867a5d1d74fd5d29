#include "ShellFixture.h"

#include "app/MainScreen.h"
#include "app/Screen.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A screen that counts its lifecycle hooks.
class ProbeScreen final : public Screen
{
public:
    using Screen::Screen;
    int initialized = 0;
    int loaded = 0;
    int activated = 0;
    int ownValue = 0; // belongs to the screen, not its window

protected:
    QWidget *buildWindow() override { return new QWidget; }
    void initialize() override { ++initialized; }
    void load() override { ++loaded; }
    void activate() override { ++activated; }
};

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

private:
    ProbeScreen *addProbe(ShellFixture &f, const QString &name);
};

ProbeScreen *TestShell::addProbe(ShellFixture &f, const QString &name)
{
    f.screens().add(name, [name](ScreenContext &c) { return std::make_unique<ProbeScreen>(name, c); });
    f.screens().show(name);
    return static_cast<ProbeScreen *>(f.screens().find(name));
}

void TestShell::mainWindowMenus()
{
    ShellFixture f;
    f.shell().start();
    auto *window = qobject_cast<QMainWindow *>(f.window(QStringLiteral("Form1")));
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorvane"));
    QVERIFY(window->windowState() & Qt::WindowMaximized);

    const QList<QPair<QString, QStringList>> expected = {
        {"mnuFile:&File", {"menuFileSubExam1:&View Exam #1", "menuFileSubExam2:V&iew Exam #2",
                           "menuFileSubExam3:Vi&ew Exam #3", "mnuFileSubExit:&Exit"}},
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
    f.values().ExamSelector = 2;
    QSignalSpy ended(&f.screens(), &ScreenRegistry::ended);
    f.prompts().yesNoAnswers = {yes};
    f.window(QStringLiteral("Form1"))->findChild<QAction *>(QStringLiteral("mnuFileSubExit"))->trigger();

    QCOMPARE(f.prompts().asked.size(), 1);
    const ScriptedPrompts::Asked &asked = f.prompts().asked.first();
    QCOMPARE(asked.kind, QStringLiteral("yesno"));
    QCOMPARE(asked.title, QStringLiteral("Quorvane"));
    QCOMPARE(asked.text, QStringLiteral("Do you really want to Quit?"));
    QCOMPARE(asked.icon, UserPrompts::Icon::Warning);
    QCOMPARE(ended.size(), yes ? 1 : 0);
    QCOMPARE(f.isVisible(QStringLiteral("Form1")), !yes);
    QCOMPARE(f.values().ExamSelector, 2);
}

void TestShell::lifecycleHooks()
{
    ShellFixture f;
    ProbeScreen *probe = addProbe(f, QStringLiteral("Probe"));
    QCOMPARE(probe->initialized, 1);
    QCOMPARE(probe->loaded, 1);
    QCOMPARE(probe->activated, 1);
    probe->ownValue = 7;

    f.screens().hide(probe->name());
    QVERIFY(probe->isLoaded() && !probe->isVisible());
    f.screens().show(probe->name());
    QCOMPARE(probe->loaded, 1); // showing a hidden screen loads nothing again
    QCOMPARE(probe->activated, 2);

    f.screens().unload(probe->name());
    QVERIFY(!probe->isLoaded());
    f.screens().show(probe->name());
    QCOMPARE(probe->initialized, 1);
    QCOMPARE(probe->loaded, 2);
    QCOMPARE(probe->ownValue, 7);
    QCOMPARE(f.screens().find(probe->name()), probe); // one instance for the run
}

void TestShell::activateOnlyFromInsideTheProgram()
{
    ShellFixture f;
    ProbeScreen *a = addProbe(f, QStringLiteral("A"));
    ProbeScreen *b = addProbe(f, QStringLiteral("B"));
    QCOMPARE(a->activated, 1);
    QCOMPARE(b->activated, 1);

    // The candidate clicks A while B is the program's active window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(b->window(), &activate); // the window manager has shown B
    QApplication::sendEvent(a->window(), &activate);
    QCOMPARE(a->activated, 2);
    // Another program had the focus, and A gets it back.
    QApplication::sendEvent(a->window(), &activate);
    QCOMPARE(a->activated, 2);
    // Show on the screen that is already active activates nothing new.
    f.screens().show(QStringLiteral("A"));
    QCOMPARE(a->activated, 2);
}

void TestShell::closeBoxUnloadsAndLastVisibleEndsTheRun()
{
    ShellFixture f;
    QSignalSpy ended(&f.screens(), &ScreenRegistry::ended);
    ProbeScreen *a = addProbe(f, QStringLiteral("A"));
    ProbeScreen *b = addProbe(f, QStringLiteral("B"));
    ProbeScreen *hidden = addProbe(f, QStringLiteral("Hidden"));
    f.screens().hide(hidden->name());

    QVERIFY(a->window()->close()); // the registry takes the window away, and says that it went
    QVERIFY(!a->isLoaded());
    QCOMPARE(ended.size(), 0);
    b->window()->close();
    QCOMPARE(ended.size(), 1); // a hidden screen does not keep the run alive
    QVERIFY(hidden->isLoaded());
}

void TestShell::programHidingTheLastScreenEndsTheRun()
{
    ShellFixture f(3);
    QSignalSpy ended(&f.screens(), &ScreenRegistry::ended);
    f.shell().start();
    f.window(QStringLiteral("Form1"))->findChild<QAction *>(QStringLiteral("mnuExamsub1"))->trigger();
    f.window(QStringLiteral("Form1"))->close();
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), 0); // the splash is still on the screen

    // A handler may hide its screen before it shows the next: the run goes on.
    f.screens().hide(QStringLiteral("frmSplash"));
    f.screens().show(QStringLiteral("frmSplash"));
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), 0);

    // A key closes the splash, the last screen on show: the run ends with the handler.
    QTest::keyClick(f.window(QStringLiteral("frmSplash")), Qt::Key_Q);
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), 1);
}

void TestShell::lateActivationFromTheWindowManagerRunsNoActivate()
{
    ShellFixture f;
    ProbeScreen *a = addProbe(f, QStringLiteral("A"));
    ProbeScreen *b = addProbe(f, QStringLiteral("B"));
    QCOMPARE(b->activated, 1);

    // The window manager reports A active on its way to B, then B: one Show, one Activate.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(a->window(), &activate);
    QApplication::sendEvent(a->window(), &activate);
    QApplication::sendEvent(b->window(), &activate);
    QCOMPARE(a->activated, 1);
    QCOMPARE(b->activated, 1);
    QCOMPARE(f.screens().activeScreen(), b);
    // From then on the candidate bringing A forward activates it.
    QApplication::sendEvent(a->window(), &activate);
    QCOMPARE(a->activated, 2);
    // A screen hidden before the window manager caught up awaits nothing any more.
    f.screens().show(QStringLiteral("B"));
    f.screens().hide(QStringLiteral("B"));
    QApplication::sendEvent(a->window(), &activate);
    QCOMPARE(a->activated, 3);
}

void TestShell::menusSetTheSelector()
{
    ShellFixture f;
    f.shell().start();
    QWidget *main = f.window(QStringLiteral("Form1"));
    main->findChild<QAction *>(QStringLiteral("menuFileSubExam2"))->trigger();
    QCOMPARE(f.values().ExamSelector, 22);
    QVERIFY(f.isVisible(QStringLiteral("Form12")));
    QVERIFY(!f.isVisible(QStringLiteral("Form1")));

    f.prompts().textAnswers = {QStringLiteral("Ada")};
    main->findChild<QAction *>(QStringLiteral("mnuExamsub3"))->trigger();
    QCOMPARE(f.values().ExamSelector, 3);
    QCOMPARE(f.values().CandidateName, QStringLiteral("Ada"));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
