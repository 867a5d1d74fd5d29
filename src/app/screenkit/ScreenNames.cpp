/*
 * Maps an exam number to the four screens that show that exam; any number outside 1 to 3 ends the
 * run with a fatal message.
 */
#include "app/screenkit/ScreenNames.h"

const ExamScreenNames &ExamScreenNames::of(int exam)
{
    static constexpr std::array<ExamScreenNames, 3> perExam{{
        {ScreenNames::ExamScreen1, ScreenNames::AnswerView1, ScreenNames::MissedReview1, ScreenNames::StudyReview1},
        {ScreenNames::ExamScreen2, ScreenNames::AnswerView2, ScreenNames::MissedReview2, ScreenNames::StudyReview2},
        {ScreenNames::ExamScreen3, ScreenNames::AnswerView3, ScreenNames::MissedReview3, ScreenNames::StudyReview3},
    }};
    if (exam < 1 || exam > int(perExam.size()))
        qFatal("There is no exam %d.", exam);
    // Exams are 1-based, so exam 2 reads index 1.
    return perExam[std::size_t(exam - 1)];
}
