#pragma once

#include <QString>

#include <functional>

class AttemptOutbox;

// A training room's seat: sends the attempts the history records on to the class server. Made by
// the classroom module, which alone links PostgreSQL's client library and all it brings (a
// sixth of the program's start-up): a program without a class server never loads it.
class ClassSeat
{
public:
    virtual ~ClassSeat() = default;
    // At the program's start: sends what earlier runs left waiting.
    virtual void start() = 0;
    // After an attempt has been recorded: sends it, once the event loop runs again.
    virtual void attemptRecorded() = 0;
};

// The module's one entry point: a seat over `outbox` (which must outlive it) for the class server
// setting `server`; `tell` shows the candidate a line, at most once per run.
using MakeClassSeat = ClassSeat *(*)(AttemptOutbox &outbox, const QString &server,
                                    std::function<void(const QString &)> tell);
inline constexpr char MakeClassSeatSymbol[] = "quorvaneMakeClassSeat";
