/*
 * Starts the shell and saves its main window, then saves the splash and instructions screens for
 * exam 1.
 */
#include "Gallery.h"

void drawShellScreens(Gallery &gallery)
{
    gallery.shell().start();
    gallery.save(ScreenNames::MainWindow);

    gallery.values().ExamSelector = 1;
    gallery.screens().show(ScreenNames::Splash);
    gallery.save(ScreenNames::Splash);
    gallery.screens().show(ScreenNames::Instructions);
    gallery.save(ScreenNames::Instructions);
}
