/*
 * Draws the share right per topic as horizontal bars. The constructor builds the series, its
 * single bar set and both axes once. After that, setShares only swaps the set's values and the
 * category axis's titles, so the axes stay attached. Values are percentages, and each bar shows
 * its value inside its end.
 */
#include "TopicChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QValueAxis>

TopicChart::TopicChart(QWidget *parent)
    : HistoryChartView(QStringLiteral("topicChart"), 11, parent)
    , m_series(new QHorizontalBarSeries)
    , m_set(new QBarSet(tr("Share right")))
    , m_topics(new QBarCategoryAxis)
    , m_share(new QValueAxis)
{
    setAccessibleName(tr("Share right per topic"));
    setAccessibleDescription(tr("A bar chart of the share right per topic; the table of topics holds the same figures."));
    QChart *c = chart();
    c->legend()->hide();
    m_set->setColor(QColor(31, 94, 168));
    m_set->setLabelColor(Qt::white);
    m_series->append(m_set);
    m_series->setLabelsVisible(true);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    m_series->setLabelsFormat(QStringLiteral("@value %"));
    m_series->setBarWidth(0.7);
    c->addSeries(m_series);
    // Shares are percentages, so the scale is fixed at 0 to 100. Six ticks give one label every
    // 20.
    m_share->setRange(0, 100);
    m_share->setTickCount(6);
    m_share->setLabelFormat(QStringLiteral("%d %%"));
    c->addAxis(m_topics, Qt::AlignLeft);
    c->addAxis(m_share, Qt::AlignBottom);
    m_series->attachAxis(m_topics);
    m_series->attachAxis(m_share);
    applyFont();
}

void TopicChart::setShares(const QList<TopicShare> &shares)
{
    // Empties the set in place rather than replacing it, so the series keeps its one set and its
    // axes.
    m_set->remove(0, m_set->count());
    QStringList titles;
    QList<qreal> values;
    // The axis lists its categories from the bottom up.
    for (auto it = shares.crbegin(); it != shares.crend(); ++it) {
        values << it->percent();
        // The axis keeps one category per name: two topics of one title are told apart by ID.
        titles << (titles.contains(it->title) ? QStringLiteral("%1 (%2)").arg(it->title, it->topic) : it->title);
    }
    // Titles and values are built in the same reversed order, so the nth title labels the nth
    // value. Given A, B, C, the axis holds C, B, A from the bottom up, which puts A at the top.
    m_topics->setCategories(titles);
    m_set->append(values);
}
