#pragma once

#include "scoring/ExamRules.h"

#include <QString>

// The values the screens pass to one another for the whole run. Each starts empty: 0 or the
// empty text, which equals none of the codes the screens test for. Nothing clears them and
// nothing writes them to a file.
struct ProgramValues final
{
    int ExamSelector = 0;          // 1, 2, 3: an exam; 11, 22, 33: a study review
    int AnswersReviewSelector = 0; // the missed-question review loaded last
    int QuestionCounter = 0;       // the exam screens' question number, shared by all three
    int AnswerViewPosition = 0;    // where the answer view opens; kept equal to QuestionCounter
    QString ExhibitPath;           // the diagram1 text last read; null where the field held none
    QString CandidateName;

    // Fixed numbers: each has a setter that runs before any use, so they may start set.
    int ExamMinutes = ExamRules::ExamMinutes;
    int TotalQuestions = ExamRules::QuestionsPerExam;
    int PassScore = ExamRules::PassMark;
};
