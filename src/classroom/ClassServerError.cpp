#include "ClassServerError.h"

#include <QCoreApplication>

namespace {

// libpq's messages span lines ("connection to server ... failed: ...\n\tIs the server
// running ...?"): one line, its own words kept.
QString oneLine(const char *text)
{
    QString line = QString::fromUtf8(text ? text : "").simplified();
    if (line.endsWith(QLatin1Char('.')))
        line.chop(1);
    return line;
}

// Ends a sentence whose last words may be libpq's question.
QString sentence(const QString &text)
{
    return text.endsWith(QLatin1Char('?')) ? text : text + QLatin1Char('.');
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ClassServerError", text);
}

} // namespace

ClassServerError ClassServerError::unreachable(const QString &why)
{
    return {Kind::Unreachable, sentence(tr("The class server cannot be reached: %1").arg(why))};
}

ClassServerError ClassServerError::otherSchema(int found, int known)
{
    return {Kind::OtherSchema,
            tr("The class server's Quorvane schema is version %1; this program knows version %2.").arg(found).arg(known)};
}

ClassServerError ClassServerError::fromConnection(const PGconn *connection)
{
    if (!connection)
        return {Kind::Other, tr("The class server connection could not be made: out of memory.")};
    const QString said = oneLine(PQerrorMessage(connection));
    if (PQconnectionNeedsPassword(connection))
        return {Kind::Refused, tr("The class server asks for a password and none was found: add a line for it to "
                                  "~/.pgpass (or the file PGPASSFILE names).")};
    // The server answered: a refused login is told by the authentication failure it reports.
    if (said.contains(QLatin1String("authentication failed")) || said.contains(QLatin1String("no pg_hba.conf entry")))
        return {Kind::Refused, tr("The class server refused the login of user \"%1\": check the user name and the "
                                  "password in ~/.pgpass (%2).")
                                   .arg(QString::fromUtf8(PQuser(connection)), said)};
    if (said.contains(QLatin1String("database")) && said.contains(QLatin1String("does not exist")))
        return {Kind::NoSchema, tr("The class server has no such database: %1.").arg(said)};
    // Without a FATAL from the server, the failure lies on the way to it.
    if (!said.contains(QLatin1String("FATAL")))
        return unreachable(said);
    return {Kind::Other, tr("The class server connection failed: %1.").arg(said)};
}

ClassServerError ClassServerError::fromResult(const PGconn *connection, const PGresult *result)
{
    if (connection && PQstatus(connection) == CONNECTION_BAD)
        return unreachable(tr("the connection was lost (%1)").arg(oneLine(PQerrorMessage(connection))));
    if (!result)
        return {Kind::Other, tr("The class server gave no result: %1.").arg(oneLine(PQerrorMessage(connection)))};
    const QString state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    const QString said = oneLine(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    // 3F000: no such schema; 42P01: no such table; 42883: no such function.
    if (state == QLatin1String("3F000") || state == QLatin1String("42P01") || state == QLatin1String("42883"))
        return {Kind::NoSchema, tr("The class server's database has no Quorvane schema (%1): run \"quorvane-class init\" "
                                   "on it first.")
                                    .arg(said)};
    if (state == QLatin1String("42501"))
        return {Kind::NotAllowed, tr("The class server does not allow this to user \"%1\": %2.")
                                      .arg(QString::fromUtf8(PQuser(connection)), said)};
    // Classes 22 (data) and 23 (constraints): the values, not the server, are at fault.
    if (state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("23")))
        return {Kind::BadData, tr("The class server refused the values: %1.").arg(said)};
    return {Kind::Other, tr("The class server reported an error: %1.").arg(said.isEmpty() ? oneLine(PQresultErrorMessage(result)) : said)};
}
