/*
 * Builds the exhibit button at its place, in the sans-serif font; Enter elsewhere never presses
 * it.
 */
#include "app/widgets/ExhibitButton.h"

#include "app/widgets/Look.h"

ExhibitButton::ExhibitButton(QWidget *parent, const QRect &place)
    : QPushButton(tr("E x h i b i t"), parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setGeometry(place);
    setFont(Look::sansSerif(12));
    setAutoDefault(false);
}
