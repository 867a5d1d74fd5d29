/*
 * Turns a libpq result into rows of text; each field is decoded as UTF-8, and a NULL field becomes
 * an empty optional, kept apart from an empty string.
 */
#include "PgReply.h"

QList<QList<std::optional<QString>>> PgReply::rowsOf(const PGresult *result)
{
    QList<QList<std::optional<QString>>> rows;
    for (int row = 0; row < PQntuples(result); ++row) {
        QList<std::optional<QString>> fields;
        for (int column = 0; column < PQnfields(result); ++column) {
            if (PQgetisnull(result, row, column))
                fields << std::nullopt;
            else
                fields << QString::fromUtf8(PQgetvalue(result, row, column));
        }
        rows << fields;
    }
    return rows;
}
