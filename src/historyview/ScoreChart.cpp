#include "ScoreChart.h"

#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr qint64 HalfDay = 12LL * 3600 * 1000;
constexpr qsizetype MostDots = 80;

void showInLegend(QChart *chart, QAbstractSeries *series, bool shown)
{
    for (QLegendMarker *marker : chart->legend()->markers(series))
        marker->setVisible(shown);
}

} // namespace

ScoreChart::ScoreChart(QWidget *parent)
    : HistoryChartView(QStringLiteral("scoreChart"), 14, parent), m_time(new QDateTimeAxis), m_score(new QValueAxis)
{
    setAccessibleName(tr("Scores over time"));
    setAccessibleDescription(tr("A line chart of the scores; the table of attempts holds the same figures."));
    QChart *c = chart();
    m_time->setTickCount(5);
    m_score->setRange(0, 1000);
    m_score->setTickCount(6);
    m_score->setLabelFormat(QStringLiteral("%d"));
    m_score->setTitleText(tr("Score"));
    c->addAxis(m_time, Qt::AlignBottom);
    c->addAxis(m_score, Qt::AlignLeft);
    for (int exam = 1; exam <= int(m_exams.size()); ++exam) {
        auto *series = new QLineSeries;
        series->setName(tr("Exam %1").arg(exam));
        QPen pen(examColour(exam));
        pen.setWidthF(2);
        series->setPen(pen);
        series->setMarkerSize(6);
        m_exams[std::size_t(exam - 1)] = series;
    }
    m_pass = new QLineSeries;
    QPen dashed(QColor(192, 0, 0));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(1.5);
    m_pass->setPen(dashed);
    for (QLineSeries *series : {m_exams[0], m_exams[1], m_exams[2], m_pass}) {
        c->addSeries(series);
        series->attachAxis(m_time);
        series->attachAxis(m_score);
    }
    applyFont();
    setAttempts({});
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
    std::array<QList<QPointF>, 3> points;
    QList<std::pair<qint64, int>> marks;
    for (const FinishedAttempt &a : attempts) {
        const qint64 when = a.endedAt.toMSecsSinceEpoch();
        if (a.exam >= 1 && a.exam <= int(points.size()))
            points[std::size_t(a.exam - 1)].append(QPointF(double(when), a.score));
        marks.append({when, a.passMark});
    }
    std::sort(marks.begin(), marks.end());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Points in time order whatever order the attempts came in.
        std::sort(points[i].begin(), points[i].end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        m_exams[i]->replace(points[i]);
        // A dot per attempt while they can be told apart; beyond that the line says it all, and
        // a thousand dots would take longer to draw than the rest of the window.
        m_exams[i]->setPointsVisible(points[i].size() <= MostDots);
        m_exams[i]->setVisible(!points[i].isEmpty());
        showInLegend(c, m_exams[i], !points[i].isEmpty());
    }
    m_time->setVisible(!marks.isEmpty());
    m_score->setVisible(!marks.isEmpty());
    m_pass->setVisible(!marks.isEmpty());
    showInLegend(c, m_pass, !marks.isEmpty());
    if (marks.isEmpty()) {
        m_pass->clear();
        return;
    }

    // A single day's attempts still get a span to be drawn across.
    qint64 first = marks.constFirst().first;
    qint64 last = marks.constLast().first;
    const qint64 margin = std::max(HalfDay, (last - first) / 40);
    first -= margin;
    last += margin;
    m_time->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    // Hours within a few days, days within the better part of a year, months beyond (with the year).
    constexpr qint64 Day = 24LL * 3600 * 1000;
    const qint64 span = last - first;
    m_time->setFormat(span <= 3 * Day     ? QStringLiteral("d MMM HH:mm")
                      : span <= 300 * Day ? QStringLiteral("d MMM")
                                          : QStringLiteral("MMM yyyy"));
    m_time->setTickCount(span <= 3 * Day ? 3 : 5);

    // The pass mark as it stood at each attempt: one level drawn across the whole span.
    QList<QPointF> pass;
    int level = marks.constFirst().second;
    pass.append(QPointF(double(first), level));
    for (const auto &[when, mark] : std::as_const(marks)) {
        if (mark == level)
            continue;
        pass.append(QPointF(double(when), level));
        pass.append(QPointF(double(when), mark));
        level = mark;
    }
    pass.append(QPointF(double(last), level));
    m_pass->replace(pass);
    m_pass->setName(pass.size() == 2 ? tr("Pass mark (%1)").arg(level) : tr("Pass mark"));
}
