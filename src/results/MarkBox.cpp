/*
 * Takes no keyboard focus, so the space key never reaches the box; the header's hitButton shuts
 * out the mouse.
 */
#include "MarkBox.h"

MarkBox::MarkBox(QWidget *parent)
    : QCheckBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}
