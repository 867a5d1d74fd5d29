#pragma once

#include <QPageLayout>
#include <QRect>
#include <QSize>

// Where a picture goes on a printed page: as large as the printable area allows, its aspect
// kept, centred, on the page turned the way that gives it the most room.
namespace PagePlacement {

// The layout turned to the orientation in which the picture prints largest (portrait on a tie).
QPageLayout bestLayout(const QSize &picture, const QPageLayout &layout);
// The picture's place inside the printable area, in the area's own coordinates.
QRect fit(const QSize &picture, const QRect &area);

} // namespace PagePlacement
