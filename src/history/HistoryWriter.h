#pragma once

#include "FinishedAttempt.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class HistoryStore;

// Records finished attempts in the history file on a thread of its own, so that neither the
// disk's flushes nor another program's lock on the file hold up a screen. Attempts are written in
// the order given; each one's outcome comes back on the thread that made the writer.
class HistoryWriter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryWriter)

public:
    explicit HistoryWriter(QString historyFile, QObject *parent = nullptr);
    // Writes every attempt handed over first: ending the program never loses one.
    ~HistoryWriter() override;

    QString path() const { return m_path; }
    // Returns at once; recorded() or failed() follows.
    void record(const FinishedAttempt &attempt);
    // Returns once every attempt handed over is written and its outcome delivered.
    void finish();

signals:
    void recorded(const FinishedAttempt &attempt);
    // `reason` completes HistoryStore::recordingFailed().
    void failed(const FinishedAttempt &attempt, const QString &reason);

private:
    void waitForWrites();

    QString m_path;
    QThread m_thread;
    // Lives on m_thread: the writes run there, and so does the store, made on the first write.
    std::unique_ptr<QObject> m_writing;
    std::unique_ptr<HistoryStore> m_store;
};
