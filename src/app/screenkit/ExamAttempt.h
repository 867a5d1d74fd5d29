#pragma once

#include "history/FinishedAttempt.h"
#include "scoring/ExamScore.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One sitting of one exam by one candidate, from the instructions' OK to its end. The exam
// screen keeps its countdown here, so a window closed and opened again goes on with the time
// it had left; the score sheet shows the attempt that ended last, with its own name and score.
struct ExamAttempt final
{
    enum class State { Running, Paused, Ended };

    int serial = 0;            // unique in the run, counting from 1
    int exam = 0;
    QString candidate;
    State state = State::Running;
    qint64 elapsedSeconds = 0; // countdown ticks used
    // The ticks an earlier attempt of this exam left in the response table are cleared before
    // this one shows its first question.
    bool clearTicksFirst = false;
    QDateTime startedAt;       // UTC, for the record only: the clock counts ticks
    QDateTime endedAt;
    AttemptEnding ending = AttemptEnding::EndExam;
    int questions = 0;         // rows of the response table when it ended
    // Set by the score sheet once it has counted this attempt; nothing counts it twice.
    std::optional<ExamScore> score;

    bool hasEnded() const { return state == State::Ended; }
    int minutesUsed() const { return int((elapsedSeconds + 59) / 60); }
};
