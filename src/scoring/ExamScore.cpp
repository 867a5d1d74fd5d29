/*
 * Turns a question count and a missed count into points out of 1000, with the texts and verdict
 * the score sheet shows.
 */
#include "ExamScore.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

ExamScore ExamScore::of(int questions, int missed, int passMark)
{
    ExamScore score;
    score.questions = std::max(0, questions);
    score.missed = std::clamp(missed, 0, score.questions);
    score.passMark = passMark;
    if (score.questions > 0) {
        // Example: 58 questions, 17 missed: 41/58 is about 0.7069, and the floor of 706.9 gives
        // 706, which passes at 700; because of the floor, points never round up to the pass mark.
        const double right = double(score.questions - score.missed) / double(score.questions);
        score.points = int(std::floor(double(ExamRules::MaximumScore) * right));
    }
    score.passed = score.questions > 0 && score.points >= passMark;
    return score;
}

QString ExamScore::pointsText() const
{
    return QString::number(points) + QStringLiteral("/") + QString::number(ExamRules::MaximumScore);
}

QString ExamScore::passMarkText() const
{
    return QString::number(passMark) + QStringLiteral("/") + QString::number(ExamRules::MaximumScore);
}

QString ExamScore::verdict(int exam) const
{
    if (passed)
        return QCoreApplication::translate("ScoreSheet", "Congratulations!");
    return exam == 3 ? QCoreApplication::translate("ScoreSheet", "Sorry, Please try again!")
                     : QCoreApplication::translate("ScoreSheet", "Please try again!");
}
