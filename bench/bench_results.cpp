// How long the results take to come up, against one keyed open of the bank (the key
// derivation that every connection pays):
//   End Exam pressed -> score sheet shown; "&View Answers" -> first missed question shown.
//   bench_results [runs]     (default: 7; each run is a fresh program over a fresh bank)
#include "BenchSupport.h"
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"

#include "app/Shell.h"
#include "bank/BankConnection.h"
#include "exam/ExamScreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    const int runs = qMax(1, app.arguments().value(1, QStringLiteral("7")).toInt());

    QList<double> keyedOpen, scoreSheet, firstMissed;
    for (int run = 0; run < runs; ++run) {
        FixtureBank bank(58, {3, 7}); // every answer left empty: 58 missed questions
        if (!bank.isValid()) {
            QTextStream(stderr) << bank.error() << Qt::endl;
            return 1;
        }
        QDir::setCurrent(bank.folder());

        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!BankConnection::open(BankConnection::Access::ReadOnly, &error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        keyedOpen << msSince(timer);

        ScriptedPrompts prompts;
        Shell shell(prompts);
        registerProgramScreens(shell.screens());
        shell.values().ExamSelector = 1;
        shell.screens().show(ScreenNames::ExamScreen1);
        QCoreApplication::processEvents();

        timer.restart();
        shell.screens().find<ExamScreen>(ScreenNames::ExamScreen1)->endExam();
        QCoreApplication::processEvents();
        scoreSheet << msSince(timer);

        QWidget *sheet = shell.screens().find(ScreenNames::ScoreSheet)->window();
        timer.restart();
        sheet->findChild<QPushButton *>(QStringLiteral("CmdAnswers"))->click();
        QCoreApplication::processEvents();
        firstMissed << msSince(timer);

        QWidget *review = shell.screens().find(ScreenNames::MissedReview1)->window();
        if (review->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->toPlainText().isEmpty()) {
            QTextStream(stderr) << "the review shows no question" << Qt::endl;
            return 1;
        }
    }

    const double open = BenchSupport::median(keyedOpen);
    QTextStream out(stdout);
    out << "runs\t" << runs << "\n";
    out << "what\tmedian_ms\ttimes_one_keyed_open\n";
    out << "keyed open\t" << QString::number(open, 'f', 1) << "\t1.0\n";
    out << "End Exam -> score sheet\t" << QString::number(BenchSupport::median(scoreSheet), 'f', 1) << '\t'
        << QString::number(BenchSupport::median(scoreSheet) / open, 'f', 2) << "\n";
    out << "View Answers -> first missed\t" << QString::number(BenchSupport::median(firstMissed), 'f', 1) << '\t'
        << QString::number(BenchSupport::median(firstMissed) / open, 'f', 2) << Qt::endl;
    return 0;
}
