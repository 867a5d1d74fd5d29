#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <array>

// One question of a scored attempt, as the candidate left it.
struct AttemptQuestion final
{
    int id = 0;            // the question's ID in the exam's tables
    QString topic;         // empty where the bank names no topics
    std::array<bool, 4> ticked{};  // the candidate's marks, answers 1 to 4
    bool right = false;    // every mark equals the answer key's
};

// How a scored attempt came to its end.
enum class AttemptEnding { EndExam, TimeOut };

// An exam that ended and was scored: what the history keeps and a training room's seat sends.
// The UUID is made once, when the attempt is first recorded, so a repeated send is recognised.
struct FinishedAttempt final
{
    QUuid id;
    QString candidate;
    int exam = 0;              // 1, 2 or 3
    QString bank;              // the bank file it came from (its absolute path)
    QDateTime startedAt;       // UTC
    QDateTime endedAt;         // UTC
    int minutesUsed = 0;       // whole minutes of the countdown used, paused time excluded
    int score = 0;             // out of 1000
    int passMark = 700;
    bool passed = false;
    AttemptEnding ending = AttemptEnding::EndExam;
    QList<AttemptQuestion> questions;  // in the exam's question order
};
