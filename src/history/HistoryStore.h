#pragma once

#include "AttemptOutbox.h"
#include "FinishedAttempt.h"

#include "bank/SqliteHandles.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// The candidate's finished attempts, kept in a plain database file of the bank's own engine.
// Every call that fails returns false (or an empty answer) with `error` set to a reason that
// completes recordingFailed()'s sentence; nothing is ever shown from here.
//
// One object serves one thread. Any number of objects, in this program or in others, may have
// the same file open: each commit waits a while for another's to finish.
class HistoryStore final : public AttemptOutbox
{
    Q_DISABLE_COPY_MOVE(HistoryStore)

public:
    static constexpr int DefaultBusyTimeoutMs = 2000;

    // The file in the user's data folder: $XDG_DATA_HOME/quorvane/history.sqlite.
    static QString defaultPath();
    // The one message the candidate sees when an attempt could not be recorded.
    static QString recordingFailed(const QString &reason);

    explicit HistoryStore(QString path, int busyTimeoutMs = DefaultBusyTimeoutMs);
    ~HistoryStore() override;

    // Makes the folder and the file where they are missing and brings an older file up to date.
    // A file of a newer layout, a damaged one or one that is no history file is refused and
    // left exactly as it is. Every other call opens the file itself when it is not open yet.
    bool open(QString *error);
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Stores the attempt and its questions in one transaction; gives it a UUID when it has none.
    // An attempt whose UUID is already stored is left as it was and counts as recorded.
    bool record(FinishedAttempt &attempt, QString *error);

    // The candidates' names, the one with the most recent attempt first.
    QStringList candidates(QString *error);
    // The candidate's attempts, oldest first, without their questions.
    QList<FinishedAttempt> attempts(const QString &candidate, QString *error);
    // One attempt's questions, in the order the candidate met them; empty for an unknown UUID.
    QList<AttemptQuestion> attemptQuestions(const QUuid &attempt, QString *error);
    // The questions of every attempt of the candidate at once, by attempt: one read instead of
    // one per attempt, for views over a long history.
    QHash<QUuid, QList<AttemptQuestion>> candidateQuestions(const QString &candidate, QString *error);
    // Forgets every attempt of the candidate, those still waiting for a class server too.
    bool clearCandidate(const QString &candidate, QString *error);

    // AttemptOutbox: the attempts no class server holds yet, with their questions.
    QList<FinishedAttempt> waitingAttempts(int limit, QString *error) override;
    bool markSent(const QUuid &attempt, QString *error) override;

    // The layout version of the open file (0 before open).
    int schemaVersion() const { return m_version; }
    // A ceiling on the file's size, in pages of the engine, for this connection only: the tests
    // make a full disk with it.
    bool setPageLimit(int pages, QString *error);

private:
    bool ensureOpen(QString *error);
    bool execute(const char *sql, QString *error);
    bool prepareLayout(QString *error);
    void useWriteAheadLog();
    QList<FinishedAttempt> readAttempts(const char *filter, const QVariantList &values, QString *error);
    // Reads rows of (attempt, question_id, topic, ticked, right) into `into`, by attempt.
    bool readQuestions(const char *sql, const QVariant &value, QHash<QUuid, QList<AttemptQuestion>> *into,
                       QString *error);
    // A reason for the candidate from the engine's last failure: what happened to which file.
    QString reason(const QString &what) const;
    QString reasonFor(int code, const QString &what) const;

    QString m_path;
    int m_busyTimeoutMs;
    DatabaseHandle m_db;
    int m_version = 0;
};
