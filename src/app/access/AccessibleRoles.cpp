/*
 * Overrides what assistive technology is told about chosen widgets. Each public call stores a role
 * number in a dynamic property and, through give(), installs one factory on first use. For each
 * widget, the factory reads that property: Window gives a plain window interface for any widget,
 * and the label roles give an OwnLabel that reads the label's text live. Unmarked widgets get
 * null, which leaves them to the toolkit's usual interfaces.
 */
#include "app/access/AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr const char *RoleKey = "quorvaneAccessibleRole";

// Value starts at 1 because a missing property reads back through toInt() as 0, and 0 must mean
// that no role was given.
enum class OwnRole { Value = 1, Pressable, Alert, Window };

// A label whose own text is what assistive technology reads, under the role it is given.
class OwnLabel final : public QAccessibleWidget
{
public:
    OwnLabel(QLabel *label, OwnRole role)
        : QAccessibleWidget(label, accessibleRole(role))
        , m_role(role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString shown = static_cast<QLabel *>(widget())->text();
        // A value is read live, so it is never behind what the screen shows.
        if (m_role == OwnRole::Value && (t == QAccessible::Value || t == QAccessible::Description))
            return shown;
        // Pressable and Alert labels are named by their shown text unless an accessible name was
        // set, in which case that name wins.
        if (m_role != OwnRole::Value && t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shown;
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        // Only a Pressable label offers the press action; the other roles keep the base actions.
        return m_role == OwnRole::Pressable ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // The press is turned into the label's clicked() signal, invoked by name through the
        // meta-object system.
        if (m_role == OwnRole::Pressable && action == pressAction())
            QMetaObject::invokeMethod(widget(), "clicked");
        else
            QAccessibleWidget::doAction(action);
    }

private:
    static QAccessible::Role accessibleRole(OwnRole role)
    {
        switch (role) {
        case OwnRole::Pressable:
            return QAccessible::Button;
        case OwnRole::Alert:
            return QAccessible::AlertMessage;
        default:
            return QAccessible::StaticText;
        }
    }

    OwnRole m_role;
};

QAccessibleInterface *ownRole(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // A widget with no stored role converts to OwnRole(0), which matches no case below, so it
    // falls through to null.
    const auto role = OwnRole(object->property(RoleKey).toInt());
    if (role == OwnRole::Window)
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    // Window applies to any widget, but the other roles take effect only on QLabels; a non-label
    // given such a role gets null.
    if (auto *label = qobject_cast<QLabel *>(object); label && int(role) != 0)
        return new OwnLabel(label, role);
    return nullptr;
}

void give(QWidget *widget, OwnRole role)
{
    static const bool installed = (QAccessible::installFactory(&ownRole), true);
    Q_UNUSED(installed);
    widget->setProperty(RoleKey, int(role));
}

} // namespace

namespace AccessibleRoles {

void valueLabel(QLabel *label, const QString &name)
{
    give(label, OwnRole::Value);
    label->setAccessibleName(name);
}

void pressableLabel(QLabel *label)
{
    give(label, OwnRole::Pressable);
}

void alertLabel(QLabel *label)
{
    give(label, OwnRole::Alert);
}

void screenWindow(QWidget *window)
{
    // Main windows and dialogs already say what they are.
    if (window->metaObject() == &QWidget::staticMetaObject)
        give(window, OwnRole::Window);
}

} // namespace AccessibleRoles
