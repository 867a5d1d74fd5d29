/*
 * Makes a QLabel that has been given a name read as that name plus its current text as the value.
 * name() installs an accessibility factory and marks the label with a dynamic property. From then
 * on, the factory answers only for QLabels that carry the mark and returns null for everything
 * else, so the toolkit builds its usual interface for those.
 */
#include "ValueLabel.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr const char *ValueKey = "quorvaneValueLabel";

class NamedValue final : public QAccessibleWidget
{
public:
    explicit NamedValue(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The value is read live, so it is never behind what the screen shows.
        if (t == QAccessible::Value || t == QAccessible::Description)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *namedValue(const QString &className, QObject *object)
{
    // The class-name check is exact, so a subclass of QLabel reports its own class name and is
    // never matched.
    if (className == QLatin1String("QLabel") && object && object->property(ValueKey).toBool())
        return new NamedValue(static_cast<QLabel *>(object));
    return nullptr;
}

} // namespace

namespace ValueLabel {

void name(QLabel *label, const QString &name)
{
    // The static initialiser runs on the first call only, so the factory is installed once per
    // process, however many labels are named.
    static const bool installed = (QAccessible::installFactory(&namedValue), true);
    Q_UNUSED(installed);
    label->setProperty(ValueKey, true);
    label->setAccessibleName(name);
}

} // namespace ValueLabel
