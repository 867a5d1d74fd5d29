#include "Gallery.h"

#include "exam/ExamScreen.h"

void drawResultsScreens(Gallery &gallery)
{
    gallery.values().ExamSelector = 1;
    gallery.screens().find<ExamScreen>(QStringLiteral("Form211"))->endExam();
    gallery.save(QStringLiteral("Form3"));
}
