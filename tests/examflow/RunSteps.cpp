/*
 * Implements the RunSteps helpers, which drive the real screens of a ShellFixture by clicking
 * named controls and read their state back. Screens are looked up by their text and exams by
 * number. launch walks the same path a candidate takes, from the main window's Exam menu through
 * the splash and instructions dialogs.
 */
#include "RunSteps.h"

#include "ResultsFixture.h"
#include "ViewsFixture.h"

#include "app/screenkit/ScreenClock.h"
#include "exam/ExamScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

namespace RunSteps {

ScreenName named(const QString &text)
{
    for (const ScreenName name : ScreenNames::All) {
        if (name.text() == text)
            return name;
    }
    // An unknown name in a data table stops the whole run instead of continuing with a wrong
    // screen.
    qFatal("No screen is named \"%s\".", qPrintable(text));
}

void click(ShellFixture &f, ScreenName screen, const char *button)
{
    QPushButton *b = f.control<QPushButton>(screen, QString::fromLatin1(button));
    // The failure message names the screen and the button that could not be found.
    QVERIFY2(b, qPrintable(screen.text() + u' ' + QString::fromLatin1(button)));
    b->click();
}

void tick(ShellFixture &f, ScreenName screen, const char *box)
{
    f.control<QCheckBox>(screen, QString::fromLatin1(box))->click();
}

QString shown(ShellFixture &f, ScreenName screen, const QString &control)
{
    QWidget *window = f.window(screen);
    // An unloaded window yields readable text instead of a null, so comparisons fail with a clear
    // message.
    return window ? ViewsFixture::shownText(window, control) : QStringLiteral("<%1 not loaded>").arg(screen.text());
}

QString front(ShellFixture &f)
{
    Screen *active = f.screens().activeScreen();
    return active ? active->name().text() : QString();
}

bool isLoaded(ShellFixture &f, ScreenName screen)
{
    Screen *s = f.screens().find(screen);
    return s && s->isLoaded();
}

const ExamEntry &entry(int exam)
{
    return *ExamCatalogue::find(exam);
}

ExamScreen *launch(ShellFixture &f, int exam)
{
    // The main window is hidden while an exam is up, and the instructions dialog's Cancel brings
    // it back.
    if (!f.isVisible(MainWindow))
        click(f, ScreenNames::Instructions, "CancelButton");
    // The menu action's name ends in the exam number, for example mnuExamsub2 for exam 2.
    f.window(MainWindow)->findChild<QAction *>(QStringLiteral("mnuExamsub%1").arg(exam))->trigger();
    click(f, ScreenNames::Splash, "Command1");
    click(f, ScreenNames::Instructions, "OKButton");
    return f.screens().find<ExamScreen>(ExamScreenNames::of(exam).examScreen);
}

void runOut(ExamScreen *exam)
{
    // 5400 ticks, one per second, run through the full 90-minute countdown.
    for (int second = 0; second < 90 * 60; ++second)
        exam->clock()->tick();
}

void bringForward(ShellFixture &f, ScreenName screen)
{
    QEvent activate(QEvent::WindowActivate);
    if (Screen *active = f.screens().activeScreen())
        QCoreApplication::sendEvent(active->window(), &activate); // the window manager catches up first
    QCoreApplication::sendEvent(f.window(screen), &activate);
}

QStringList toldMessages(ShellFixture &f)
{
    QStringList told;
    for (const ScriptedPrompts::Asked &asked : std::as_const(f.prompts().asked)) {
        // Only prompts of the "tell" kind count, so questions asked of the candidate are left out.
        if (asked.kind == u"tell")
            told << asked.text;
    }
    return told;
}

QStringList allTables()
{
    QStringList tables;
    for (const ExamEntry &exam : ExamCatalogue::all())
        tables << exam.responseTable << exam.keyTable;
    return tables;
}

QHash<QString, QVector<int>> snapshot(const FixtureBank &bank)
{
    QHash<QString, QVector<int>> all;
    // Each response table and each key table maps to the marks ResultsFixture reads from it.
    for (const QString &table : allTables())
        all.insert(table, ResultsFixture::marks(bank, table));
    return all;
}


} // namespace RunSteps
