#pragma once

#include "HistoryChartView.h"
#include "HistoryFigures.h"

class QBarCategoryAxis;
class QBarSet;
class QHorizontalBarSeries;
class QValueAxis;

// The share right per topic in one attempt, as horizontal bars, the weakest topic at the top.
// Its bars and axes are made once and given new figures.
class TopicChart final : public HistoryChartView
{
    Q_OBJECT

public:
    explicit TopicChart(QWidget *parent = nullptr);

    // In the order given, the first at the top.
    void setShares(const QList<TopicShare> &shares);

private:
    QHorizontalBarSeries *m_series;
    QBarSet *m_set;
    QBarCategoryAxis *m_topics;
    QValueAxis *m_share;
};
