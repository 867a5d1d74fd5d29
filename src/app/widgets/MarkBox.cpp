#include "app/widgets/MarkBox.h"

MarkBox::MarkBox(QWidget *parent, const QString &name, const QRect &place)
    : QCheckBox(parent)
{
    setObjectName(name);
    setGeometry(place);
    // Nothing to change here, so the keyboard passes it by.
    setFocusPolicy(Qt::NoFocus);
}
