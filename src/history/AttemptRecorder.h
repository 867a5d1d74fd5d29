#pragma once

#include "FinishedAttempt.h"

#include <QString>

class BankConnection;
class HistoryStore;

// Turns an exam just scored into an attempt of the history: each question of the exam as the
// bank holds it at the end (the response table's marks are the candidate's ticks), judged as
// the score is, with the topic the bank names for it.
class AttemptRecorder final
{
public:
    // Fills `attempt.questions` for `attempt.exam` from the bank, in the exam's question order
    // (ascending ID): a question is right where none of its four marks differs from the key's,
    // the rule of the score count. An empty `attempt.bank` becomes the bank's path. Any
    // connection to the bank will do; the score sheet's own costs no second key derivation.
    static bool readQuestions(BankConnection &bank, FinishedAttempt &attempt, QString *error);

    // Reads the questions, then records the attempt; `attempt` carries its UUID afterwards. On
    // false, `error` completes HistoryStore::recordingFailed(), the one message to show.
    static bool record(BankConnection &bank, FinishedAttempt &attempt, HistoryStore &history, QString *error);
};
