/*
 * Builds the main window and its File, Exam and Help menus, and turns each menu choice into values
 * set in ProgramValues or ExamAttempts, followed by a Show or Hide through the registry. An exam
 * item stores the chosen exam, marks it as chosen from the menu, asks for the candidate's name and
 * opens the splash. A view item sets the selector and swaps the main window for that exam's study
 * review. Exit asks before ending the run, and opening the File or Exam menu starts preparation
 * work so the next screen opens sooner.
 */
#include "app/shell/MainScreen.h"

#include "app/screenkit/ExamAttempts.h"

#include "app/screenkit/AppVersion.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"

#include <QMainWindow>
#include <QMenuBar>

MainScreen::MainScreen(ScreenContext &context)
    : Screen(ScreenNames::MainWindow, context)
{
}

QWidget *MainScreen::buildWindow()
{
    auto *window = new QMainWindow;
    window->setWindowTitle(AppVersion::title());
    window->setCentralWidget(new QWidget);
    Look::setBackground(window->centralWidget(), Look::DesktopBlue);
    // The size the window returns to when it is no longer maximized.
    window->resize(800, 600);
    window->setWindowState(Qt::WindowMaximized);

    QMenuBar *bar = window->menuBar();
    QMenu *file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // These selectors, not the exam numbers 1 to 3, go through ExamCatalogue::find in
    // openStudyReview, so each must be found there.
    addItem(file, "menuFileSubExam1", tr("&View Exam #1"), [this] { openStudyReview(11); });
    addItem(file, "menuFileSubExam2", tr("V&iew Exam #2"), [this] { openStudyReview(22); });
    addItem(file, "menuFileSubExam3", tr("Vi&ew Exam #3"), [this] { openStudyReview(33); });
    // No other item of the menu takes H. The history opens over the main window, as the help does.
    addItem(file, "mnuFileSubHistory", tr("&History"), [this] { screens().show(ScreenNames::History); });
    addItem(file, "mnuFileSubExit", tr("&Exit"), [this] { askToExit(); });

    QMenu *exam = bar->addMenu(tr("&Exam"));
    exam->setObjectName(QStringLiteral("mnuExam"));
    addItem(exam, "mnuExamsub1", tr("ORVEX &Exam #1"), [this] { startExam(1); });
    addItem(exam, "mnuExamsub2", tr("ORVEX E&xam #2"), [this] { startExam(2); });
    addItem(exam, "mnuExamsub3", tr("ORVEX Ex&am #3"), [this] { startExam(3); });

    QMenu *help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // Returns one handler per help screen, capturing its name by value.
    const auto showHelp = [this](ScreenName screen) { return [this, screen] { screens().show(screen); }; };
    addItem(help, "mnuHelpsubNavigate", tr("&Navigation"), showHelp(ScreenNames::HelpNavigation));
    addItem(help, "mnuHelpSubCer", tr("&Certification"), showHelp(ScreenNames::HelpCertification));
    addItem(help, "mnuhelpsubmnureadme", tr("&Read Me"), showHelp(ScreenNames::HelpReadMe));
    addItem(help, "mnuhelpsubmnuorder", tr("&Ordering"), showHelp(ScreenNames::HelpOrdering));
    addItem(help, "mnuHelpsubCertification", tr("&About "), showHelp(ScreenNames::About));

    // Both menus lead to screens that open the bank: its key is derived while the candidate
    // reads the menu.
    for (QMenu *menu : {file, exam})
        connect(menu, &QMenu::aboutToShow, this, [] { BankConnection::prepareKey(); });
    // The File menu leads to the history window, whose code is loaded apart from the program's.
    connect(file, &QMenu::aboutToShow, this, [this] { screens().prepare(ScreenNames::History); });
    return window;
}

void MainScreen::addItem(QMenu *menu, const char *name, const QString &caption, std::function<void()> handler)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // Connected with this screen as context, so the handler is dropped with the screen.
    connect(action, &QAction::triggered, this, std::move(handler));
}

void MainScreen::startExam(int exam)
{
    // InstructionsDialog::ok reads this selector back when the candidate confirms.
    values().ExamSelector = exam;
    attempts().chooseFromMenu(exam);
    // The splash opens the bank next: its key is derived while the candidate types a name.
    BankConnection::prepareKey();
    // Cancel gives nullopt, which is stored as an empty name; the splash opens either way.
    const std::optional<QString> name =
        prompts().askText(window(), tr("Type_Name"), tr("Please Type your Name"), tr("Name1"));
    values().CandidateName = name.value_or(QString());
    screens().show(ScreenNames::Splash);
}

void MainScreen::openStudyReview(int selector)
{
    values().ExamSelector = selector;
    // The study review is shown before the main window is hidden, so one screen stays visible
    // throughout.
    screens().show(ExamScreenNames::of(ExamCatalogue::find(selector)->exam).studyReview);
    screens().hide(name());
}

void MainScreen::askToExit()
{
    // Only Yes ends the run; No leaves every screen as it was.
    if (prompts().askYesNo(window(), AppVersion::title(), tr("Do you really want to Quit?"), UserPrompts::Icon::Warning))
        screens().end();
}
