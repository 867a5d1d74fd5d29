#pragma once

#include "app/screenkit/ExamAttempt.h"

#include <QList>

#include <functional>

#include <memory>
#include <vector>

// Every exam attempt of the run, owned by the shell. Screens hold attempts by pointer: an
// attempt lives as long as the run.
class ExamAttempts final
{
    Q_DISABLE_COPY_MOVE(ExamAttempts)

public:
    ExamAttempts() = default;

    // A new running attempt of `exam`; an ended attempt of the same exam before it has its
    // ticks cleared first.
    ExamAttempt *begin(int exam, const QString &candidate);
    // The newest attempt of `exam`, whatever its state; null before the first.
    ExamAttempt *latest(int exam) const;
    // The attempt of `exam` that its exam screen serves: the newest, unless it has ended.
    ExamAttempt *running(int exam) const;
    void end(ExamAttempt &attempt, AttemptEnding ending, int questions);
    // The attempt whose end came last; null while none has ended.
    ExamAttempt *lastEnded() const { return m_lastEnded; }
    // The Exam menu chose `exam`: its instructions' OK may start it again once it has ended.
    void chooseFromMenu(int exam) { m_chosenFromMenu = exam; }
    // True once for the exam the menu chose last.
    bool takeMenuChoice(int exam);
    // Whoever sends recorded attempts on (a training room's seat) hears of each new one.
    void setRecordedObserver(std::function<void()> observer) { m_recordedObserver = std::move(observer); }
    // An ended attempt is now in the candidate's history.
    void recorded() const
    {
        if (m_recordedObserver)
            m_recordedObserver();
    }
    // The exams whose newest attempt has ended: their ticks are the candidate's seen results.
    QList<int> endedExams() const;

private:
    std::vector<std::unique_ptr<ExamAttempt>> m_attempts;
    ExamAttempt *m_lastEnded = nullptr;
    int m_chosenFromMenu = 0;
    std::function<void()> m_recordedObserver;
};
