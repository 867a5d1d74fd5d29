#pragma once

#include <QLabel>

// Tells a screen reader of a change the candidate must notice but may not be looking at (the
// question number after a step, the time running out, the countdown paused), without anything
// new on the screen: an alert of no size that assistive technology reads as it appears.
class Announcer final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Announcer)

public:
    // Says `text` from the window of `control`.
    static void say(QWidget *control, const QString &text);

private:
    explicit Announcer(QWidget *window);
};
