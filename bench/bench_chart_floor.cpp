// The history window's two charts alone: what any window with them costs. In a program that has
// painted a window already (its fonts loaded, as Orvex's main window has), a bare window made with
// a line chart of 1,000 scores over time in three series and a bar chart of seven topics, until
// painted. A program of its own: the one it is measured beside loads Qt Charts only with the window.
//   bench_chart_floor --run    (one run; prints "charts MS")
#include "BenchSupport.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QElapsedTimer>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QTextStream>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

constexpr int Attempts = 1000;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

int chartFloorOnce()
{
    QLabel first(QStringLiteral("Quorvane"));
    first.show();
    if (!BenchSupport::waitPainted(&first))
        qFatal("the first window was not painted");

    QElapsedTimer timer;
    timer.start();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *scores = new QChartView(new QChart);
    scores->setRenderHint(QPainter::Antialiasing);
    auto *time = new QDateTimeAxis;
    auto *score = new QValueAxis;
    scores->chart()->addAxis(time, Qt::AlignBottom);
    scores->chart()->addAxis(score, Qt::AlignLeft);
    const qint64 start = QDateTime(QDate(2024, 1, 8), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int exam = 0; exam < 3; ++exam) {
        QList<QPointF> points;
        for (int n = exam; n < Attempts; n += 3)
            points.append(QPointF(double(start + qint64(n) * 8 * 3600 * 1000), 500 + (n * 37) % 500));
        auto *series = new QLineSeries;
        series->replace(points);
        scores->chart()->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(score);
    }
    time->setRange(QDateTime::fromMSecsSinceEpoch(start), QDateTime::fromMSecsSinceEpoch(start + qint64(Attempts) * 8 * 3600 * 1000));
    score->setRange(0, 1000);
    auto *topics = new QChartView(new QChart);
    topics->setRenderHint(QPainter::Antialiasing);
    auto *bars = new QHorizontalBarSeries;
    auto *set = new QBarSet(QStringLiteral("Share right"));
    auto *names = new QBarCategoryAxis;
    for (int t = 1; t <= 7; ++t) {
        *set << 10 * t;
        names->append(QStringLiteral("Topic %1").arg(t));
    }
    bars->append(set);
    topics->chart()->addSeries(bars);
    topics->chart()->addAxis(names, Qt::AlignLeft);
    bars->attachAxis(names);
    layout->addWidget(scores);
    layout->addWidget(topics);
    window.resize(1024, 768);
    window.show();
    if (!BenchSupport::waitPainted(&window))
        qFatal("the chart window was not painted");
    QTextStream(stdout) << "charts " << msSince(timer) << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    return chartFloorOnce();
}
