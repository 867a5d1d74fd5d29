/*
 * Runs rounds of sending from the local outbox to the class server over one asynchronous
 * connection. A round opens the connection, checks the schema version, then submits one waiting
 * attempt per query, and each reply starts the next send. `m_phase` keeps one round at a time, and
 * a request that comes during a round sets `m_againAfterRound` so another round follows a clean
 * end. A failed round closes the connection and arms the single-shot retry timer, whose wait
 * doubles up to `LastRetrySeconds`. Attempts the server refused as bad data, or that could not be
 * marked sent, are kept in sets and skipped for the rest of the run.
 */
#include "AttemptSender.h"

#include "AsyncPgConnection.h"
#include "ClassSchema.h"
#include "ClassServerSetting.h"
#include "history/AttemptOutbox.h"

#include <QCoreApplication>

#include <algorithm>

AttemptSender::AttemptSender(AttemptOutbox &outbox, const QString &connectionString, QObject *parent)
    : QObject(parent)
    , m_outbox(outbox)
    , m_connectionString(connectionString)
    , m_connection(new AsyncPgConnection(this))
{
    // An empty string, or one `problem` rejects, leaves the sender unconfigured: `start` then only
    // tells the problem, and `attemptRecorded` does nothing.
    m_configured = !connectionString.isEmpty() && ClassServerSetting::problem(connectionString).isEmpty();
    m_retry.setObjectName(QStringLiteral("classServerRetry"));
    m_retry.setSingleShot(true);
    // The retry goes straight to `startRound`, which also refuses to start while a round is
    // running.
    connect(&m_retry, &QTimer::timeout, this, &AttemptSender::startRound);
    connect(m_connection, &AsyncPgConnection::opened, this, &AttemptSender::onOpened);
    connect(m_connection, &AsyncPgConnection::replied, this, &AttemptSender::onReplied);
    // A failed open goes straight to `endRound` with libpq's reason, so it is retried like any
    // other failure.
    connect(m_connection, &AsyncPgConnection::failed, this, &AttemptSender::endRound);
}

AttemptSender::~AttemptSender() = default;

void AttemptSender::start()
{
    const QString problem = ClassServerSetting::problem(m_connectionString);
    if (!problem.isEmpty())
        tell(problem);
    if (m_configured)
        scheduleRound();
}

void AttemptSender::attemptRecorded()
{
    if (!m_configured)
        return;
    // The outbox may have been read before this attempt was written, so one more round is asked
    // for once this one ends cleanly.
    if (m_phase != Phase::Idle) {
        m_againAfterRound = true;
        return;
    }
    // A new attempt is worth a try at once, whatever wait the last failure set.
    m_retry.stop();
    scheduleRound();
}

void AttemptSender::scheduleRound()
{
    if (m_roundScheduled)
        return;
    // The flag merges calls made before the queued round runs into a single round.
    m_roundScheduled = true;
    // Not within the caller's handler: the score sheet is painted first.
    QTimer::singleShot(0, this, [this] {
        m_roundScheduled = false;
        startRound();
    });
}

void AttemptSender::startRound()
{
    if (m_phase != Phase::Idle) {
        m_againAfterRound = true;
        return;
    }
    // Stopped so that a pending retry cannot start a second round on top of this one.
    m_retry.stop();
    m_phase = Phase::Connecting;
    m_batch.clear();
    // The connection is closed at this point, so `sendNext` opens it, and `onOpened` carries on
    // from there.
    sendNext();
}

void AttemptSender::onOpened()
{
    m_phase = Phase::CheckingSchema;
    m_connection->query(ClassSchema::versionQuery(), {});
}

