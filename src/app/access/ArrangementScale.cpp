#include "app/access/ArrangementScale.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

namespace {

constexpr const char *FactorKey = "quorvaneScale";
constexpr const char *PlaceKey = "quorvaneBasePlace";
constexpr const char *MinimumKey = "quorvaneBaseMinimum";
constexpr const char *MaximumKey = "quorvaneBaseMaximum";
constexpr const char *FontKey = "quorvaneBaseFont";
constexpr const char *FitsKey = "quorvaneTextFits";
constexpr const char *OutsideKey = "quorvaneOutsideArrangement";

// Edges are scaled, not sizes, so that controls that touched or lined up still do.
int scaled(int length, double factor)
{
    return int(std::lround(length * factor));
}

QRect scaled(const QRect &r, double factor)
{
    const int left = scaled(r.x(), factor);
    const int top = scaled(r.y(), factor);
    return QRect(left, top, scaled(r.x() + r.width(), factor) - left, scaled(r.y() + r.height(), factor) - top);
}

QSize scaled(const QSize &s, double factor)
{
    const auto side = [factor](int v) { return v >= QWIDGETSIZE_MAX ? v : scaled(v, factor); };
    return QSize(side(s.width()), side(s.height()));
}

template<typename T>
T remembered(QWidget *widget, const char *key, const T &now)
{
    const QVariant stored = widget->property(key);
    if (stored.isValid())
        return stored.value<T>();
    widget->setProperty(key, QVariant::fromValue(now));
    return now;
}

QFont scaled(QFont font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(scaled(font.pixelSize(), factor));
    return font;
}

// Only fonts set on the control itself: the others follow their parent's.
void scaleFont(QWidget *widget, double factor)
{
    if (!widget->isWindow() && !widget->testAttribute(Qt::WA_SetFont) && !widget->property(FontKey).isValid())
        return;
    widget->setFont(scaled(remembered(widget, FontKey, widget->font()), factor));
}

void scaleLimits(QWidget *widget, double factor)
{
    const QSize minimum = remembered(widget, MinimumKey, widget->minimumSize());
    const QSize maximum = remembered(widget, MaximumKey, widget->maximumSize());
    widget->setMinimumSize(scaled(minimum, factor));
    widget->setMaximumSize(scaled(maximum, factor));
}

void scaleChildren(QWidget *parent, double factor);

// The style draws a check box's box at one size whatever the font.
void scaleIndicator(QCheckBox *box, double factor)
{
    if (factor == 1.0) {
        box->setStyleSheet(QString());
        return;
    }
    const int side = scaled(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box), factor);
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(side));
}

// Text does not grow exactly with its font: a one-line label that was as wide as its text
// would lose its last letters.
QRect roomForText(QWidget *control, QRect place, bool fitted)
{
    auto *label = qobject_cast<QLabel *>(control);
    if (label && fitted && !label->wordWrap())
        place.setWidth(qMax(place.width(), label->sizeHint().width()));
    return place;
}

void scaleControl(QWidget *control, double factor)
{
    const bool fitted = remembered(control, FitsKey, control->sizeHint().width() <= control->width());
    scaleFont(control, factor);
    if (auto *box = qobject_cast<QCheckBox *>(control))
        scaleIndicator(box, factor);
    scaleLimits(control, factor);
    const QRect place = scaled(remembered(control, PlaceKey, control->geometry()), factor);
    control->setGeometry(factor == 1.0 ? place : roomForText(control, place, fitted));
    // A scroll area's own parts are placed by the area itself; only the page it shows is ours.
    if (auto *area = qobject_cast<QScrollArea *>(control)) {
        if (area->widget())
            scaleControl(area->widget(), factor);
        return;
    }
    if (qobject_cast<QAbstractScrollArea *>(control))
        return;
    scaleChildren(control, factor);
}

void scaleChildren(QWidget *parent, double factor)
{
    for (QObject *child : parent->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        // Windows of their own (dialogs) and the toolkit's inner parts are not part of the arrangement.
        if (!control || control->isWindow() || control->objectName().startsWith(QLatin1String("qt_"))
            || control->property(OutsideKey).toBool())
            continue;
        scaleControl(control, factor);
    }
}

void keepOnScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen || !window->isVisible())
        return;
    const QRect room = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveRight(qMin(frame.right(), room.right()));
    frame.moveBottom(qMin(frame.bottom(), room.bottom()));
    frame.moveLeft(qMax(frame.left(), room.left()));
    frame.moveTop(qMax(frame.top(), room.top()));
    if (frame.topLeft() != window->frameGeometry().topLeft())
        window->move(frame.topLeft());
}

} // namespace

namespace ArrangementScale {

void apply(QWidget *window, double factor)
{
    if (factor == factorOf(window))
        return;
    window->setProperty(FactorKey, factor);
    scaleFont(window, factor);
    // The window keeps its place on the desktop; only its size grows.
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QSize size = remembered(window, PlaceKey, QRect(QPoint(), window->size())).size();
    scaleLimits(window, factor);
    scaleChildren(window, factor);
    if (!fixed && (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    window->resize(scaled(size, factor));
    keepOnScreen(window);
}

void keepOut(QWidget *control)
{
    control->setProperty(OutsideKey, true);
}

double factorOf(const QWidget *window)
{
    const QVariant factor = window->property(FactorKey);
    return factor.isValid() ? factor.toDouble() : 1.0;
}

void matchDialog(QWidget *dialog, const QWidget *over)
{
    if (!over)
        return;
    const double factor = factorOf(over->window());
    if (factor != 1.0)
        dialog->setFont(scaled(dialog->font(), factor));
}

} // namespace ArrangementScale
