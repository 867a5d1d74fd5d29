#pragma once

#include "AttemptSource.h"

#include "bank/SqliteHandles.h"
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
    QHash<QUuid, QList<AttemptQuestion>> candidateQuestions(const QString &candidate, QString *error) override;
    // Counted by the engine over the file, so that a long history is never read into memory whole.
    QList<QuestionMisses> questionTallies(const QString &candidate, QString *error) override;
    bool clearCandidate(const QString &candidate, QString *error) override;
    QString revision() const override;

private:
    bool exists() const;
    bool openReader(QString *error);
    QString readFailure(const QString &why) const;

    HistoryStore m_store;
    DatabaseHandle m_reader; // a connection of its own that only reads
};
