/*
 * Sizes a picture for a page. bestLayout compares the scale the picture would get in the portrait
 * and landscape printable areas. fit centres the picture, with its aspect kept, inside an area.
 */
#include "PagePlacement.h"

namespace PagePlacement {

namespace {

// The smaller of the two ratios is the largest scale that fits both ways. An empty picture scores
// 0, so both orientations tie and portrait is chosen.
qreal scaleIn(const QSize &picture, const QSizeF &area)
{
    if (picture.isEmpty())
        return 0;
    return qMin(area.width() / picture.width(), area.height() / picture.height());
}

QPageLayout turned(QPageLayout layout, QPageLayout::Orientation orientation)
{
    layout.setOrientation(orientation);
    return layout;
}

} // namespace

QPageLayout bestLayout(const QSize &picture, const QPageLayout &layout)
{
    const QPageLayout portrait = turned(layout, QPageLayout::Portrait);
    const QPageLayout landscape = turned(layout, QPageLayout::Landscape);
    const qreal portraitScale = scaleIn(picture, portrait.paintRect(QPageLayout::Point).size());
    const qreal landscapeScale = scaleIn(picture, landscape.paintRect(QPageLayout::Point).size());
    return landscapeScale > portraitScale ? landscape : portrait;
}

QRect fit(const QSize &picture, const QRect &area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    // Halving the slack centres the picture. Example: 400×300 in 1000×500 scales to 666×500 and
    // sits (1000 − 666) / 2 = 167 in from the left, 0 from the top.
    const QPoint margin((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    return QRect(area.topLeft() + margin, size);
}

} // namespace PagePlacement
