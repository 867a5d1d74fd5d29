#include "app/access/Announcer.h"

#include "app/access/AccessibleRoles.h"
#include "app/access/ArrangementScale.h"

Announcer::Announcer(QWidget *window)
    : QLabel(window)
{
    AccessibleRoles::alertLabel(this);
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    ArrangementScale::keepOut(this);
}

void Announcer::say(QWidget *control, const QString &text)
{
    QWidget *window = control->window();
    auto *announcer = window->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer)
        announcer = new Announcer(window);
    // A screen reader speaks an alert as it appears, so it appears anew for every message.
    announcer->hide();
    announcer->setText(text);
    announcer->show();
}
