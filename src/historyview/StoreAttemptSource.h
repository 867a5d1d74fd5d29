#pragma once

#include "AttemptSource.h"

#include "history/HistoryStore.h"

// The history file as the history window reads it. A file that does not exist yet is an empty
// history: looking at it never makes one.
class StoreAttemptSource final : public AttemptSource
{
public:
    explicit StoreAttemptSource(const QString &path);

    QStringList candidates(QString *error) override;
    QList<FinishedAttempt> attempts(const QString &candidate, QString *error) override;
    QList<AttemptQuestion> attemptQuestions(const QUuid &attempt, QString *error) override;
    bool clearCandidate(const QString &candidate, QString *error) override;
    QString revision() const override;

private:
    bool exists() const;

    HistoryStore m_store;
};
