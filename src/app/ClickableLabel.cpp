/*
 * A label that emits clicked in three cases: a left-button release inside it, or Space, Return or
 * Enter pressed with no modifier. It takes keyboard focus and draws a focus rectangle while it has
 * focus. Its accessibility factory exposes it as a Button whose single press action emits the same
 * clicked signal. The label's text is used as its name when no accessible name has been set.
 */
#include "ClickableLabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

class PressableLabel final : public QAccessibleWidget
{
public:
    explicit PressableLabel(ClickableLabel *label)
        : QAccessibleWidget(label, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The explicit accessible name wins. Only when it is empty does the visible text serve as
        // the name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            emit static_cast<ClickableLabel *>(widget())->clicked();
    }
};

QAccessibleInterface *pressableLabel(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClickableLabel") && object && object->isWidgetType())
        return new PressableLabel(static_cast<ClickableLabel *>(object));
    return nullptr;
}

} // namespace

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // The factory is installed on the first construction only; every later label finds it already
    // in place.
    static const bool installed = (QAccessible::installFactory(&pressableLabel), true);
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label emits nothing, so pressing and then dragging away cancels the
    // click, as on a button. The base class still receives the event either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    // Any modifier makes it an ordinary key: Shift+Space, for example, goes to QLabel unchanged.
    const bool press = event->modifiers() == Qt::NoModifier
                       && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (!press) {
        QLabel::keyPressEvent(event);
        return;
    }
    // A press key is taken here and is not passed on to QLabel.
    emit clicked();
}

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The keyboard's place, drawn inside the border as on a button.
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The rectangle sits 2 px inside the contents rectangle on every side.
    focus.rect = contentsRect().adjusted(2, 2, -2, -2);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}
