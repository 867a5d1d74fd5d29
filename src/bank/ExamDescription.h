#pragma once

#include <QString>

// The exams' descriptive record, shown on the splash.
struct ExamDescription final
{
    QString testName;
    QString authorName;
    QString copyrightDate;
    QString testDescription;
    QString testDisclaimer;
    int numberOfQuestions = 0;
};
