#include "Gallery.h"

void drawInfoScreens(Gallery &gallery)
{
    for (const char *name : {"Form31", "Form32", "Form33", "Form34", "frmAbout"}) {
        gallery.screens().show(QString::fromLatin1(name));
        gallery.save(QString::fromLatin1(name));
    }
}
