/*
 * Marks widgets with dynamic properties and installs, once per process, an accessibility factory
 * that reads those marks. A marked QLabel becomes static text whose value and description are its
 * current text. A marked plain QWidget becomes a Window. Every other object gets nullptr from the
 * factory, so the toolkit's usual interface applies to it.
 */
#include "AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr const char *ValueKey = "quorvaneValueLabel";
constexpr const char *WindowKey = "quorvaneScreenWindow";

class NamedValue final : public QAccessibleWidget
{
public:
    explicit NamedValue(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    // Value and Description both return the label's text, while Name stays the accessible name set
    // in valueLabel. A screen reader therefore hears, for example, "Time left" and then
    // "01:29:59".
    QString text(QAccessible::Text t) const override
    {
        // The value is read live, so it is never behind what the screen shows.
        if (t == QAccessible::Value || t == QAccessible::Description)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *ownRole(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("QLabel") && object->property(ValueKey).toBool())
        return new NamedValue(static_cast<QLabel *>(object));
    if (className == QLatin1String("QWidget") && object->property(WindowKey).toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

void installOnce()
{
    // The static initialiser runs installFactory on the first call from either public function and
    // never again, so the factory is registered exactly once. The comma expression exists only to
    // give the static a bool value.
    static const bool installed = (QAccessible::installFactory(&ownRole), true);
    Q_UNUSED(installed);
}

} // namespace

namespace AccessibleRoles {

void valueLabel(QLabel *label, const QString &name)
{
    installOnce();
    label->setProperty(ValueKey, true);
    label->setAccessibleName(name);
}

void screenWindow(QWidget *window)
{
    installOnce();
    window->setProperty(WindowKey, true);
}

} // namespace AccessibleRoles
