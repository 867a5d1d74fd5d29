#include "ScoreChart.h"

#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMap>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr qint64 HalfDay = 12LL * 3600 * 1000;

} // namespace

ScoreChart::ScoreChart(QWidget *parent)
    : HistoryChartView(QStringLiteral("scoreChart"), 16, parent)
{
    setAccessibleName(tr("Scores over time"));
    setAccessibleDescription(tr("A line chart of the scores; the table of attempts holds the same figures."));
}

QColor ScoreChart::examColour(int exam)
{
    switch (exam) {
    case 1:
        return QColor(31, 94, 168);
    case 2:
        return QColor(214, 120, 0);
    case 3:
        return QColor(30, 140, 70);
    default:
        return QColor(90, 90, 90);
    }
}

void ScoreChart::setAttempts(const QList<FinishedAttempt> &attempts)
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    if (attempts.isEmpty())
        return;

    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (const FinishedAttempt &a : attempts) {
        first = std::min(first, a.endedAt.toMSecsSinceEpoch());
        last = std::max(last, a.endedAt.toMSecsSinceEpoch());
    }
    // A single day's attempts still get a span to be drawn across.
    const qint64 margin = std::max(HalfDay, (last - first) / 40);
    first -= margin;
    last += margin;

    auto *time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("d MMM yyyy"));
    time->setTickCount(5);
    time->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    auto *score = new QValueAxis;
    score->setRange(0, 1000);
    score->setTickCount(6);
    score->setLabelFormat(QStringLiteral("%d"));
    score->setTitleText(tr("Score"));
    c->addAxis(time, Qt::AlignBottom);
    c->addAxis(score, Qt::AlignLeft);

    QMap<int, QLineSeries *> perExam;
    for (const FinishedAttempt &a : attempts) {
        QLineSeries *&series = perExam[a.exam];
        if (!series) {
            series = new QLineSeries;
            series->setName(tr("Exam %1").arg(a.exam));
        }
        series->append(double(a.endedAt.toMSecsSinceEpoch()), a.score);
    }
    for (auto it = perExam.cbegin(); it != perExam.cend(); ++it) {
        QLineSeries *series = it.value();
        QPen pen(examColour(it.key()));
        pen.setWidthF(2);
        series->setPen(pen);
        series->setPointsVisible(true);
        series->setMarkerSize(6);
        // Points appear in time order whatever order the attempts came in.
        QList<QPointF> points = series->points();
        std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        series->replace(points);
        c->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(score);
    }

    // The pass mark as it stood at each attempt; one level drawn across the whole span.
    QList<std::pair<qint64, int>> marks;
    for (const FinishedAttempt &a : attempts)
        marks.append({a.endedAt.toMSecsSinceEpoch(), a.passMark});
    std::sort(marks.begin(), marks.end());
    auto *pass = new QLineSeries;
    int level = marks.constFirst().second;
    pass->append(double(first), level);
    for (const auto &[when, mark] : std::as_const(marks)) {
        if (mark == level)
            continue;
        pass->append(double(when), level);
        pass->append(double(when), mark);
        level = mark;
    }
    pass->append(double(last), level);
    pass->setName(level == marks.constFirst().second && pass->count() == 2 ? tr("Pass mark (%1)").arg(level)
                                                                         : tr("Pass mark"));
    QPen dashed(QColor(192, 0, 0));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(1.5);
    pass->setPen(dashed);
    c->addSeries(pass);
    pass->attachAxis(time);
    pass->attachAxis(score);
    applyFont();
}
