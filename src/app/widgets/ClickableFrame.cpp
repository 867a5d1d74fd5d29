#include "app/widgets/ClickableFrame.h"

#include <QMouseEvent>

void ClickableFrame::mousePressEvent(QMouseEvent *event)
{
    // Labels pass their clicks on to the frame; only a click on bare frame counts.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr)
        emit clicked();
    QFrame::mousePressEvent(event);
}
