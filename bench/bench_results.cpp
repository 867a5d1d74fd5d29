// How long the results come up after an exam with every question missed, against one keyed
// open and select of the bank (the key derivation that the first connection of a run pays):
//   End Exam pressed -> score sheet shown; "&View Answers" -> first missed question shown.
//   bench_results [runs]     (default: 7; each run is a fresh program over a fresh bank)
//   bench_results --run      (one run, over the bank in the working folder)
#include "BenchSupport.h"
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"

#include "app/shell/Shell.h"
#include "bank/BankConnection.h"
#include "bank/BankKey.h"
#include "exam/ExamScreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// One candidate's results in this process, over the bank in the working folder: the exam screen
// opens the bank as in a run (its key is derived then, untimed), then End Exam and View Answers.
int runOnce()
{
    ScriptedPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    shell.values().ExamSelector = 1;
    shell.screens().show(ScreenNames::ExamScreen1);
    QCoreApplication::processEvents();

    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    shell.screens().find<ExamScreen>(ScreenNames::ExamScreen1)->endExam();
    if (!BenchSupport::waitPainted(shell.screens().find(ScreenNames::ScoreSheet)->window()))
        qFatal("the score sheet was not painted");
    out << "score " << msSince(timer) << '\n';

    QWidget *sheet = shell.screens().find(ScreenNames::ScoreSheet)->window();
    timer.restart();
    sheet->findChild<QPushButton *>(QStringLiteral("CmdAnswers"))->click();
    QWidget *review = shell.screens().find(ScreenNames::MissedReview1)->window();
    if (!BenchSupport::waitPainted(review))
        qFatal("the review was not painted");
    out << "review " << msSince(timer) << '\n';
    if (review->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->toPlainText().isEmpty())
        qFatal("the review shows no question");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--run"))
        return runOnce();
    const int runs = qMax(1, app.arguments().value(1, QStringLiteral("7")).toInt());

    QList<double> keyedOpen, scoreSheet, firstMissed;
    for (int run = 0; run < runs; ++run) {
        FixtureBank bank(58, {3, 7}); // every answer left empty: 58 missed questions
        if (!bank.isValid())
            qFatal("%s", qPrintable(bank.error()));
        // Each run a program of its own, so that nothing the screens load once is already loaded.
        QProcess child;
        child.setWorkingDirectory(bank.folder());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(app.applicationFilePath(), {QStringLiteral("--run")});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            qFatal("a run failed");
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.first() == "score")
                scoreSheet << words.value(1).toDouble();
            else if (words.first() == "review")
                firstMissed << words.value(1).toDouble();
        }
        keyedOpen << BenchSupport::keyedOpenMs(bank.path());
    }
    if (scoreSheet.size() != runs || firstMissed.size() != runs)
        qFatal("a run left out a figure");

    const double open = BenchSupport::median(keyedOpen);
    const double sheet = BenchSupport::median(scoreSheet);
    const double missed = BenchSupport::median(firstMissed);
    QTextStream out(stdout);
    out << "runs\t" << runs << "\n";
    out << "what\tmedian_ms\ttimes_one_keyed_open\n";
    out << "keyed open + select\t" << QString::number(open, 'f', 1) << "\t1.0\n";
    out << "End Exam -> score sheet\t" << QString::number(sheet, 'f', 1) << '\t' << QString::number(sheet / open, 'f', 2) << "\n";
    out << "View Answers -> first missed\t" << QString::number(missed, 'f', 1) << '\t' << QString::number(missed / open, 'f', 2)
        << Qt::endl;
    BenchSupport::ratioGoal(QStringLiteral("58 missed: End Exam -> score sheet"), sheet, QStringLiteral("ms"), open, 0.5);
    BenchSupport::ratioGoal(QStringLiteral("58 missed: View Answers -> first missed"), missed, QStringLiteral("ms"), open, 0.5);
    return 0;
}
