#include "Gallery.h"

#include "exam/ExamScreen.h"
#include "exam/ScreenClock.h"

#include <QCheckBox>

void drawExamScreens(Gallery &gallery)
{
    ScreenRegistry &screens = gallery.screens();
    for (int exam = 1; exam <= 3; ++exam) {
        const QString name = QStringLiteral("Form21%1").arg(exam);
        gallery.values().ExamSelector = exam;
        screens.show(name);
        auto *screen = screens.find<ExamScreen>(name);
        screen->clock()->tick();
        gallery.save(name);
        if (exam == 1) {
            // Ticks on a question without an exhibit, with the countdown paused later on.
            screen->nextQuestion();
            gallery.control<QCheckBox>(name, QStringLiteral("Check2"))->setChecked(true);
            gallery.control<QCheckBox>(name, QStringLiteral("Check4"))->setChecked(true);
            for (int i = 0; i < 1799; ++i)
                screen->clock()->tick();
            screen->togglePause();
            gallery.save(name, QStringLiteral("ticked-paused"));
            gallery.control<QCheckBox>(name, QStringLiteral("Check2"))->setChecked(false);
            gallery.control<QCheckBox>(name, QStringLiteral("Check4"))->setChecked(false);
        }
    }
    gallery.values().ExamSelector = 1;
    screens.find<ExamScreen>(QStringLiteral("Form211"))->showAnswer();
    gallery.save(QStringLiteral("Form5"));
}
