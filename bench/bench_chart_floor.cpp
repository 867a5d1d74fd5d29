// The history window's two charts alone: what any window with them costs. In a program that has
// painted a window already (its fonts loaded, as Orvex's main window has), a bare window made with
// a line chart of 1,000 scores over time in three series and a bar chart of seven topics, until
// painted. A program of its own: the one it is measured beside loads Qt Charts only with the window.
//   bench_chart_floor --run    (one run; prints "charts MS")
//   bench_chart_floor --content HISTORY_FILE
//                              (the least content of the history window: the attempts read from the
//                              file, the two charts and a table of the attempts; prints "content MS")
#include "BenchSupport.h"

#include <sqlite3.h>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QElapsedTimer>
#include <QAbstractTableModel>
#include <QFile>
#include <QLocale>
#include <QTableView>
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

// The history's two charts in `layout`: the scores of each exam over time and seven topics' bars.
void addCharts(QVBoxLayout *layout, const QList<QList<QPointF>> &exams, qint64 first, qint64 last)
{
    auto *scores = new QChartView(new QChart);
    scores->setRenderHint(QPainter::Antialiasing);
    auto *time = new QDateTimeAxis;
    auto *score = new QValueAxis;
    scores->chart()->addAxis(time, Qt::AlignBottom);
    scores->chart()->addAxis(score, Qt::AlignLeft);
    for (const QList<QPointF> &points : exams) {
        auto *series = new QLineSeries;
        series->replace(points);
        scores->chart()->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(score);
    }
    time->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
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
}

// A window painted first, as Orvex's main window is before the history: the fonts are loaded.
void paintAFirstWindow(QLabel &first)
{
    first.setText(QStringLiteral("Quorvane"));
    first.show();
    if (!BenchSupport::waitPainted(&first))
        qFatal("the first window was not painted");
}

int chartFloorOnce()
{
    QLabel first;
    paintAFirstWindow(first);

    QElapsedTimer timer;
    timer.start();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    const qint64 start = QDateTime(QDate(2024, 1, 8), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
    QList<QList<QPointF>> exams(3);
    for (int n = 0; n < Attempts; ++n)
        exams[n % 3].append(QPointF(double(start + qint64(n) * 8 * 3600 * 1000), 500 + (n * 37) % 500));
    addCharts(layout, exams, start, start + qint64(Attempts) * 8 * 3600 * 1000);
    window.resize(1024, 768);
    window.show();
    if (!BenchSupport::waitPainted(&window))
        qFatal("the chart window was not painted");
    QTextStream(stdout) << "charts " << msSince(timer) << '\n';
    return 0;
}

struct Attempt
{
    int exam;
    qint64 ended;
    int score, passMark, minutes;
    bool passed;
};

// The attempts as a table asks for them: six columns of text, nothing more.
class AttemptModel final : public QAbstractTableModel
{
public:
    explicit AttemptModel(QList<Attempt> rows) : m_rows(std::move(rows)) {}
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const Attempt &a = m_rows.at(index.row());
        switch (index.column()) {
        case 0:
            return QLocale().toString(QDateTime::fromMSecsSinceEpoch(a.ended), QLocale::ShortFormat);
        case 1:
            return QString::number(a.exam);
        case 2:
            return QString::number(a.score);
        case 3:
            return QString::number(a.passMark);
        case 4:
            return QString::number(a.minutes);
        default:
            return a.passed ? QStringLiteral("Passed") : QStringLiteral("Not passed");
        }
    }

private:
    QList<Attempt> m_rows;
};

// The least any history window over the file must do: read its attempts (the engine alone, the
// times as numbers), draw the two charts and a table of the attempts, in a maximized window.
int contentFloorOnce(const QString &file)
{
    QLabel first;
    paintAFirstWindow(first);

    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    sqlite3_stmt *rows = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT exam, CAST(strftime('%s', ended_at) AS INTEGER) * 1000, score, pass_mark, minutes_used, passed"
                           " FROM attempts ORDER BY ended_at",
                           -1, &rows, nullptr)
        != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    QList<Attempt> attempts;
    while (sqlite3_step(rows) == SQLITE_ROW)
        attempts.append({sqlite3_column_int(rows, 0), sqlite3_column_int64(rows, 1), sqlite3_column_int(rows, 2),
                         sqlite3_column_int(rows, 3), sqlite3_column_int(rows, 4), sqlite3_column_int(rows, 5) != 0});
    sqlite3_finalize(rows);
    sqlite3_close(db);
    if (attempts.size() != Attempts)
        qFatal("the history holds %d attempts", int(attempts.size()));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QList<QList<QPointF>> exams(3);
    for (const Attempt &a : std::as_const(attempts))
        exams[(a.exam - 1) % 3].append(QPointF(double(a.ended), a.score));
    addCharts(layout, exams, attempts.constFirst().ended, attempts.constLast().ended);
    auto *table = new QTableView;
    table->setModel(new AttemptModel(std::move(attempts)));
    layout->addWidget(table);
    window.showMaximized();
    if (!BenchSupport::waitPainted(&window))
        qFatal("the window was not painted");
    QTextStream(stdout) << "content " << msSince(timer) << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--content"))
        return contentFloorOnce(app.arguments().value(2));
    return chartFloorOnce();
}
