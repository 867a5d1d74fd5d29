#pragma once

#include "ClassServerError.h"
#include "PgHandles.h"
#include "PgReply.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

class HostResolver;
class QSocketNotifier;

// One libpq connection driven by the event loop: connecting, sending and reading never block
// the program's thread. libpq's non-blocking calls do the protocol; socket notifiers on its
// socket tell when to go on; host names are looked up off the thread first; a deadline bounds a
// silent server, since libpq applies connect_timeout only in its blocking calls.
class AsyncPgConnection final : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultConnectSeconds = 10;
    static constexpr int StatementSeconds = 30;

    explicit AsyncPgConnection(QObject *parent = nullptr);
    ~AsyncPgConnection() override;

    // Starts connecting with a libpq connection string (the PG* environment and ~/.pgpass fill
    // in the rest, as for every libpq client). `opened` or `failed` follows, never within this call.
    void open(const QString &connectionString);
    bool isOpen() const;
    // One statement, its values bound as text; `replied` or `failed` follows.
    void query(const QByteArray &statement, const QList<std::optional<QByteArray>> &values);
    void close();

    // The deadline of the connection or of the statement under way; tests fire it by hand.
    QTimer *deadline() { return &m_deadline; }

signals:
    void opened();
    void replied(const PgReply &reply);
    // The connection is gone (or never came); it is closed by then.
    void failed(const ClassServerError &error);

private:
    enum class State { Closed, Resolving, Connecting, Ready, Busy };

    void startConnecting(const QStringList &addresses);
    void pollConnection();
    void watch(bool read, bool write);
    void onReadable();
    void onWritable();
    void flushAndWatch();
    void finishStatement();
    void fail(const ClassServerError &error);

    State m_state = State::Closed;
    QList<QByteArray> m_keywords;
    QList<QByteArray> m_values;
    QStringList m_hostNames;
    int m_connectSeconds = DefaultConnectSeconds;
    PgConnection m_connection;
    PostgresPollingStatusType m_pollStatus = PGRES_POLLING_WRITING;
    int m_socket = -1;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    HostResolver *m_resolver = nullptr;
    QTimer m_deadline;
    PgResult m_firstResult;
    // A failure is told from the event loop; one of a connection closed since is not told.
    quint64 m_generation = 0;
};
