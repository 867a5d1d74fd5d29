#pragma once

#include "HistoryChartView.h"
#include "HistoryFigures.h"

// The share right per topic in one attempt, as horizontal bars, the weakest topic at the top.
class TopicChart final : public HistoryChartView
{
    Q_OBJECT

public:
    explicit TopicChart(QWidget *parent = nullptr);

    // In the order given, the first at the top.
    void setShares(const QList<TopicShare> &shares);
};
