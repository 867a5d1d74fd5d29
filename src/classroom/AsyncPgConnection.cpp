/*
 * Drives a libpq connection through a fixed sequence of states. open parses the connection string,
 * sets host, hostaddr and connect_timeout aside, and has HostResolver look up any names;
 * startConnecting then begins a non-blocking connect, which pollConnection advances on each socket
 * event until the state is Ready. query sends one statement, and onReadable gathers its results,
 * keeping the first, until libpq has none left; finishStatement then emits replied. One
 * single-shot deadline covers both the connect and the statement. fail closes everything and
 * reports later from the event loop, and m_generation drops reports and queued starts that belong
 * to a connection closed since.
 */
#include "AsyncPgConnection.h"

#include "HostResolver.h"

#include <QSocketNotifier>

#include <vector>

AsyncPgConnection::AsyncPgConnection(QObject *parent)
    : QObject(parent)
    , m_resolver(new HostResolver(this))
{
    m_deadline.setObjectName(QStringLiteral("classServerDeadline"));
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // The timer runs only while resolving, connecting or busy, because reaching Ready and
        // close both stop it. Busy means the 30-second statement limit is what ran out; any other
        // state means the connect limit did.
        const int seconds = m_state == State::Busy ? StatementSeconds : m_connectSeconds;
        fail(ClassServerError::unreachable(tr("no answer within %1 seconds").arg(seconds)));
    });
    connect(m_resolver, &HostResolver::resolved, this, &AsyncPgConnection::startConnecting);
    connect(m_resolver, &HostResolver::failed, this,
            [this](const QString &reason) { fail(ClassServerError::unreachable(reason)); });
}

AsyncPgConnection::~AsyncPgConnection()
{
    close();
}

bool AsyncPgConnection::isOpen() const
{
    return m_state == State::Ready || m_state == State::Busy;
}

void AsyncPgConnection::open(const QString &connectionString)
{
    close();
    m_keywords.clear();
    m_values.clear();
    char *rawError = nullptr;
    // The environment values are read first, so a host, hostaddr or connect_timeout given in the
    // string overrides them.
    const PgConninfo options(PQconninfoParse(connectionString.toUtf8().constData(), &rawError));
    const PgMemory parseError(rawError);
    if (!options) {
        fail({ClassServerError::Kind::Other, tr("The class server setting is not a connection string libpq can read.")});
        return;
    }
    QString hosts = qEnvironmentVariable("PGHOST");
    QString hostAddresses = qEnvironmentVariable("PGHOSTADDR");
    QString timeout = qEnvironmentVariable("PGCONNECT_TIMEOUT");
    // The option array ends at an entry with a null keyword. Only options that carry a value are
    // passed on, and the three held back are added later in their own form.
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (!option->val)
            continue;
        const QByteArray keyword(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        if (keyword == "host")
            hosts = value;
        else if (keyword == "hostaddr")
            hostAddresses = value;
        else if (keyword == "connect_timeout")
            timeout = value;
        else {
            m_keywords << keyword;
            m_values << QByteArray(option->val);
        }
    }
    m_keywords << QByteArrayLiteral("fallback_application_name");
    m_values << QByteArrayLiteral("quorvane");
    // A timeout of "0", a negative one or one that is not a number makes toInt() not positive, so
    // the default of 10 seconds applies; "5" gives a 5000 ms deadline.
    m_connectSeconds = timeout.toInt() > 0 ? timeout.toInt() : DefaultConnectSeconds;
    if (!hosts.isEmpty()) {
        m_keywords << QByteArrayLiteral("host");
        m_values << hosts.toUtf8();
    }
    m_hostNames.clear();
    m_state = State::Resolving;
    // The deadline starts before any lookup, so a slow name lookup counts against the connect
    // time.
    m_deadline.start(m_connectSeconds * 1000);
    if (!hostAddresses.isEmpty()) {
        m_keywords << QByteArrayLiteral("hostaddr");
        m_values << hostAddresses.toUtf8();
        // The start is queued even when no lookup is needed. The generation and state check drops
        // it if close() or another open() came first.
        QMetaObject::invokeMethod(this, [this, generation = m_generation] {
            if (generation == m_generation && m_state == State::Resolving)
                startConnecting({});
        }, Qt::QueuedConnection);
        return;
    }
    // m_hostNames keeps the comma-separated list in its original order, so that startConnecting
    // can line each resolved address up with its host entry.
    m_hostNames = hosts.split(QLatin1Char(','));
    QStringList lookups;
    for (const QString &host : std::as_const(m_hostNames)) {
        if (HostResolver::needsLookup(host.trimmed()))
            lookups << host.trimmed();
    }
    if (lookups.isEmpty()) {
        m_hostNames.clear();
        QMetaObject::invokeMethod(this, [this, generation = m_generation] {
            if (generation == m_generation && m_state == State::Resolving)
                startConnecting({});
        }, Qt::QueuedConnection);
        return;
    }
    m_resolver->resolve(lookups);
}

