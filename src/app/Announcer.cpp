/*
 * Gives each top-level window a single zero-size label, made on first use, that assistive
 * technology sees as an alert whose name is the label's text. say finds that label among the
 * window's direct children or creates it there. It then hides the label, sets the new text and
 * shows it again, so every message is a new appearance. The alert factory is installed when the
 * first Announcer is constructed.
 */
#include "Announcer.h"

#include "ArrangementScale.h"

#include <QAccessibleWidget>

namespace {

class Alert final : public QAccessibleWidget
{
public:
    explicit Alert(QWidget *label)
        : QAccessibleWidget(label, QAccessible::AlertMessage)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<QLabel *>(widget())->text() : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *alert(const QString &className, QObject *object)
{
    if (className == QLatin1String("Announcer") && object && object->isWidgetType())
        return new Alert(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window)
    : QLabel(window)
{
    static const bool installed = (QAccessible::installFactory(&alert), true);
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("announcer"));
    // With zero size and no focus policy the label takes no room on screen and the keyboard never
    // lands on it.
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    ArrangementScale::keepOut(this);
}

void Announcer::say(QWidget *control, const QString &text)
{
    QWidget *window = control->window();
    // Searching only direct children is enough, because every Announcer is created with the window
    // itself as its parent.
    auto *announcer = window->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer)
        announcer = new Announcer(window);
    // A screen reader speaks an alert as it appears, so it appears anew for every message.
    announcer->hide();
    announcer->setText(text);
    announcer->show();
}
