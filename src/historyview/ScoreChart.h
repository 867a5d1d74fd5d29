#pragma once

#include "HistoryChartView.h"

#include "history/FinishedAttempt.h"

#include <array>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

// The scores of a candidate's attempts over time, 0 to 1000: one line per exam, the pass mark
// drawn across. The lines and axes are made once and given new points, so that a chart shown
// again and again draws nothing of what it showed before.
class ScoreChart final : public HistoryChartView
{
    Q_OBJECT

public:
    explicit ScoreChart(QWidget *parent = nullptr);

    void setAttempts(const QList<FinishedAttempt> &attempts);

    // The colour of each exam's line.
    static QColor examColour(int exam);

private:
    QDateTimeAxis *m_time;
    QValueAxis *m_score;
    std::array<QLineSeries *, 3> m_exams;
    QLineSeries *m_pass;
};