void AsyncPgConnection::startConnecting(const QStringList &addresses)
{
    if (m_state != State::Resolving)
        return;
    if (!addresses.isEmpty()) {
        // libpq connects to the numbers and keeps the names for ~/.pgpass and the certificate;
        // a socket folder or a number keeps an empty entry, which libpq then takes as it is.
        QStringList entries;
        int next = 0;
        for (const QString &host : std::as_const(m_hostNames))
            entries << (HostResolver::needsLookup(host.trimmed()) ? addresses.value(next++) : QString());
        m_keywords << QByteArrayLiteral("hostaddr");
        m_values << entries.join(QLatin1Char(',')).toUtf8();
    }
    std::vector<const char *> keywords;
    std::vector<const char *> values;
    for (qsizetype i = 0; i < m_keywords.size(); ++i) {
        keywords.push_back(m_keywords.at(i).constData());
        values.push_back(m_values.at(i).constData());
    }
    // The terminating null entries end both arrays; expand_dbname 0 keeps a dbname value from
    // being read as a further connection string.
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    m_connection.reset(PQconnectStartParams(keywords.data(), values.data(), 0));
    if (!m_connection || PQstatus(m_connection.get()) == CONNECTION_BAD) {
        fail(ClassServerError::fromConnection(m_connection.get()));
        return;
    }
    // The server's notices would go to standard error; the seat has no use for them.
    PQsetNoticeProcessor(m_connection.get(), [](void *, const char *) {}, nullptr);
    m_state = State::Connecting;
    // Just after PQconnectStart, libpq's rule is to wait as if the last poll had asked to write.
    m_pollStatus = PGRES_POLLING_WRITING;
    watch(false, true);
}

void AsyncPgConnection::pollConnection()
{
    // Each poll reports which direction to wait for next, and that report re-arms exactly one
    // notifier.
    m_pollStatus = PQconnectPoll(m_connection.get());
    switch (m_pollStatus) {
    case PGRES_POLLING_OK:
        m_deadline.stop();
        watch(false, false);
        // The non-blocking mode keeps the later send and flush calls from blocking the thread.
        if (PQsetnonblocking(m_connection.get(), 1) != 0) {
            fail(ClassServerError::fromConnection(m_connection.get()));
            return;
        }
        m_state = State::Ready;
        emit opened();
        return;
    case PGRES_POLLING_READING:
        watch(true, false);
        return;
    case PGRES_POLLING_WRITING:
        watch(false, true);
        return;
    default:
        fail(ClassServerError::fromConnection(m_connection.get()));
        return;
    }
}

void AsyncPgConnection::watch(bool read, bool write)
{
    const int socket = m_connection ? PQsocket(m_connection.get()) : -1;
    // A missing connection gives socket -1, which drops both notifiers.
    if (socket != m_socket) {
        // libpq may move to another socket while connecting (the next address, a retry without SSL).
        for (QSocketNotifier *notifier : {m_readNotifier, m_writeNotifier}) {
            if (notifier) {
                notifier->setEnabled(false);
                // deleteLater rather than delete, because watch() is reached from a notifier's own
                // activated signal through onReadable or onWritable.
                notifier->deleteLater();
            }
        }
        m_readNotifier = m_writeNotifier = nullptr;
        m_socket = socket;
        if (socket >= 0) {
            m_readNotifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
            m_writeNotifier = new QSocketNotifier(socket, QSocketNotifier::Write, this);
            connect(m_readNotifier, &QSocketNotifier::activated, this, &AsyncPgConnection::onReadable);
            connect(m_writeNotifier, &QSocketNotifier::activated, this, &AsyncPgConnection::onWritable);
        }
    }
    if (m_readNotifier)
        m_readNotifier->setEnabled(read);
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(write);
    // Asking to wait on a socket that libpq does not have ends the connection.
    if ((read || write) && socket < 0)
        fail(ClassServerError::fromConnection(m_connection.get()));
}

