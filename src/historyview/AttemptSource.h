#pragma once

#include "HistoryFigures.h"

#include "history/FinishedAttempt.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// What the history window reads and clears. Every call that fails sets `error` to a reason the
// candidate can read and returns what it has (nothing, or false).
class AttemptSource
{
public:
    virtual ~AttemptSource() = default;

    // The candidates' names, the one with the most recent attempt first; none where no attempt
    // was ever recorded.
    virtual QStringList candidates(QString *error) = 0;
    // The candidate's attempts, oldest first, without their questions.
    virtual QList<FinishedAttempt> attempts(const QString &candidate, QString *error) = 0;
    // One attempt's questions in the exam's order.
    virtual QList<AttemptQuestion> attemptQuestions(const QUuid &attempt, QString *error) = 0;
    // The questions of every attempt of the candidate, by attempt, in one read.
    virtual QHash<QUuid, QList<AttemptQuestion>> candidateQuestions(const QString &candidate, QString *error) = 0;
    // How often each question was asked and missed in the candidate's attempts, and its place in
    // the most recent attempt that asked it, in any order: HistoryFigures::tally() over every
    // attempt and its questions, without holding them all.
    virtual QList<QuestionMisses> questionTallies(const QString &candidate, QString *error) = 0;
    // Forgets every attempt of the candidate.
    virtual bool clearCandidate(const QString &candidate, QString *error) = 0;
    // Changes whenever what the calls above read may have changed (another program recorded an
    // attempt, say); cheap enough to ask each time the window comes forward.
    virtual QString revision() const = 0;
};
