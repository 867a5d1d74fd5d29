#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class QTimer;
class QWidget;
struct ProgramValues;

// Sets the exam's time limit; the countdown calls it before every use.
void SetExamMinutes(ProgramValues &values);

// A screen's one-second clock: the exam countdown, or the count-up of the answer views and
// study reviews. It counts ticks, never the time of day. Its timer is a child of the window,
// so an unload stops it and a new load starts from zero.
class ScreenClock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenClock)

public:
    enum class Direction { CountUp, Countdown };

    ScreenClock(Direction direction, QLabel *label, ProgramValues &values, QWidget *window);

    // The screen's Load: one tick a second from now on.
    void start();
    void stop();
    bool isRunning() const;
    QTimer *timer() const { return m_timer; }

    // Goes on from `elapsed` ticks (a countdown whose window was closed and opened again).
    void resumeFrom(qint64 elapsed);
    // The timer's handler; tests deliver ticks through it.
    void tick();
    qint64 elapsedSeconds() const { return m_elapsed; }

    static constexpr const char *InitialText = "ClockDisplay";

signals:
    // The countdown reached its limit on this tick (and on every later one).
    void timeUp();

private:
    qint64 limit();
    void showTime();
    void announceTimeLeft(qint64 seconds);

    Direction m_direction;
    QPointer<QLabel> m_label;
    ProgramValues &m_values;
    QTimer *m_timer;
    // 64 bits never wrap: a clock left open for days still counts on.
    qint64 m_elapsed = 0;
};
