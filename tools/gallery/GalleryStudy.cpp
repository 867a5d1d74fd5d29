#include "Gallery.h"

#include "app/screenkit/ScreenClock.h"
#include "study/StudyReview.h"

void drawStudyScreens(Gallery &gallery)
{
    gallery.values().ExamSelector = 11;
    gallery.screens().show(ScreenNames::StudyReview1);
    auto *review = gallery.screens().find<StudyReview>(ScreenNames::StudyReview1);
    gallery.save(ScreenNames::StudyReview1);
    // On a question with an exhibit, then after End and a reopening: question 1, whose button
    // follows question 1.
    for (int i = 0; i < 6; ++i)
        review->nextQuestion();
    for (int i = 0; i < 754; ++i)
        review->clock()->tick();
    gallery.save(ScreenNames::StudyReview1, QStringLiteral("question7"));
    review->nextQuestion();
    review->end();
    gallery.screens().show(ScreenNames::StudyReview1);
    gallery.save(ScreenNames::StudyReview1, QStringLiteral("after-end"));
}
