#include "Gallery.h"

void drawShellScreens(Gallery &gallery)
{
    gallery.shell().start();
    gallery.save(QStringLiteral("Form1"));

    gallery.values().ExamSelector = 1;
    gallery.screens().show(QStringLiteral("frmSplash"));
    gallery.save(QStringLiteral("frmSplash"));
    gallery.screens().show(QStringLiteral("Dialog"));
    gallery.save(QStringLiteral("Dialog"));
}
