#pragma once

#include "ClassServerError.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include "history/FinishedAttempt.h"

class AsyncPgConnection;
class AttemptOutbox;
struct PgReply;

// Sends the attempts that the local history holds and the class server does not, in the
// background of the program's one thread: the candidate never waits for it. The server keeps each
// attempt once by its UUID, so sending one again is harmless; an attempt is marked sent only once
// the server holds it. A send that fails leaves the attempts waiting, tells the candidate once per
// run in one line, and tries again on a timer that waits longer after each failure, and at the
// next start.
class AttemptSender final : public QObject
{
    Q_OBJECT

public:
    static constexpr int FirstRetrySeconds = 5;
    static constexpr int LastRetrySeconds = 300;
    static constexpr int BatchSize = 20;

    // `connectionString` as ProgramSettings::classServer() gives it; empty means no class server. The
    // outbox must outlive the sender.
    AttemptSender(AttemptOutbox &outbox, const QString &connectionString, QObject *parent = nullptr);
    ~AttemptSender() override;

    // False where no class server is set, or its setting could not be used (see notice).
    bool isConfigured() const { return m_configured; }

    // At the program's start: sends what earlier runs left waiting.
    void start();
    // After an attempt has been recorded: sends it, once the event loop runs again.
    void attemptRecorded();

    bool isSending() const { return m_phase != Phase::Idle; }
    // The wait before the next try after a failure; the timer that waits it (tests fire it by hand).
    int retrySeconds() const { return m_retrySeconds; }
    QTimer *retryTimer() { return &m_retry; }
    AsyncPgConnection *connection() { return m_connection; }

signals:
    // One line for the candidate, at most once per run: results are waiting to be sent, or the
    // class server setting was refused. The program shows it; the sender never opens a window.
    void notice(const QString &line);
    void attemptSent(const QUuid &attempt);
    // Each failed try, with its reason (the notice tells only the first).
    void sendFailed(const ClassServerError &error);
    // A round of sending ended: everything waiting was sent, or a retry is planned.
    void finished();

private:
    enum class Phase { Idle, Connecting, CheckingSchema, Sending };

    void scheduleRound();
    void startRound();
    void onOpened();
    void onReplied(const PgReply &reply);
    void sendNext();
    void endRound(const ClassServerError &error);
    void tell(const QString &line);

    AttemptOutbox &m_outbox;
    QString m_connectionString;
    bool m_configured = false;
    AsyncPgConnection *m_connection = nullptr;
    Phase m_phase = Phase::Idle;
    bool m_roundScheduled = false;
    bool m_againAfterRound = false;
    QList<FinishedAttempt> m_batch;
    // Held by the server but not yet marked so locally (the mark failed): not sent again this run.
    QSet<QUuid> m_held;
    // Refused by the server as they are: kept waiting, not sent again this run.
    QSet<QUuid> m_refused;
    QTimer m_retry;
    int m_retrySeconds = FirstRetrySeconds;
    bool m_told = false;
};
