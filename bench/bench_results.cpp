// How long the results come up after an exam with every question missed, against one keyed
// open and select of the bank (the key derivation that the first connection of a run pays):
//   End Exam pressed -> score sheet shown; "&View Answers" -> first missed question shown.
//   bench_results [runs]     (default: 7; each run is a fresh program over a fresh bank)
#include "BenchSupport.h"
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"

#include "app/Shell.h"
#include "bank/BankConnection.h"
#include "bank/BankKey.h"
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

        // The exam screen has opened the bank before its end, as in a candidate's run: its key is
        // derived then, not during the figures below.
        BankKey::forget();
        ScriptedPrompts prompts;
        Shell shell(prompts);
        registerProgramScreens(shell.screens());
        shell.values().ExamSelector = 1;
        shell.screens().show(ScreenNames::ExamScreen1);
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        shell.screens().find<ExamScreen>(ScreenNames::ExamScreen1)->endExam();
        BenchSupport::waitPainted(shell.screens().find(ScreenNames::ScoreSheet)->window());
        scoreSheet << msSince(timer);

        QWidget *sheet = shell.screens().find(ScreenNames::ScoreSheet)->window();
        timer.restart();
        sheet->findChild<QPushButton *>(QStringLiteral("CmdAnswers"))->click();
        BenchSupport::waitPainted(shell.screens().find(ScreenNames::MissedReview1)->window());
        firstMissed << msSince(timer);

        // The floor, as bench_screens takes it: a keyed open (the cipher derives the key) and one select.
        QString error;
        BankKey::forget(); // the exam screen's key is not the floor's
        timer.restart();
        auto connection = BankConnection::open(BankConnection::Access::ReadOnly, &error);
        SqlStatement select = connection ? connection->prepare(QStringLiteral("SELECT question FROM IIS_Exam1 WHERE ID = 101"), &error)
                                         : SqlStatement();
        if (!select.isValid() || select.step() != SqlStatement::Step::Row) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        keyedOpen << msSince(timer);

        QWidget *review = shell.screens().find(ScreenNames::MissedReview1)->window();
        if (review->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->toPlainText().isEmpty()) {
            QTextStream(stderr) << "the review shows no question" << Qt::endl;
            return 1;
        }
    }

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
