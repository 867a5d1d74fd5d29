#pragma once

#include "ClassServerError.h"
#include "PgHandles.h"
#include "PgReply.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A blocking libpq connection for the instructor's command and the tests, which may wait; the
// program's own thread uses AsyncPgConnection instead.
class PgSession final
{
public:
    // Connects as every libpq client does: the string, then the PG* environment and ~/.pgpass.
    // A silent server is bounded by connect_timeout (10 seconds unless the string or
    // PGCONNECT_TIMEOUT says otherwise).
    ClassServerError open(const QString &connectionString);
    bool isOpen() const { return m_connection != nullptr; }
    PGconn *handle() const { return m_connection.get(); }

    // One statement (or, without values, several separated by semicolons), values bound as text.
    PgReply run(const QByteArray &statement, const QList<std::optional<QByteArray>> &values = {});
    // A name as an SQL identifier, quoted by libpq for this connection.
    QString identifier(const QString &name) const;

private:
    PgConnection m_connection;
};
