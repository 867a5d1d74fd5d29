#pragma once

#include <QChartView>

// A chart in the history window. Its texts follow the window's font, so the zoom keys draw the
// chart larger as they draw every control, and its height grows with them. It takes no focus:
// a table beside it holds the same figures for the keyboard and for screen readers.
class HistoryChartView : public QChartView
{
    Q_OBJECT

public:
    // `lines`: the chart's least height, in lines of the window's text.
    HistoryChartView(const QString &name, int lines, QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;
    // Gives the chart's legend, axes and labels the widget's font; a new series and axes call it too.
    void applyFont();

private:
    int m_lines;
};
