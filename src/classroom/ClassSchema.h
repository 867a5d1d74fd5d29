#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct FinishedAttempt;

// The class server's tables, roles and the statements that seats and the instructor run, in
// SQL that PostgreSQL 13 and newer all accept. Everything lives in one schema of its own, so a
// database shared with other work keeps its names.
class ClassSchema final
{
public:
    static constexpr int Version = 1;
    static constexpr const char *Name = "quorvane";
    static constexpr const char *DefaultSeatRole = "quorvane_seat";
    static constexpr const char *DefaultInstructorRole = "quorvane_instructor";

    // Makes the schema at this version and grants the two roles their rights. The role names
    // come quoted as identifiers (PQescapeIdentifier): DDL cannot take bound parameters.
    static QStringList creationStatements(const QString &seatIdentifier, const QString &instructorIdentifier);
    // Grants again over a schema that is there: the rights only, no data touched.
    static QStringList grantStatements(const QString &seatIdentifier, const QString &instructorIdentifier);

    // Tells whether the schema is there: one row, one boolean. Anyone who may connect may run it.
    static QByteArray presenceQuery();
    // The version, as a seat or the instructor reads it.
    static QByteArray versionQuery();

    // Hands one attempt to the server, which keeps it once whatever the repeats: one row of one
    // boolean, true where it was new.
    static QByteArray submitStatement();
    static QList<std::optional<QByteArray>> submitParameters(const FinishedAttempt &attempt);
};
