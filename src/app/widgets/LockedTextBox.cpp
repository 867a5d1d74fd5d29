/*
 * Makes a text box that is read-only but still selectable. When the pixel ratio is fractional, it
 * also lays a child widget over the whole box that paints the box's sunken frame again. The box's
 * own resizes, and z-order changes of its parts, bring that child back to full size and to the
 * top.
 */
#include "app/widgets/LockedTextBox.h"

#include "app/access/ArrangementScale.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

class LockedTextBox::FrameOnTop final : public QWidget
{
public:
    explicit FrameOnTop(LockedTextBox *box)
        : QWidget(box)
        , m_box(box)
    {
        // Clicks and drags go through to the text area beneath, so text selection works as it does
        // without the overlay.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No background is painted, so only the frame lines cover the box and the text stays
        // visible.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        ArrangementScale::keepOut(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Shape, state and line widths come from the box, so these lines fall where the box's own
        // frame lines are.
        QStyleOptionFrame frame;
        frame.initFrom(m_box);
        frame.rect = rect();
        frame.frameShape = m_box->frameShape();
        frame.state |= QStyle::State_Sunken;
        frame.lineWidth = m_box->lineWidth();
        frame.midLineWidth = m_box->midLineWidth();
        QPainter painter(this);
        style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, m_box);
    }

private:
    LockedTextBox *m_box;
};

LockedTextBox::LockedTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const qreal ratio = devicePixelRatioF();
    // At a whole ratio such as 1 or 2 nothing is made and later events do nothing. At 1.5, floor
    // gives 1, so the overlay is made. The ratio is read once, when the box is built.
    if (ratio != std::floor(ratio)) {
        m_frameOnTop = new FrameOnTop(this);
        m_frameOnTop->setObjectName(QStringLiteral("frameOnTop"));
        // The box raises its scroll bar whenever it lays out its parts.
        for (QObject *part : children()) {
            // Filters go only on the parts that exist now, and not on the overlay itself.
            if (part != m_frameOnTop)
                part->installEventFilter(this);
        }
    }
}

bool LockedTextBox::event(QEvent *event)
{
    // The base class lays out the parts first, so the overlay is resized and raised after them and
    // ends above them.
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Resize)
        keepFrameOnTop();
    return handled;
}

bool LockedTextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ZOrderChange)
        keepFrameOnTop();
    // The base filter still sees the event, so the box's own handling of its parts is kept.
    return QPlainTextEdit::eventFilter(watched, event);
}

void LockedTextBox::keepFrameOnTop()
{
    if (m_frameOnTop) {
        m_frameOnTop->setGeometry(rect());
        m_frameOnTop->raise();
    }
}
