#include "TopicChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QValueAxis>

TopicChart::TopicChart(QWidget *parent)
    : HistoryChartView(QStringLiteral("topicChart"), 14, parent)
{
    setAccessibleName(tr("Share right per topic"));
    setAccessibleDescription(tr("A bar chart of the share right per topic; the table of topics holds the same figures."));
    chart()->legend()->hide();
}

void TopicChart::setShares(const QList<TopicShare> &shares)
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    if (shares.isEmpty())
        return;

    auto *set = new QBarSet(tr("Share right"));
    set->setColor(QColor(31, 94, 168));
    set->setLabelColor(Qt::black);
    QStringList titles;
    // The axis lists its categories from the bottom up.
    for (auto it = shares.crbegin(); it != shares.crend(); ++it) {
        *set << it->percent();
        // The axis keeps one category per name: two topics of one title are told apart by ID.
        titles << (titles.contains(it->title) ? QStringLiteral("%1 (%2)").arg(it->title, it->topic) : it->title);
    }
    auto *series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideBase);
    series->setLabelsFormat(QStringLiteral("@value %"));
    series->setBarWidth(0.7);
    c->addSeries(series);

    auto *topics = new QBarCategoryAxis;
    topics->append(titles);
    auto *share = new QValueAxis;
    share->setRange(0, 100);
    share->setTickCount(6);
    share->setLabelFormat(QStringLiteral("%d %%"));
    c->addAxis(topics, Qt::AlignLeft);
    c->addAxis(share, Qt::AlignBottom);
    series->attachAxis(topics);
    series->attachAxis(share);
    applyFont();
}
