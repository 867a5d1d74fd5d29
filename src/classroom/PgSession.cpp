/*
 * Wraps one blocking libpq connection. open keeps the handle only when the connection succeeds,
 * and run and identifier both work through that handle, so open must succeed first. run returns
 * either the rows or the server's error for one call.
 */
#include "PgSession.h"

#include <vector>

ClassServerError PgSession::open(const QString &connectionString)
{
    // The string is expanded in place of the first dbname, so its own keywords win over these.
    std::vector<const char *> keywords;
    std::vector<const char *> values;
    // The default is added only when PGCONNECT_TIMEOUT is unset, so a timeout set in the
    // environment is not overridden.
    if (!qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT")) {
        keywords.push_back("connect_timeout");
        values.push_back("10");
    }
    // text must outlive PQconnectdbParams, since values holds a pointer into its buffer.
    const QByteArray text = connectionString.toUtf8();
    keywords.push_back("fallback_application_name");
    values.push_back("quorvane-class");
    keywords.push_back("dbname");
    values.push_back(text.constData());
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 lets libpq read the dbname value as a whole connection string.
    m_connection.reset(PQconnectdbParams(keywords.data(), values.data(), 1));
    if (!m_connection || PQstatus(m_connection.get()) != CONNECTION_OK) {
        const ClassServerError error = ClassServerError::fromConnection(m_connection.get());
        m_connection.reset();
        return error;
    }
    // An empty notice processor keeps server notices off standard error.
    PQsetNoticeProcessor(m_connection.get(), [](void *, const char *) {}, nullptr);
    return {};
}

PgReply PgSession::run(const QByteArray &statement, const QList<std::optional<QByteArray>> &values)
{
    PgReply reply;
    PgResult result;
    if (values.isEmpty()) {
        result.reset(PQexec(m_connection.get(), statement.constData()));
    } else {
        // A nullopt value goes as a null pointer, which libpq binds as SQL NULL; with no types or
        // formats given, every value is sent as text.
        std::vector<const char *> bound;
        for (const std::optional<QByteArray> &value : values)
            bound.push_back(value ? value->constData() : nullptr);
        result.reset(PQexecParams(m_connection.get(), statement.constData(), int(bound.size()), nullptr, bound.data(),
                                  nullptr, nullptr, 0));
    }
    // A missing result is treated as a fatal error, so the error path still runs.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        reply.error = ClassServerError::fromResult(m_connection.get(), result.get());
        return reply;
    }
    reply.rows = PgReply::rowsOf(result.get());
    return reply;
}

QString PgSession::identifier(const QString &name) const
{
    const QByteArray text = name.toUtf8();
    const PgMemory quoted(PQescapeIdentifier(m_connection.get(), text.constData(), size_t(text.size())));
    return quoted ? QString::fromUtf8(quoted.get()) : QString();
}
