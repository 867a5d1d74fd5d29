// How long the candidate waits on the screens that read the bank, against the floor of the same
// work done by hand on the same bank: one keyed open plus one select, or, for Next, one update in
// the write-ahead-log mode that the exam screen's ticks are stored in plus the next question's
// texts painted in five text boxes of the exam screen's kind.
//   bench_screens [runs] [questions ...]     (default: 5 runs over 58 and 100000 questions)
// Each run is a program of its own (a fresh process: it derives the bank's key once, loads its
// fonts and styles, and opens every screen for the first time, as a candidate's run does):
//   bench_screens --run QUESTIONS            (in the bank's folder; prints "figure milliseconds")
#include "BenchSupport.h"
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"
#include "app/widgets/Look.h"
#include "app/screenkit/Screen.h"
#include "app/shell/Shell.h"
#include "bank/BankConnection.h"
#include "bank/SqliteHandles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>

using namespace BenchSupport;

namespace {

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The floor of a first screen: a fresh open keyed with the password and one select; the cipher
// derives the key as every open of its own does.
double openAndSelectMs(const QString &bank)
{
    const QByteArray password = qgetenv("QUORVANE_BANK_PASSWORD");
    QVector<double> samples;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        sqlite3 *raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(bank).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const DatabaseHandle db(raw);
        sqlite3_stmt *prepared = nullptr;
        if (rc != SQLITE_OK || sqlite3_key(db.get(), password.constData(), int(password.size())) != SQLITE_OK
            || sqlite3_prepare_v2(db.get(), "SELECT question FROM IIS_Exam1 WHERE ID = 101", -1, &prepared, nullptr) != SQLITE_OK)
            qFatal("floor select failed");
        const StatementHandle select(prepared);
        if (sqlite3_step(select.get()) != SQLITE_ROW)
            qFatal("floor select found no row");
        samples << elapsedMs(timer);
    }
    return median(samples);
}

// The floor of Next, what it cannot do without: the tick stored with one update of a mark on a
// connection of its own, in the write-ahead-log mode that the exam screen has switched the bank
// to, and the next question shown in five text boxes of the exam screen's own kind, font and size,
// in a bare window, until painted. Taken just before each Next press of the same run, so that both
// meet the disk and the machine as they are then. It changes marks of exam 2, which the run leaves
// alone.
class NextFloor final
{
public:
    // The boxes copy the places and fonts of the exam screen's question and four answers.
    explicit NextFloor(const QList<QPlainTextEdit *> &examBoxes)
    {
        QString error;
        m_connection = BankConnection::open(BankConnection::Access::ReadWrite, &error);
        if (!m_connection || !m_connection->useWriteAheadLog(&error))
            qFatal("floor open failed: %s", qPrintable(error));
        m_update = m_connection->prepare(QStringLiteral("UPDATE IIS_Exam2 SET correctanswer1 = ? WHERE ID = ?"), &error);
        m_window.resize(examBoxes.first()->window()->size());
        for (QPlainTextEdit *exam : examBoxes) {
            QPlainTextEdit *box = Look::lockedTextBox(&m_window, exam->objectName(), exam->geometry());
            box->setFont(exam->font());
            box->setPlainText(exam->toPlainText());
            m_boxes << box;
        }
        m_window.show();
        if (!waitPainted(&m_window))
            qFatal("the floor's window was not painted");
    }

    struct Step
    {
        double update = 0; // the update alone
        double texts = 0;  // the update and the five texts set, before they are painted
        double whole = 0;  // the update and the texts shown
    };

    Step once(const QuestionRecord &next)
    {
        QString error;
        ++m_count;
        Step step;
        QElapsedTimer timer;
        timer.start();
        if (!m_update.run({m_count % 2, 101 + m_count % 50}, &error))
            qFatal("floor update failed: %s", qPrintable(error));
        step.update = elapsedMs(timer);
        m_boxes[0]->setPlainText(next.question);
        for (int k = 0; k < 4; ++k)
            m_boxes[k + 1]->setPlainText(next.answers[k]);
        step.texts = elapsedMs(timer);
        if (!waitRepainted(m_boxes[0]->viewport()))
            qFatal("the floor's texts were not painted");
        step.whole = elapsedMs(timer);
        return step;
    }

private:
    std::unique_ptr<BankConnection> m_connection;
    SqlStatement m_update; // before the connection it belongs to
    QWidget m_window;
    QList<QPlainTextEdit *> m_boxes;
    int m_count = 0;
};

