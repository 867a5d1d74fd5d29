#include "ScreenTour.h"
#include "ShellFixture.h"

#include "app/widgets/ClickableLabel.h"
#include "app/screenkit/ScreenClock.h"
#include "exam/ExamScreen.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QtTest>

namespace {

// Roles a screen reader reads out as the thing itself: nameless, they say nothing useful.
bool isInformative(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::StaticText:
    case QAccessible::Link:
    case QAccessible::Graphic:
    case QAccessible::Clock:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

struct Nameless {
    QString path;
    QString role;
};

// Every control that takes the focus or tells something, below `node`, that has no name.
void findNameless(QAccessibleInterface *node, const QString &path, QList<Nameless> *nameless)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        if (role == QAccessible::ScrollBar)
            continue; // the toolkit's own, named by its position
        QObject *object = child->object();
        const QString here = path + u'/' + (object && !object->objectName().isEmpty() ? object->objectName()
                                                                                       : QString::number(i));
        const bool emptyLabel = role == QAccessible::StaticText && child->text(QAccessible::Value).isEmpty()
                                && child->text(QAccessible::Name).isEmpty();
        const bool needsName = (child->state().focusable || isInformative(role)) && !emptyLabel;
        if (needsName && child->text(QAccessible::Name).trimmed().isEmpty())
            nameless->append({here, QString::number(int(role), 16)});
        findNameless(child, here, nameless);
    }
}

// The widgets that Tab should reach: those that take the keyboard focus by Tab.
QSet<QWidget *> tabStops(QWidget *window)
{
    QSet<QWidget *> stops;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // A label pressed like a button is a control too.
        const bool pressable = (w->focusPolicy() & Qt::TabFocus) || qobject_cast<ClickableLabel *>(w);
        if (pressable && w->isVisibleTo(window) && w->isEnabled() && !w->isWindow())
            stops.insert(w);
    }
    return stops;
}

// The alert that assistive technology was last shown in the window, as it reads it.
QString lastAlert(QWidget *window)
{
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; root && i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (child && child->role() == QAccessible::AlertMessage && !child->state().invisible)
            return child->text(QAccessible::Name);
    }
    return QString();
}

} // namespace

class AccessibleNamesTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::setActive(true); }

    // What a screen reader finds on each screen: a window with a title, and a name on every
    // control it can stop at or read.
    void everyControlHasAName()
    {
        ShellFixture fixture(58, {3, 7});
        QStringList problems;
        tourEveryScreen(fixture, [&](ScreenName screen, QWidget *window) {
            QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
            QVERIFY(root);
            if (root->text(QAccessible::Name).trimmed().isEmpty())
                problems << screen.text() + QStringLiteral(": the window has no name");
            QList<Nameless> nameless;
            findNameless(root, screen.text(), &nameless);
            for (const Nameless &n : nameless)
                problems << n.path + QStringLiteral(" (role 0x") + n.role + u')';
        });
        for (const QString &problem : std::as_const(problems))
            qWarning("nameless: %s", qPrintable(problem));
        QVERIFY2(problems.isEmpty(), "controls without a name, listed above");
    }

    // The changes a candidate must notice without looking are spoken: the question number after
    // a step, the countdown paused and running, the last ten, five and one minutes.
    void changesAreAnnounced()
    {
        ShellFixture fixture;
        fixture.values().ExamSelector = 1;
        fixture.screens().show(ScreenNames::ExamScreen1);
        auto *exam = fixture.screens().find<ExamScreen>(ScreenNames::ExamScreen1);
        QVERIFY(exam && exam->isLoaded());
        QWidget *window = fixture.window(ScreenNames::ExamScreen1);
        QCOMPARE(lastAlert(window), QString());
        const QList<std::pair<void (ExamScreen::*)(), QString>> steps = {
            {&ExamScreen::nextQuestion, "Question 2"},     {&ExamScreen::nextQuestion, "Question 3"},
            {&ExamScreen::previousQuestion, "Question 2"}, {&ExamScreen::previousQuestion, "Question 1"},
            {&ExamScreen::togglePause, "The countdown is paused."},
            {&ExamScreen::previousQuestion, "Question 1"}, // on the first it stays, and says so
            {&ExamScreen::togglePause, "The countdown runs again."}};
        // The number and the clock are read as their name and their value.
        const auto spoken = [window](const char *label, QAccessible::Text t) {
            return QAccessible::queryAccessibleInterface(window->findChild<QLabel *>(QLatin1String(label)))->text(t);
        };
        for (const auto &[action, said] : steps) {
            (exam->*action)();
            QCOMPARE(lastAlert(window), said);
        }
        // The pause label, reached by Tab, takes Space and Enter like a button.
        auto *pause = window->findChild<QLabel *>(QStringLiteral("LblPause"));
        QVERIFY(pause->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(pause, Qt::Key_Space);
        QCOMPARE(lastAlert(window), QStringLiteral("The countdown is paused."));
        QCOMPARE(pause->text(), QStringLiteral("Restart Timer"));
        QTest::keyClick(pause, Qt::Key_Return);
        QCOMPARE(lastAlert(window), QStringLiteral("The countdown runs again."));
        QCOMPARE(spoken("LblPause", QAccessible::Name), QStringLiteral("Pause Timer"));
        QCOMPARE(QAccessible::queryAccessibleInterface(pause)->role(), QAccessible::Button);
        QCOMPARE(spoken("LblRec_Count", QAccessible::Name), QStringLiteral("Question number"));
        QCOMPARE(spoken("LblRec_Count", QAccessible::Description), QStringLiteral("1"));
        exam->clock()->tick();
        QCOMPARE(spoken("lblClock", QAccessible::Name), QStringLiteral("Time left"));
        QCOMPARE(spoken("lblClock", QAccessible::Description), QStringLiteral("01:29:59"));
        // The countdown speaks at ten, five and one minutes left, and only then.
        QStringList heard;
        for (int tick = 1; tick < 90 * 60 - 1; ++tick) {
            exam->clock()->tick();
            if (const QString said = lastAlert(window); heard.isEmpty() || heard.last() != said)
                heard << said;
        }
        QCOMPARE(heard, QStringList({"The countdown runs again.", "10 minutes left.", "5 minutes left.", "1 minute left."}));
    }

    // Taking the keyboard focus changes nothing in how the pause label looks until it has it.
    void pressableLabelLooksAsBefore()
    {
        QWidget window;
        window.resize(300, 80);
        QLabel plain(QStringLiteral("Pause Timer"), &window);
        ClickableLabel pressable(QStringLiteral("Pause Timer"), &window);
        for (QLabel *label : {&plain, static_cast<QLabel *>(&pressable)}) {
            label->setFont(QFont(QStringLiteral("Liberation Sans"), 12));
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setAlignment(Qt::AlignCenter);
            label->resize(113, 25);
        }
        pressable.move(150, 0);
        QWidget focused(&window); // as the first check box has the focus when a screen opens
        focused.setFocusPolicy(Qt::StrongFocus);
        focused.setGeometry(0, 40, 10, 10);
        focused.setFocus();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!pressable.hasFocus());
        QCOMPARE(pressable.grab().toImage(), plain.grab().toImage());
    }

    // Tab, pressed again and again, visits every control that takes the focus, and comes round.
    void tabReachesEveryControl()
    {
        ShellFixture fixture(58, {3, 7});
        QStringList problems;
        tourEveryScreen(fixture, [&](ScreenName screen, QWidget *window) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window)) {
                problems << screen.text() + QStringLiteral(": not active");
                return;
            }
            const QSet<QWidget *> stops = tabStops(window);
            QSet<QWidget *> reached;
            if (!window->focusWidget() && !stops.isEmpty())
                (*stops.begin())->setFocus(Qt::TabFocusReason);
            for (int presses = 0; presses < 2 * stops.size() + 2; ++presses) {
                if (QWidget *focus = QApplication::focusWidget())
                    reached.insert(focus);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
            }
            for (QWidget *stop : stops) {
                if (!reached.contains(stop))
                    problems << screen.text() + u'/' + stop->objectName() + QStringLiteral(" is never reached by Tab");
            }
        });
        for (const QString &problem : std::as_const(problems))
            qWarning("%s", qPrintable(problem));
        QVERIFY2(problems.isEmpty(), "controls that Tab does not reach, listed above");
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
