#include "Gallery.h"

#include "app/screenkit/Zoom.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"

#include "app/screenkit/ScreenRegistry.h"
#include "bank/BankConnection.h"
#include "exam/ExamScreen.h"
#include "results/MissedReview.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

void endExam(Gallery &gallery, int exam)
{
    gallery.values().ExamSelector = exam;
    gallery.values().CandidateName = QStringLiteral("Ann Candidate");
    const ScreenName screen = ExamScreenNames::of(exam).examScreen;
    gallery.screens().show(screen);
    gallery.screens().find<ExamScreen>(screen)->endExam();
}

bool answerExam2LikeItsKey(QString *error)
{
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, error);
    QStringList copies;
    for (int k = 1; k <= 4; ++k)
        copies << QStringLiteral("correctanswer%1 = (SELECT k.correctanswer%1 FROM IIS_Exam22 AS k WHERE k.ID = IIS_Exam2.ID)").arg(k);
    return bank && bank->execute(QStringLiteral("UPDATE IIS_Exam2 SET ") + copies.join(u", "), error);
}

// A pass needs a score sheet of its own: a second run of the program over a copy of the bank,
// in which exam 2 is answered like its key, so the bank being drawn is never changed.
void drawPass(Gallery &gallery)
{
    const QTemporaryDir copy;
    const QString previous = QDir::currentPath();
    const QString file = QString::fromLatin1(BankConnection::FileName);
    QString error;
    if (!copy.isValid() || !QFile::copy(file, copy.filePath(file))) {
        QTextStream(stderr) << "cannot copy the bank for the passed exam" << Qt::endl;
        gallery.markFailed();
        return;
    }
    QDir::setCurrent(copy.path());
    if (answerExam2LikeItsKey(&error)) {
        ScriptedPrompts prompts;
        Shell shell(prompts);
        registerProgramScreens(shell.screens());
        Zoom zoom(shell.screens(), QString(), QString());
        zoom.setPercent(gallery.percent());
        Gallery second(shell, gallery.output(), gallery.percent());
        endExam(second, 2);
        second.save(ScreenNames::ScoreSheet, QStringLiteral("pass"));
        second.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdAnswers"))->click();
        second.save(ScreenNames::MissedReview2, QStringLiteral("nothing-to-review"));
        if (second.failed())
            gallery.markFailed();
    } else {
        QTextStream(stderr) << error << Qt::endl;
        gallery.markFailed();
    }
    QDir::setCurrent(previous);
}

} // namespace

void drawResultsScreens(Gallery &gallery)
{
    // Exam 1 with its answers left empty: a fail, and every question to review.
    endExam(gallery, 1);
    gallery.save(ScreenNames::ScoreSheet, QStringLiteral("fail"));
    gallery.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdAnswers"))->click();
    // The first missed question has no exhibit, the third has one.
    gallery.save(ScreenNames::MissedReview1);
    auto *review = gallery.screens().find<MissedReview>(ScreenNames::MissedReview1);
    review->nextQuestion();
    review->nextQuestion();
    gallery.save(ScreenNames::MissedReview1, QStringLiteral("exhibit"));
    drawPass(gallery);
}
