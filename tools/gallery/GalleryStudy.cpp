#include "Gallery.h"

#include "app/ScreenClock.h"
#include "study/StudyReview.h"

void drawStudyScreens(Gallery &gallery)
{
    gallery.values().ExamSelector = 11;
    gallery.screens().show(QStringLiteral("Form11"));
    auto *review = gallery.screens().find<StudyReview>(QStringLiteral("Form11"));
    gallery.save(QStringLiteral("Form11"));
    // On a question with an exhibit, then after End and a reopening: question 1, whose button
    // follows question 1.
    for (int i = 0; i < 6; ++i)
        review->nextQuestion();
    for (int i = 0; i < 754; ++i)
        review->clock()->tick();
    gallery.save(QStringLiteral("Form11"), QStringLiteral("question7"));
    review->nextQuestion();
    review->end();
    gallery.screens().show(QStringLiteral("Form11"));
    gallery.save(QStringLiteral("Form11"), QStringLiteral("after-end"));
}