class Run final
{
public:
    explicit Run(ScriptedPrompts &prompts) : m_shell(prompts)
    {
        registerProgramScreens(m_shell.screens());
        m_shell.start();
    }

    QWidget *window(ScreenName screen)
    {
        Screen *s = m_shell.screens().find(screen);
        return s ? s->window() : nullptr;
    }
    template<typename T>
    T *control(ScreenName screen, const char *name)
    {
        QWidget *w = window(screen);
        T *c = w ? w->findChild<T *>(QString::fromLatin1(name)) : nullptr;
        if (!c)
            qFatal("no %s on %s", name, screen.latin1());
        return c;
    }
    // Does what the candidate does and waits until the screen that should follow has been painted.
    template<typename Action>
    double untilPainted(Action &&action, ScreenName next)
    {
        QElapsedTimer timer;
        timer.start();
        action();
        if (!waitPainted(window(next)))
            qFatal("%s was not painted", next.latin1());
        return elapsedMs(timer);
    }
    double clickUntilPainted(ScreenName screen, const char *button, ScreenName next)
    {
        QPushButton *b = control<QPushButton>(screen, button);
        return untilPainted([b] { b->click(); }, next);
    }

    Shell m_shell;
};

// One candidate's run in this process, over the bank in the working folder.
int runOnce(int questions)
{
    ScriptedPrompts prompts;
    Run run(prompts);
    QTextStream out(stdout);
    // The launch sequence as the candidate goes through it: the Exam menu's first exam, the name
    // prompt, the splash, which opens the bank first, then the instructions; the splash stays
    // loaded behind the dialog. The candidate takes half a second to type a name (the program
    // derives the bank's key meanwhile); the splash is timed from the prompt's OK.
    auto *exam1 = run.window(ScreenNames::MainWindow)->findChild<QAction *>(QStringLiteral("mnuExamsub1"));
    if (!exam1)
        qFatal("no menu entry for the first exam");
    QElapsedTimer sinceOk;
    prompts.whileOpen = [&sinceOk] {
        QElapsedTimer typing;
        typing.start();
        while (typing.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        sinceOk.start();
    };
    exam1->trigger();
    prompts.whileOpen = nullptr;
    if (!sinceOk.isValid() || !waitPainted(run.window(ScreenNames::Splash)))
        qFatal("the name prompt did not lead to the splash");
    out << "splash " << elapsedMs(sinceOk) << '\n';
    run.clickUntilPainted(ScreenNames::Splash, "Command1", ScreenNames::Instructions);
    out << "start " << run.clickUntilPainted(ScreenNames::Instructions, "OKButton", ScreenNames::ExamScreen1) << '\n';

    const int steps = qMin(questions - 1, 200);
    QList<QPlainTextEdit *> examBoxes;
    for (const char *box : {"text2(0)", "text2(1)", "text2(2)", "text2(4)", "text2(5)"})
        examBoxes << run.control<QPlainTextEdit>(ScreenNames::ExamScreen1, box);
    auto floor = std::make_unique<NextFloor>(examBoxes);
    // The floor's window took the focus as it was shown; the candidate's is the exam screen.
    QWidget *exam = run.window(ScreenNames::ExamScreen1);
    exam->activateWindow();
    QCoreApplication::processEvents();
    QVector<NextFloor::Step> floorSteps;
    QVector<double> handler; // the click's part of each press, before the painting
    out << "next";
    QPushButton *next = run.control<QPushButton>(ScreenNames::ExamScreen1, "cmdNextQ");
    QWidget *question = examBoxes.first()->viewport();
    for (int i = 0; i < steps; ++i) {
        // Press i moves from question i + 1 to i + 2.
        floorSteps << floor->once(FixtureBank::question(1, i + 2, false));
        QCheckBox *check = run.control<QCheckBox>(ScreenNames::ExamScreen1, i % 2 ? "Check2" : "Check1");
        check->setChecked(!check->isChecked());
        QCoreApplication::processEvents(); // the tick is painted while the candidate reads on
        // Until the next question is on the screen, as the candidate waits for it.
        QElapsedTimer timer;
        timer.start();
        next->click();
        handler << elapsedMs(timer);
        if (!waitRepainted(question))
            qFatal("the next question was not painted");
        out << ' ' << elapsedMs(timer);
    }
    floor.reset();
    out << "\nupdate";
    for (const NextFloor::Step &step : floorSteps)
        out << ' ' << step.update;
    out << "\nhandler";
    for (const double ms : handler)
        out << ' ' << ms;
    out << "\nfloortexts";
    for (const NextFloor::Step &step : floorSteps)
        out << ' ' << step.texts;
    out << "\nfloor";
    for (const NextFloor::Step &step : floorSteps)
        out << ' ' << step.whole;
    out << '\n';
    // Show Answer Now! on the last question, the longest walk. Stepping there would take a while
    // over 100,000 questions: the exam screen is closed first, untimed, so that the answer view
    // opens where the program's values say, which is then the end of the bank.
    ScreenRegistry &screens = run.m_shell.screens();
    screens.unload(ScreenNames::ExamScreen1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run.m_shell.values().AnswerViewPosition = questions;
    out << "answer " << run.untilPainted([&] { screens.show(ScreenNames::AnswerView1); }, ScreenNames::AnswerView1) << '\n';
    if (run.control<QWidget>(ScreenNames::AnswerView1, "Text1")->property("text").toLongLong() != 100 + questions)
        qFatal("the answer view does not show the last question");
    screens.show(ScreenNames::ExamScreen1);
    out << "score " << run.clickUntilPainted(ScreenNames::ExamScreen1, "cmdEndExam", ScreenNames::ScoreSheet) << '\n';
    out << "review " << run.clickUntilPainted(ScreenNames::ScoreSheet, "CmdAnswers", ScreenNames::MissedReview1) << '\n';
    auto *viewExam1 = run.window(ScreenNames::MainWindow)->findChild<QAction *>(QStringLiteral("menuFileSubExam1"));
    if (!viewExam1)
        qFatal("no menu entry for the study review");
    out << "study " << run.untilPainted([viewExam1] { viewExam1->trigger(); }, ScreenNames::StudyReview1) << '\n';
    return 0;
}

// The study review as the run's first use of the bank, the candidate's way: File opened with its
// mnemonic, half a second over the menu, View Exam #1 picked with its own; timed from that key.
int studyFirstOnce()
{
    ScriptedPrompts prompts;
    Run run(prompts);
    QWidget *main = run.window(ScreenNames::MainWindow);
    QMenu *file = BenchSupport::openFileMenuAndRead(main);
    QTextStream(stdout) << "studyfirst " << run.untilPainted([file] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QStringLiteral("v"));
        QCoreApplication::sendEvent(file, &press);
    }, ScreenNames::StudyReview1) << '\n';
    return 0;
}

