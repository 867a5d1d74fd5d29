/*
 * Helpers shared by the benchmark programs: environment defaults set before the application
 * exists, sample statistics, result printing, waiting for paints, Linux memory readings and a
 * timed keyed bank open. The three goal helpers all write through one private row writer, so every
 * TABLE line has the same tab-separated columns in the same order. Both paint waits install a
 * temporary event filter, pump the event loop for up to two seconds, and remove the filter before
 * returning. Memory figures come from files under /proc/self.
 */
#include "BenchSupport.h"

#include "bank/BankConnection.h"
#include "bank/BankKey.h"
#include "bank/SqlStatement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QTextStream>
#include <QWidget>

#include <algorithm>

namespace BenchSupport {

void useOffscreenFixtures()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUORVANE_BANK_PASSWORD"))
        qputenv("QUORVANE_BANK_PASSWORD", "bench-key");
}

double percentile(QVector<double> samples, double p)
{
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // Nearest rank with rounding, clamped to the vector. With five samples, p = 0.5 gives
    // 0.5*4+0.5 = 2.5, so index 2, the middle one; p = 0.9 gives 4.1, so index 4.
    const qsizetype index = qBound<qsizetype>(0, qsizetype(p * (samples.size() - 1) + 0.5), samples.size() - 1);
    // The samples are taken by value, so sorting never reorders the caller's vector.
    return samples.at(index);
}

double median(QVector<double> samples)
{
    return percentile(std::move(samples), 0.5);
}

void report(const QString &name, double value, const QString &unit, double floor, const QString &goal)
{
    QTextStream out(stdout);
    out << name.leftJustified(46) << QString::number(value, 'f', 2).rightJustified(10) << ' ' << unit;
    // A floor of zero or less means there is no floor, so the ratio is left out and nothing is
    // divided by zero.
    if (floor > 0)
        out << "  (floor " << QString::number(floor, 'f', 2) << ' ' << unit << ", ratio "
            << QString::number(value / floor, 'f', 2) << "x";
    if (!goal.isEmpty())
        out << (floor > 0 ? ", " : "  (") << "goal " << goal;
    // Closes the parenthesis only if the floor or goal part opened one.
    if (floor > 0 || !goal.isEmpty())
        out << ')';
    out << Qt::endl;
}

namespace {

QString number(double value)
{
    // Small figures keep two decimals and larger ones one: 3.14159 prints as "3.14" and 123.46 as
    // "123.5".
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

void tableRow(const QString &name, double value, const QString &unit, double floor, const QString &goal, const QString &met)
{
    QTextStream out(stdout);
    out << "TABLE\t" << name << '\t' << number(value) << ' ' << unit << '\t'
        << (floor > 0 ? number(floor) + u' ' + unit : QStringLiteral("-")) << '\t'
        << (floor > 0 ? QString::number(value / floor, 'f', 2) + u'x' : QStringLiteral("-")) << '\t' << goal << '\t'
        << met << Qt::endl;
}

} // namespace

void ratioGoal(const QString &name, double value, const QString &unit, double floor, double most)
{
    // Without a floor the goal is always MISSED. Value 90 with floor 100 and most 1.0 gives 90 <=
    // 100, which is met.
    tableRow(name, value, unit, floor, QStringLiteral("<= %1x").arg(most), floor > 0 && value <= most * floor ? "met" : "MISSED");
}

void limitGoal(const QString &name, double value, const QString &unit, double most)
{
    // A floor of 0 makes the floor and ratio columns print "-".
    tableRow(name, value, unit, 0, QStringLiteral("<= %1 %2").arg(most).arg(unit), value <= most ? "met" : "MISSED");
}

void figureOnly(const QString &name, double value, const QString &unit, double floor)
{
    tableRow(name, value, unit, floor, QStringLiteral("-"), QStringLiteral("-"));
}

namespace {

class PaintSpy final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        // Returning false lets the paint event still reach the widget.
        return false;
    }
};

} // namespace

namespace {

bool runUntilPainted(QWidget *widget, bool ask)
{
    if (!widget)
        return false;
    PaintSpy spy;
    widget->installEventFilter(&spy);
    // Without update(), only a repaint the widget schedules itself counts.
    if (ask)
        widget->update();
    QElapsedTimer timer;
    timer.start();
    // Each pass waits at most 5 ms for events; after 2000 ms the wait ends and false is returned.
    while (!spy.painted && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The spy lives on this stack frame, so it must leave the widget before the function returns.
    widget->removeEventFilter(&spy);
    return spy.painted;
}

} // namespace

bool waitPainted(QWidget *window)
{
    return runUntilPainted(window, true);
}

bool waitRepainted(QWidget *widget)
{
    return runUntilPainted(widget, false);
}

namespace {

// A "Name:   1234 kB" field of the process's status, in KiB; -1 where it is missing.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

double peakMemoryMiB()
{
    const qint64 peak = peakResidentKiB();
    // A missing reading is reported as 0 MiB.
    return peak < 0 ? 0 : peak / 1024.0;
}

qint64 residentKiB()
{
    return statusKiB("VmRSS:");
}

qint64 peakResidentKiB()
{
    return statusKiB("VmHWM:");
}

void resetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing "5" to clear_refs resets VmHWM to the current resident size. A failed open
    // is ignored.
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

double keyedOpenMs(const QString &bankPath)
{
    QString error;
    // Dropping the cached key makes the timed open derive it again.
    BankKey::forget();
    QElapsedTimer timer;
    timer.start();
    auto connection = BankConnection::open(BankConnection::Access::ReadOnly, &error, bankPath);
    SqlStatement select = connection ? connection->prepare(QStringLiteral("SELECT question FROM IIS_Exam1 WHERE ID = 101"), &error)
                                     : SqlStatement();
    if (!select.isValid() || select.step() != SqlStatement::Step::Row)
        qFatal("floor select failed: %s", qPrintable(error));
    // The time covers key derivation, the open, the prepare and the first row.
    return timer.nsecsElapsed() / 1e6;
}

QMenu *openFileMenuAndRead(QWidget *window)
{
    auto *file = window->findChild<QMenu *>(QStringLiteral("mnuFile"));
    if (!file)
        qFatal("no File menu");
    file->popup(window->mapToGlobal(QPoint(0, 0)));
    QElapsedTimer reading;
    reading.start();
    // Events keep running for the full half second, so the menu is painted and whatever it starts
    // gets to run.
    while (reading.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return file;
}

} // namespace BenchSupport
