#pragma once

#include "ExamRules.h"

#include <QString>

// The score of one ended exam: Int(1000 × right / questions), passed at the pass mark or above.
struct ExamScore final
{
    int questions = 0;
    int missed = 0;
    int points = 0;
    int passMark = ExamRules::PassMark;
    bool passed = false;

    // `questions` is what the exam's table really holds. None at all scores 0 and fails; a count
    // of missed questions outside 0..questions is held to it.
    static ExamScore of(int questions, int missed, int passMark = ExamRules::PassMark);

    // "1000/1000"
    QString pointsText() const;
    QString passMarkText() const;
    // The sheet's verdict; exam 3 words its fail in its own way.
    QString verdict(int exam) const;
};
