#pragma once

#include "HistoryChartView.h"

#include "history/FinishedAttempt.h"

// The scores of a candidate's attempts over time, 0 to 1000: one line per exam, the pass mark
// drawn across.
class ScoreChart final : public HistoryChartView
{
    Q_OBJECT

public:
    explicit ScoreChart(QWidget *parent = nullptr);

    void setAttempts(const QList<FinishedAttempt> &attempts);

    // The colour of each exam's line, shared with the tables that name the exam.
    static QColor examColour(int exam);
};
