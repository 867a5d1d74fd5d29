#include "Gallery.h"

#include <QWidget>

void drawInfoScreens(Gallery &gallery)
{
    for (const char *name : {"Form31", "Form32", "Form33", "Form34"}) {
        const QString screen = QString::fromLatin1(name);
        gallery.screens().show(screen);
        gallery.save(screen);
        gallery.screens().hide(screen);
    }
    // The ordering link with the keyboard's focus on it.
    gallery.screens().show(QStringLiteral("Form34"));
    if (auto *link = gallery.control<QWidget>(QStringLiteral("Form34"), QStringLiteral("HyperLink2")))
        link->setFocus();
    gallery.save(QStringLiteral("Form34"), QStringLiteral("link-focus"));
    gallery.screens().hide(QStringLiteral("Form34"));

    gallery.screens().show(QStringLiteral("frmAbout"));
    gallery.save(QStringLiteral("frmAbout"));
}
