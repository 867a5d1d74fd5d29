/*
 * Runs a label clock from a one-second timer parented to the screen's window. Each timeout calls
 * tick(), which adds one to the count and redraws the label. For a countdown, tick() also
 * announces set points of time left and emits timeUp() once the limit is reached. The limit is
 * rebuilt from ProgramValues through SetExamMinutes() at each use.
 */
#include "app/screenkit/ScreenClock.h"

#include "app/access/Announcer.h"

#include "app/screenkit/ClockText.h"

#include "app/screenkit/ProgramValues.h"

#include "scoring/ExamRules.h"

#include <QLabel>
#include <QTimer>

void SetExamMinutes(ProgramValues &values)
{
    values.ExamMinutes = ExamRules::ExamMinutes;
}

ScreenClock::ScreenClock(Direction direction, QLabel *label, ProgramValues &values, QWidget *window)
    : QObject(window), m_direction(direction), m_label(label), m_values(values), m_timer(new QTimer(window))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    label->setText(QString::fromLatin1(InitialText));
    connect(m_timer, &QTimer::timeout, this, &ScreenClock::tick);
}

void ScreenClock::start()
{
    m_timer->start(1000);
}

void ScreenClock::stop()
{
    m_timer->stop();
}

bool ScreenClock::isRunning() const
{
    return m_timer->isActive();
}

void ScreenClock::announceTimeLeft(qint64 seconds)
{
    // A candidate who cannot see the clock hears it at the points where time starts to matter.
    if (!m_label || (seconds != 600 && seconds != 300 && seconds != 60))
        return;
    // 300 seconds gives "5 minutes left."; 60 gets the singular wording.
    Announcer::say(m_label, seconds == 60 ? tr("1 minute left.") : tr("%1 minutes left.").arg(seconds / 60));
}

void ScreenClock::resumeFrom(qint64 elapsed)
{
    m_elapsed = elapsed;
    // At zero the label keeps its initial text until the first tick.
    if (elapsed > 0)
        showTime();
}

qint64 ScreenClock::limit()
{
    SetExamMinutes(m_values);
    // The multiplication happens in 64 bits, so it cannot overflow for any int minutes value.
    return qint64(m_values.ExamMinutes) * 60;
}

void ScreenClock::showTime()
{
    if (m_direction == Direction::CountUp)
        m_label->setText(ClockText(m_elapsed));
    else // a countdown restarted after its end stays at zero rather than showing negative time
        m_label->setText(ClockText(qMax<qint64>(0, limit() - m_elapsed)));
}

void ScreenClock::tick()
{
    ++m_elapsed;
    showTime();
    if (m_direction == Direction::CountUp)
        return;
    const qint64 end = limit();
    announceTimeLeft(end - m_elapsed);
    // The test uses >= rather than ==, so every tick past the limit emits timeUp() again.
    if (m_elapsed >= end)
        emit timeUp();
}