void AsyncPgConnection::onReadable()
{
    if (m_state == State::Connecting) {
        // Both notifiers are disabled before polling, so neither fires again until the poll result
        // re-arms the right one.
        watch(false, false);
        pollConnection();
        return;
    }
    if (m_state != State::Busy)
        return;
    if (PQconsumeInput(m_connection.get()) == 0) {
        fail(ClassServerError::fromResult(m_connection.get(), nullptr));
        return;
    }
    // Results are taken only while libpq can hand them over without blocking. If it is still busy,
    // the read notifier stays on for more input. A null result marks the end of the statement;
    // every result after the first is dropped.
    while (!PQisBusy(m_connection.get())) {
        PgResult result(PQgetResult(m_connection.get()));
        if (!result) {
            finishStatement();
            return;
        }
        if (!m_firstResult)
            m_firstResult = std::move(result);
    }
}

void AsyncPgConnection::onWritable()
{
    if (m_state == State::Connecting) {
        watch(false, false);
        pollConnection();
    } else if (m_state == State::Busy) {
        flushAndWatch();
    }
}

void AsyncPgConnection::flushAndWatch()
{
    // PQflush returns 0 when everything is sent, 1 when data is still queued and -1 on failure.
    const int flushed = PQflush(m_connection.get());
    if (flushed < 0)
        fail(ClassServerError::fromResult(m_connection.get(), nullptr));
    else
        watch(true, flushed == 1);  // the server's answer may come while the rest still goes out
}

void AsyncPgConnection::query(const QByteArray &statement, const QList<std::optional<QByteArray>> &values)
{
    // Only one statement runs at a time: a query while Busy, Closed or connecting fails and closes
    // the connection.
    if (m_state != State::Ready) {
        fail({ClassServerError::Kind::Other, tr("The class server connection is not open.")});
        return;
    }
    std::vector<const char *> bound;
    for (const std::optional<QByteArray> &value : values)
        bound.push_back(value ? value->constData() : nullptr);
    // Null parameter types and formats send every value as text, a missing optional becomes SQL
    // NULL, and result format 0 asks for text.
    if (PQsendQueryParams(m_connection.get(), statement.constData(), int(bound.size()), nullptr, bound.data(),
                          nullptr, nullptr, 0)
        == 0) {
        fail(ClassServerError::fromResult(m_connection.get(), nullptr));
        return;
    }
    m_state = State::Busy;
    m_firstResult.reset();
    m_deadline.start(StatementSeconds * 1000);
    flushAndWatch();
}

void AsyncPgConnection::finishStatement()
{
    m_deadline.stop();
    watch(false, false);
    const PgResult result = std::move(m_firstResult);
    if (PQstatus(m_connection.get()) == CONNECTION_BAD) {
        fail(ClassServerError::fromResult(m_connection.get(), result.get()));
        return;
    }
    m_state = State::Ready;
    PgReply reply;
    // A statement that produced no result at all is reported as a fatal error.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
        reply.rows = PgReply::rowsOf(result.get());
    } else {
        reply.error = ClassServerError::fromResult(m_connection.get(), result.get());
    }
    emit replied(reply);
}

void AsyncPgConnection::fail(const ClassServerError &error)
{
    close();
    // Told from the event loop, so a caller of open() or query() never meets it inside the call.
    QMetaObject::invokeMethod(this, [this, error, generation = m_generation] {
        if (generation == m_generation)
            emit failed(error);
    }, Qt::QueuedConnection);
}

void AsyncPgConnection::close()
{
    // Raising the generation voids every queued start and failure from before, and the Closed
    // state makes late events from the timer or notifiers do nothing.
    ++m_generation;
    m_deadline.stop();
    m_resolver->cancel();
    for (QSocketNotifier *notifier : {m_readNotifier, m_writeNotifier}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    m_readNotifier = m_writeNotifier = nullptr;
    m_socket = -1;
    m_firstResult.reset();
    m_connection.reset();
    m_state = State::Closed;
}