void AttemptSender::onReplied(const PgReply &reply)
{
    if (m_phase == Phase::CheckingSchema) {
        if (reply.error.isError()) {
            endRound(reply.error);
            return;
        }
        // `max(version)` over an empty table gives one NULL cell, and a missing row or cell also
        // gives an empty optional.
        const std::optional<QString> version = reply.rows.value(0).value(0);
        if (!version) {
            endRound({ClassServerError::Kind::NoSchema,
                      QCoreApplication::translate("AttemptSender", "The class server's Quorvane schema holds no version: "
                                                                   "run \"quorvane-class init\" on it.")});
            return;
        }
        // Text that is not a number reads as 0, so it is reported as another schema version.
        if (version->toInt() != ClassSchema::Version) {
            endRound(ClassServerError::otherSchema(version->toInt(), ClassSchema::Version));
            return;
        }
        m_phase = Phase::Sending;
        sendNext();
        return;
    }
    if (m_phase != Phase::Sending || m_batch.isEmpty())
        return;
    // Only one query is outstanding at a time, so this reply answers the first attempt in the
    // batch.
    const FinishedAttempt sent = m_batch.takeFirst();
    if (reply.error.isError()) {
        // The attempt has left the batch but is still waiting in the outbox, so the next round
        // sends it again.
        if (reply.error.kind != ClassServerError::Kind::BadData) {
            endRound(reply.error);
            return;
        }
        // This attempt alone is at fault: it stays waiting, and the others still go.
        m_refused.insert(sent.id);
        emit sendFailed(reply.error);
        tell(QCoreApplication::translate("AttemptSender", "A result is kept here and was not sent to the class server: %1")
                 .arg(reply.error.line));
        sendNext();
        return;
    }
    // New or already there, the server holds it now.
    QString error;
    // The server already holds it and keeps each UUID only once, so `m_held` only stops it from
    // being resent in every round of this run.
    if (!m_outbox.markSent(sent.id, &error))
        m_held.insert(sent.id);
    emit attemptSent(sent.id);
    sendNext();
}

void AttemptSender::sendNext()
{
    if (m_batch.isEmpty()) {
        QString error;
        // Extra rows are asked for so that skipped attempts cannot fill the batch. For example, 3
        // held and 2 refused ask for 25 rows, which still leaves up to 20 to send.
        const int skipped = int(m_held.size() + m_refused.size());
        const QList<FinishedAttempt> waiting = m_outbox.waitingAttempts(BatchSize + skipped, &error);
        for (const FinishedAttempt &attempt : waiting) {
            if (!m_held.contains(attempt.id) && !m_refused.contains(attempt.id))
                m_batch << attempt;
        }
        // Nothing left after filtering ends the round: with an error if the history could not be
        // read, and otherwise as a success.
        if (m_batch.isEmpty()) {
            if (!error.isEmpty())
                endRound({ClassServerError::Kind::Other,
                          QCoreApplication::translate("AttemptSender", "The local history could not be read: %1")
                              .arg(error)});
            else
                endRound({});
            return;
        }
    }
    if (!m_connection->isOpen()) {
        m_phase = Phase::Connecting;
        m_connection->open(m_connectionString);
        return;
    }
    m_connection->query(ClassSchema::submitStatement(), ClassSchema::submitParameters(m_batch.first()));
}

void AttemptSender::endRound(const ClassServerError &error)
{
    // Each round closes the connection, so the next round reconnects and checks the schema again.
    m_connection->close();
    m_phase = Phase::Idle;
    m_batch.clear();
    if (error.isError()) {
        // A pending request is dropped here because the retry timer already covers it.
        m_againAfterRound = false;
        emit sendFailed(error);
        tell(QCoreApplication::translate("AttemptSender", "Results are waiting to be sent to the class server and are "
                                                          "kept here until then. %1")
                 .arg(error.line));
        // The wait is armed before it is doubled. Successive failures wait 5, 10, 20, 40, 80, 160
        // and then 300 seconds, since 320 is capped.
        m_retry.start(m_retrySeconds * 1000);
        m_retrySeconds = std::min(m_retrySeconds * 2, int(LastRetrySeconds));
        emit finished();
        return;
    }
    m_retrySeconds = FirstRetrySeconds;
    if (m_againAfterRound) {
        m_againAfterRound = false;
        scheduleRound();
        return;
    }
    emit finished();
}

void AttemptSender::tell(const QString &line)
{
    // There is one flag for both the setting problem and send failures, so the candidate sees only
    // the first of them in a run.
    if (m_told)
        return;
    m_told = true;
    emit notice(line);
}
