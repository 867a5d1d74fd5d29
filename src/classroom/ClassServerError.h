#pragma once

#include <QString>

#include <libpq-fe.h>

// A class server's failure in one line, with the kind the instructor's command turns into its
// exit code and the seat into when it tries again. Never carries the password.
struct ClassServerError final
{
    enum class Kind {
        None,
        Unreachable,    // no answer: down, no route, wrong address, or silent past the timeout
        Refused,        // it answered and refused the login: user name or password
        NoSchema,       // the database has no Quorvane schema
        OtherSchema,    // the schema is of a version this program does not know
        NotAllowed,     // the login may not do this (a seat's login reading, for one)
        BadData,        // this one attempt was refused as it is; others may still go
        Other,
    };

    Kind kind = Kind::None;
    QString line;

    bool isError() const { return kind != Kind::None; }

    // The reason a connection failed or was lost, from libpq's own account of it.
    static ClassServerError fromConnection(const PGconn *connection);
    // The reason a statement failed; a lost connection is told as such.
    static ClassServerError fromResult(const PGconn *connection, const PGresult *result);
    static ClassServerError unreachable(const QString &why);
    static ClassServerError otherSchema(int found, int known);
};
