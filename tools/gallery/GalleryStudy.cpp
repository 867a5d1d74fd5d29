#include "Gallery.h"

void drawStudyScreens(Gallery &gallery)
{
    gallery.values().ExamSelector = 11;
    gallery.screens().show(QStringLiteral("Form11"));
    gallery.save(QStringLiteral("Form11"));
}
