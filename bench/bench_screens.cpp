// How long the candidate waits on the screens that read the bank, against the floor of the same
// work done by hand on the same bank: one keyed open plus one select, or one keyed update.
//   bench_screens [runs] [questions ...]     (default: 5 runs over 58 and 100000 questions)
#include "BenchSupport.h"
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"
#include "app/Look.h"
#include "app/Screen.h"
#include "app/Shell.h"
#include "bank/BankConnection.h"
#include "bank/SqliteHandles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTextStream>

using namespace BenchSupport;

namespace {

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The floors, on the same file: a fresh open keyed with the password and one select (the cipher
// derives the key as every open of its own does), and one update on an open connection.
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

QVector<double> updateOneRowMs(const QString &bank)
{
    QString error;
    auto connection = BankConnection::open(BankConnection::Access::ReadWrite, &error, bank);
    if (!connection)
        qFatal("floor open failed: %s", qPrintable(error));
    SqlStatement update = connection->prepare(QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = ? WHERE ID = ?"), &error);
    QVector<double> samples;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!update.run({i % 2, 101 + i % 50}, &error))
            qFatal("floor update failed: %s", qPrintable(error));
        samples << elapsedMs(timer);
    }
    connection->execute(QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = 0"), &error);
    return samples;
}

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
    // Clicks a button and waits until the screen that should follow has been painted.
    double clickUntilPainted(ScreenName screen, const char *button, ScreenName next)
    {
        QPushButton *b = control<QPushButton>(screen, button);
        QElapsedTimer timer;
        timer.start();
        b->click();
        if (!waitPainted(window(next)))
            qFatal("%s was not painted after %s", next.latin1(), button);
        return elapsedMs(timer);
    }

    Shell m_shell;
};

struct Figures {
    QVector<double> start, next, answer, score, review;
};

void runOnce(ScriptedPrompts &prompts, int questions, Figures &f)
{
    Run run(prompts);
    // The launch sequence as the candidate goes through it: the splash stays loaded behind the dialog.
    run.m_shell.values().ExamSelector = 1;
    run.m_shell.screens().show(ScreenNames::Splash);
    run.clickUntilPainted(ScreenNames::Splash, "Command1", ScreenNames::Instructions);
    f.start << run.clickUntilPainted(ScreenNames::Instructions, "OKButton", ScreenNames::ExamScreen1);

    const int steps = qMin(questions - 1, 200);
    for (int i = 0; i < steps; ++i) {
        QCheckBox *check = run.control<QCheckBox>(ScreenNames::ExamScreen1, i % 2 ? "Check2" : "Check1");
        check->setChecked(!check->isChecked());
        QPushButton *next = run.control<QPushButton>(ScreenNames::ExamScreen1, "cmdNextQ");
        QElapsedTimer timer;
        timer.start();
        next->click();
        f.next << elapsedMs(timer);
    }
    f.answer << run.clickUntilPainted(ScreenNames::ExamScreen1, "Command1", ScreenNames::AnswerView1);
    run.m_shell.screens().show(ScreenNames::ExamScreen1);
    f.score << run.clickUntilPainted(ScreenNames::ExamScreen1, "cmdEndExam", ScreenNames::ScoreSheet);
    f.review << run.clickUntilPainted(ScreenNames::ScoreSheet, "CmdAnswers", ScreenNames::MissedReview1);
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    Look::installFontSubstitutes();
    QStringList args = app.arguments().mid(1);
    const int runs = args.isEmpty() ? 5 : args.takeFirst().toInt();
    QList<int> sizes;
    for (const QString &a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {58, 100000};

    QTextStream out(stdout);
    // The first screens of a process pay for its fonts and styles once; a run over a bank of its
    // own pays that here, so that every size below is measured alike.
    {
        FixtureBank warmUp(58);
        QDir::setCurrent(warmUp.folder());
        Figures ignored;
        ScriptedPrompts prompts;
        runOnce(prompts, 58, ignored);
        QDir::setCurrent(QDir::tempPath());
    }
    Figures of58;
    for (int questions : sizes) {
        FixtureBank bank(questions);
        if (!bank.isValid())
            qFatal("%s", qPrintable(bank.error()));
        QDir::setCurrent(bank.folder());
        const double openSelect = openAndSelectMs(bank.path());
        const QVector<double> update = updateOneRowMs(bank.path());

        Figures f;
        ScriptedPrompts prompts;
        for (int r = 0; r < runs; ++r)
            runOnce(prompts, questions, f);
        QDir::setCurrent(QDir::tempPath());

        // The first run in a process opens the bank's connections; later runs find them open, as
        // every screen after the first of its kind does in one run of the program.
        const auto first = [](const QVector<double> &v) { return v.value(0); };
        const auto later = [](const QVector<double> &v) { return median(v.mid(1)); };
        out << "\n== " << questions << " questions per exam, " << runs << " runs (ms; first run, then the median of later runs) ==" << Qt::endl;
        report(QStringLiteral("keyed open + one select (floor)"), openSelect, QStringLiteral("ms"));
        report(QStringLiteral("OK -> question 1 painted, first run"), first(f.start), QStringLiteral("ms"), openSelect, QStringLiteral("<= 1.2x"));
        report(QStringLiteral("OK -> question 1 painted, later runs"), later(f.start), QStringLiteral("ms"), openSelect);
        report(QStringLiteral("one keyed UPDATE (floor), median"), median(update), QStringLiteral("ms"));
        report(QStringLiteral("Next Question with a tick, median"), median(f.next), QStringLiteral("ms"), median(update), QStringLiteral("<= 1 ms"));
        report(QStringLiteral("Next Question with a tick, 99th percentile"), percentile(f.next, 0.99), QStringLiteral("ms"), 0, QStringLiteral("<= 5 ms"));
        if (questions == 58) {
            of58 = f;
            report(QStringLiteral("Show Answer Now! -> answer painted, first run"), first(f.answer), QStringLiteral("ms"), openSelect, QStringLiteral("<= 0.5x"));
            report(QStringLiteral("End Exam -> score sheet painted, first run"), first(f.score), QStringLiteral("ms"), openSelect, QStringLiteral("<= 0.5x"));
            report(QStringLiteral("View Answers -> first missed, first run"), first(f.review), QStringLiteral("ms"), openSelect, QStringLiteral("<= 0.5x"));
            continue;
        }
        // A large bank is measured against the shipped size where no time of its own is set.
        report(QStringLiteral("exam opened (OK -> question 1), first run"), first(f.start), QStringLiteral("ms"), first(of58.start), QStringLiteral("<= 1.5x of 58"));
        report(QStringLiteral("exam opened (OK -> question 1), later runs"), later(f.start), QStringLiteral("ms"), later(of58.start), QStringLiteral("<= 1.5x of 58"));
        report(QStringLiteral("Show Answer Now! -> answer painted, first run"), first(f.answer), QStringLiteral("ms"), first(of58.answer));
        report(QStringLiteral("End Exam -> score sheet painted (score counted)"), first(f.score), QStringLiteral("ms"), first(of58.score), QStringLiteral("<= 300 ms"));
        report(QStringLiteral("View Answers -> first missed (review opened)"), first(f.review), QStringLiteral("ms"), first(of58.review));
    }
    return 0;
}
