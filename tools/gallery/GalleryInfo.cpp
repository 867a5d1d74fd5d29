/*
 * Saves the four help screens, then the ordering help again with focus on one link, and finally
 * the About screen.
 */
#include "Gallery.h"

#include <QWidget>

void drawInfoScreens(Gallery &gallery)
{
    for (const ScreenName screen :
         {ScreenNames::HelpNavigation, ScreenNames::HelpCertification, ScreenNames::HelpReadMe, ScreenNames::HelpOrdering}) {
        gallery.screens().show(screen);
        gallery.save(screen);
        gallery.screens().hide(screen);
    }
    // The ordering link with the keyboard's focus on it.
    gallery.screens().show(ScreenNames::HelpOrdering);
    // Focus is set only when the link is found, and the save runs either way.
    if (auto *link = gallery.control<QWidget>(ScreenNames::HelpOrdering, QStringLiteral("HyperLink2")))
        link->setFocus();
    gallery.save(ScreenNames::HelpOrdering, QStringLiteral("link-focus"));
    gallery.screens().hide(ScreenNames::HelpOrdering);

    gallery.screens().show(ScreenNames::About);
    gallery.save(ScreenNames::About);
}