using Figures = QHash<QString, QVector<double>>;

// The runs, each a program of its own over the same bank.
Figures candidateRuns(const QString &program, const FixtureBank &bank, int questions, int runs, const QString &mode = QStringLiteral("--run"))
{
    Figures figures;
    for (int r = 0; r < runs; ++r) {
        QProcess child;
        child.setWorkingDirectory(bank.folder());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, {mode, QString::number(questions)});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            qFatal("a run over %d questions failed", questions);
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            for (const QByteArray &word : words.mid(1))
                figures[QString::fromLatin1(words.first())] << word.toDouble();
        }
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    Look::installFontSubstitutes();
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--run"))
        return runOnce(args.value(1).toInt());
    if (args.value(0) == QLatin1String("--study-first"))
        return studyFirstOnce();
    const int runs = args.isEmpty() ? 5 : args.takeFirst().toInt();
    QList<int> sizes;
    for (const QString &a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {58, 100000};

    QTextStream out(stdout);
    Figures shipped;
    for (int questions : sizes) {
        FixtureBank bank(questions);
        if (!bank.isValid())
            qFatal("%s", qPrintable(bank.error()));
        const Figures f = candidateRuns(app.applicationFilePath(), bank, questions, runs);
        const double openSelect = openAndSelectMs(bank.path());
        const QVector<double> update = f.value(QStringLiteral("update"));
        const QVector<double> nextFloor = f.value(QStringLiteral("floor"));
        const QVector<double> next = f.value(QStringLiteral("next"));
        const auto m = [&f](const char *figure) { return median(f.value(QLatin1String(figure))); };

        const QString size = QStringLiteral("%1 q: ").arg(questions);
        out << "\n== " << questions << " questions per exam, " << runs << " runs, each a fresh process (ms, medians) ==" << Qt::endl;
        report(QStringLiteral("keyed open + one select (floor)"), openSelect, QStringLiteral("ms"));
        report(QStringLiteral("one UPDATE in WAL mode, median"), median(update), QStringLiteral("ms"));
        report(QStringLiteral("UPDATE + five boxes painted (floor), median"), median(nextFloor), QStringLiteral("ms"));
        report(QStringLiteral("UPDATE + five boxes painted (floor), 99th pct"), percentile(nextFloor, 0.99), QStringLiteral("ms"));
        report(QStringLiteral("name prompt OK -> splash painted (first open of the bank)"), m("splash"), QStringLiteral("ms"), openSelect);
        report(QStringLiteral("OK -> question 1 painted"), m("start"), QStringLiteral("ms"), openSelect);
        report(QStringLiteral("Next Question with a tick, median"), m("next"), QStringLiteral("ms"), median(nextFloor),
               QStringLiteral("<= 1.1x"));
        report(QStringLiteral("  of which the click, before painting"), m("handler"), QStringLiteral("ms"), m("floortexts"));
        report(QStringLiteral("Next Question with a tick, 99th percentile"), percentile(next, 0.99), QStringLiteral("ms"),
               percentile(nextFloor, 0.99), QStringLiteral("<= 5 ms"));
        report(QStringLiteral("Show Answer Now! on the last question"), m("answer"), QStringLiteral("ms"), openSelect);
        report(QStringLiteral("End Exam -> score sheet painted"), m("score"), QStringLiteral("ms"), openSelect);
        report(QStringLiteral("View Answers -> first missed painted"), m("review"), QStringLiteral("ms"), openSelect);
        report(QStringLiteral("View Exam #1 -> study review painted"), m("study"), QStringLiteral("ms"), openSelect);

        ratioGoal(size + QStringLiteral("Next with a tick until painted, median, to update + five boxes"), m("next"),
                  QStringLiteral("ms"), median(nextFloor), 1.1);
        limitGoal(size + QStringLiteral("Next with a tick until painted, 99th percentile"), percentile(next, 0.99),
                  QStringLiteral("ms"), 5);
        figureOnly(size + QStringLiteral("update + five boxes painted (floor), 99th percentile"), percentile(nextFloor, 0.99),
                   QStringLiteral("ms"));
        figureOnly(size + QStringLiteral("one WAL update alone, median"), median(update), QStringLiteral("ms"));
        if (questions == 58) {
            shipped = f;
            const Figures first = candidateRuns(app.applicationFilePath(), bank, questions, runs, QStringLiteral("--study-first"));
            const double studyFirst = median(first.value(QStringLiteral("studyfirst")));
            report(QStringLiteral("File > View Exam #1 -> study review painted (first open of the bank)"), studyFirst,
                   QStringLiteral("ms"), openSelect);
            figureOnly(size + QStringLiteral("study review as the first use of the bank"), studyFirst, QStringLiteral("ms"), openSelect);
            ratioGoal(size + QStringLiteral("name prompt OK -> splash, first exam of a run"), m("splash"),
                      QStringLiteral("ms"), openSelect, 1.2);
            ratioGoal(size + QStringLiteral("OK -> question 1, first exam of a run"), m("start"), QStringLiteral("ms"), openSelect, 1.2);
            ratioGoal(size + QStringLiteral("Show Answer Now! (last question)"), m("answer"), QStringLiteral("ms"), openSelect, 0.5);
            ratioGoal(size + QStringLiteral("End Exam -> score sheet"), m("score"), QStringLiteral("ms"), openSelect, 0.5);
            ratioGoal(size + QStringLiteral("View Answers -> first missed"), m("review"), QStringLiteral("ms"), openSelect, 0.5);
            ratioGoal(size + QStringLiteral("study review open"), m("study"), QStringLiteral("ms"), openSelect, 0.5);
            continue;
        }
        // A large bank is measured against the shipped size, except where a time of its own is set.
        const auto of58 = [&shipped](const char *figure) { return median(shipped.value(QLatin1String(figure))); };
        ratioGoal(size + QStringLiteral("OK -> question 1, to 58 q"), m("start"), QStringLiteral("ms"), of58("start"), 1.5);
        ratioGoal(size + QStringLiteral("Show Answer Now! (last question), to 58 q"), m("answer"), QStringLiteral("ms"), of58("answer"), 1.5);
        ratioGoal(size + QStringLiteral("View Answers -> first missed, to 58 q"), m("review"), QStringLiteral("ms"), of58("review"), 1.5);
        ratioGoal(size + QStringLiteral("study review open, to 58 q"), m("study"), QStringLiteral("ms"), of58("study"), 1.5);
        limitGoal(size + QStringLiteral("End Exam -> score sheet"), m("score"), QStringLiteral("ms"), 100);
    }
    return 0;
}
