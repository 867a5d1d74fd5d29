#pragma once

#include "ClassServerError.h"

#include <QList>
#include <QString>

#include <libpq-fe.h>

#include <optional>

// What one statement gave back: its rows as text (NULL as an empty optional), or the server's
// error for it.
struct PgReply final
{
    ClassServerError error;
    QList<QList<std::optional<QString>>> rows;

    static QList<QList<std::optional<QString>>> rowsOf(const PGresult *result);
};
