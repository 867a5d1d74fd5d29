/*
 * Makes a plain-text label act as a link. It emits activated with its target on a left click
 * released inside it, or on Return, Enter or Space. It draws a focus frame while focused and stays
 * underlined across font changes. The help screen connects activated to its link opening.
 */
#include "LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

LinkLabel::LinkLabel(const QString &text, const QUrl &target, QWidget *parent)
    : QLabel(text, parent), m_target(target)
{
    // As plain text, a caption containing markup is shown exactly as written.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(target.toString());
    keepUnderlined();
    QPalette p = palette();
    // The text is painted in the palette's link colour.
    p.setColor(QPalette::WindowText, p.color(QPalette::Link));
    setPalette(p);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label cancels the click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated(m_target);
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit activated(m_target);
        // The key is consumed here and never reaches QLabel's own handling.
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // A label draws no focus of its own; keyboard users must see where they are.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void LinkLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        keepUnderlined();
    QLabel::changeEvent(event);
}

void LinkLabel::keepUnderlined()
{
    // Whatever font the screen gives the link, it stays underlined.
    if (font().underline())
        return;
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}
