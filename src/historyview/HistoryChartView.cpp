/*
 * Keeps a chart view's texts and least height in step with the widget's font. The constructor
 * gives the chart a plain look that takes no focus and calls applyFont once. Each later font
 * change calls it again, so the legend, axes, bar labels, height and margins follow the zoom.
 */
#include "HistoryChartView.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QEvent>
#include <QLegend>

HistoryChartView::HistoryChartView(const QString &name, int lines, QWidget *parent)
    : QChartView(new QChart, parent), m_lines(lines)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::StyledPanel);
    chart()->setBackgroundRoundness(0);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    applyFont();
}

void HistoryChartView::changeEvent(QEvent *event)
{
    QChartView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyFont();
}

void HistoryChartView::applyFont()
{
    const QFont text = font();
    QFont small = text;
    // The small font is nine tenths of the text's point size. A font with no point size
    // (pixel-sized, where pointSizeF is -1) gets its own value back rather than a scaled one.
    small.setPointSizeF(text.pointSizeF() > 0 ? text.pointSizeF() * 0.9 : text.pointSizeF());
    chart()->legend()->setFont(small);
    chart()->setTitleFont(text);
    for (QAbstractAxis *axis : chart()->axes()) {
        axis->setLabelsFont(small);
        axis->setTitleFont(text);
    }
    for (QAbstractSeries *series : chart()->series()) {
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
            for (QBarSet *set : bars->barSets())
                set->setLabelFont(small);
        }
    }
    // With lines at 12 and a 16-pixel line of text, the chart asks for at least 192 pixels.
    setMinimumHeight(fontMetrics().height() * m_lines);
    // Room at the right for half of the last label of a time axis, which is centred on its tick.
    const int character = fontMetrics().averageCharWidth();
    // With an average character of 8 pixels, the margins are 8 at the left, 4 above and below, and
    // 24 at the right.
    chart()->setMargins(QMargins(character, character / 2, character * 3, character / 2));
}
