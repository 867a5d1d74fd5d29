/*
 * Implements quorvane-class. run() parses the arguments, opens a PostgreSQL session and then calls
 * one of two commands. init makes the schema and its two group roles, or grants the rights again.
 * report prints the class report tables as text or CSV. Both commands read the schema version
 * first: init uses it to choose between creating and granting, and report uses it to refuse a
 * missing or different schema. Every failure is written to err with the program's prefix and
 * turned into a ClassTool exit code; usage problems also print the usage text.
 */
#include "ClassTool.h"

#include "ClassReport.h"
#include "classroom/ClassSchema.h"
#include "classroom/ClassServerSetting.h"
#include "classroom/PgSession.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr const char *Usage =
    "usage: quorvane-class [--server CONNINFO] init [--seat-role NAME] [--instructor-role NAME]\n"
    "       quorvane-class [--server CONNINFO] report [--csv] [--only candidates|topics|questions] [--exam N] [--top N]\n"
    "The server is found as by every PostgreSQL client: CONNINFO, else the PG* environment; the\n"
    "password comes from ~/.pgpass. See quorvane-class(1).\n";

// Any kind not listed here ends as ServerError.
int exitCodeOf(const ClassServerError &error)
{
    switch (error.kind) {
    case ClassServerError::Kind::None:
        return ClassTool::Success;
    case ClassServerError::Kind::Unreachable:
        return ClassTool::Unreachable;
    case ClassServerError::Kind::Refused:
        return ClassTool::LoginRefused;
    case ClassServerError::Kind::NoSchema:
    case ClassServerError::Kind::OtherSchema:
        return ClassTool::SchemaProblem;
    case ClassServerError::Kind::NotAllowed:
        return ClassTool::NotAllowed;
    default:
        return ClassTool::ServerError;
    }
}

int failWith(QTextStream &err, const ClassServerError &error)
{
    err << "quorvane-class: " << error.line << '\n';
    return exitCodeOf(error);
}

// Both bad arguments and bad role names end here with exit code 1.
int usageError(QTextStream &err, const QString &problem)
{
    err << "quorvane-class: " << problem << '\n' << Usage;
    return ClassTool::UsageError;
}

// The schema's version as the server holds it; 0 where there is none.
ClassServerError schemaVersion(PgSession &session, int *version)
{
    *version = 0;
    // When the presence query fails, or its first cell is not "t" (an empty reply included), the
    // version query is skipped. A missing schema therefore gives version 0 and no error.
    const PgReply present = session.run(ClassSchema::presenceQuery());
    if (present.error.isError() || present.rows.value(0).value(0) != QStringLiteral("t"))
        return present.error;
    const PgReply reply = session.run(ClassSchema::versionQuery());
    if (reply.error.isError())
        return reply.error;
    *version = reply.rows.value(0).value(0).value_or(QString()).toInt();
    return {};
}

ClassServerError ensureRole(PgSession &session, const QString &name)
{
    // The name is passed as a bound parameter, so it is compared exactly. An existing role is left
    // as it is.
    const PgReply found = session.run("SELECT 1 FROM pg_roles WHERE rolname = $1", {name.toUtf8()});
    if (found.error.isError() || !found.rows.isEmpty())
        return found.error;
    // The new role cannot log in. Logins join it later with IN ROLE, as init's message shows.
    return session.run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(session.identifier(name)).toUtf8()).error;
}

ClassServerError runAll(PgSession &session, const QStringList &statements)
{
    // Statements run in order, and the loop stops at the first failure; init's transaction undoes
    // the ones before it.
    for (const QString &statement : statements) {
        const PgReply reply = session.run(statement.toUtf8());
        if (reply.error.isError())
            return reply.error;
    }
    return {};
}

int init(PgSession &session, const QString &seatRole, const QString &instructorRole, QTextStream &out, QTextStream &err)
{
    // Names are checked before the server is touched. One role for both would give seats the
    // instructor's reading rights.
    if (seatRole.isEmpty() || instructorRole.isEmpty() || seatRole == instructorRole)
        return usageError(err, QStringLiteral("the seats' and the instructor's roles need two different names"));
    int version = 0;
    if (const ClassServerError error = schemaVersion(session, &version); error.isError())
        return failWith(err, error);
    // Version 0 means no schema yet. Any other version that differs from this tool's is refused,
    // so nothing is changed.
    if (version != 0 && version != ClassSchema::Version)
        return failWith(err, ClassServerError::otherSchema(version, ClassSchema::Version));

    // Roles, schema and rights come together or not at all: PostgreSQL makes roles in a transaction.
    if (const PgReply begin = session.run("BEGIN"); begin.error.isError())
        return failWith(err, begin.error);
    // Each step runs only if every step before it succeeded, so `error` holds the first failure.
    ClassServerError error = ensureRole(session, seatRole);
    if (!error.isError())
        error = ensureRole(session, instructorRole);
    // Role names are quoted as SQL identifiers before they go into the statements.
    const QString seat = session.identifier(seatRole);
    const QString instructor = session.identifier(instructorRole);
    // A fresh database gets the full schema; an existing one of the same version only gets the
    // grants again.
    if (!error.isError())
        error = runAll(session, version == 0 ? ClassSchema::creationStatements(seat, instructor)
                                             : ClassSchema::grantStatements(seat, instructor));
    if (!error.isError())
        error = session.run("COMMIT").error;
    if (error.isError()) {
        // The ROLLBACK's own result is ignored, so the error reported is the one that stopped the
        // transaction.
        session.run("ROLLBACK");
        return failWith(err, error);
    }
    // PQdb gives the name of the database the session is connected to, for the message.
    const QString database = QString::fromUtf8(PQdb(session.handle()));
    if (version == 0)
        out << QStringLiteral("Made the Quorvane schema, version %1, in database \"%2\", with the group roles %3 (seats: "
                              "hand in attempts and read nothing) and %4 (reads every result).\n"
                              "Give each login one of them, for instance: CREATE ROLE seat01 LOGIN PASSWORD '...' IN ROLE %3;\n")
                   .arg(ClassSchema::Version)
                   .arg(database, seatRole, instructorRole);
    else
        out << QStringLiteral("The Quorvane schema, version %1, is already in database \"%2\"; the rights of %3 and %4 "
                              "were granted again.\n")
                   .arg(ClassSchema::Version)
                   .arg(database, seatRole, instructorRole);
    return ClassTool::Success;
}

int report(PgSession &session, const ClassReport::Options &options, bool csv, const QString &only, QTextStream &out,
           QTextStream &err)
{
    int version = 0;
    if (const ClassServerError error = schemaVersion(session, &version); error.isError())
        return failWith(err, error);
    // A missing schema gets its own message telling the user to run init first.
    if (version == 0)
        return failWith(err, {ClassServerError::Kind::NoSchema,
                              QStringLiteral("The class server's database \"%1\" has no Quorvane schema: run "
                                             "\"quorvane-class init\" on it first.")
                                  .arg(QString::fromUtf8(PQdb(session.handle())))});
    if (version != ClassSchema::Version)
        return failWith(err, ClassServerError::otherSchema(version, ClassSchema::Version));
    QList<ReportTable> tables;
    if (const ClassServerError error = ClassReport::read(session, options, &tables); error.isError())
        return failWith(err, error);
    // These names follow the order in which ClassReport::read returns the tables; --only matches
    // against them.
    const QStringList names{QStringLiteral("candidates"), QStringLiteral("topics"), QStringLiteral("questions")};
    bool first = true;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (!only.isEmpty() && names.at(i) != only)
            continue;
        // Tables are separated by a blank line, which in CSV ends with CRLF like the rows.
        if (!first)
            out << (csv ? "\r\n" : "\n");
        first = false;
        if (csv)
            tables.at(i).writeCsv(out, only.isEmpty());
        else
            tables.at(i).writeText(out);
    }
    return ClassTool::Success;
}

} // namespace

int ClassTool::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString command;
    QString server;
    QString seatRole = QString::fromLatin1(ClassSchema::DefaultSeatRole);
    QString instructorRole = QString::fromLatin1(ClassSchema::DefaultInstructorRole);
    ClassReport::Options options;
    bool csv = false;
    QString only;
    bool serverGiven = false;
    // Options may come before or after the command. --seat-role and --instructor-role are accepted
    // with report but not used there.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The lambda takes the next argument by moving `i` forward; it returns false when the
        // option is the last argument.
        auto value = [&](QString *into) {
            if (i + 1 >= arguments.size())
                return false;
            *into = arguments.at(++i);
            return true;
        };
        QString text;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            out << Usage;
            return Success;
        } else if (argument == QLatin1String("--server")) {
            if (!value(&server))
                return usageError(err, QStringLiteral("--server needs a connection string"));
            serverGiven = true;
        } else if (argument == QLatin1String("--seat-role")) {
            if (!value(&seatRole))
                return usageError(err, QStringLiteral("--seat-role needs a name"));
        } else if (argument == QLatin1String("--instructor-role")) {
            if (!value(&instructorRole))
                return usageError(err, QStringLiteral("--instructor-role needs a name"));
        } else if (argument == QLatin1String("--csv")) {
            csv = true;
        } else if (argument == QLatin1String("--only")) {
            if (!value(&only) || !QStringList{"candidates", "topics", "questions"}.contains(only))
                return usageError(err, QStringLiteral("--only takes candidates, topics or questions"));
        } else if (argument == QLatin1String("--exam")) {
            bool ok = false;
            // A missing value leaves ok false, and so does text that is not a number, such as
            // "--exam x"; both end as a usage error.
            options.exam = value(&text) ? text.toInt(&ok) : 0;
            if (!ok || *options.exam <= 0)
                return usageError(err, QStringLiteral("--exam takes an exam's number (1, 2, 3)"));
        } else if (argument == QLatin1String("--top")) {
            bool ok = false;
            options.topQuestions = value(&text) ? text.toInt(&ok) : 0;
            if (!ok || options.topQuestions <= 0)
                return usageError(err, QStringLiteral("--top takes a number of questions above 0"));
        } else if (argument.startsWith(QLatin1String("-"))) {
            return usageError(err, QStringLiteral("unknown option %1").arg(argument));
        } else if (command.isEmpty()) {
            command = argument;
        } else {
            return usageError(err, QStringLiteral("one command at a time (%1 after %2)").arg(argument, command));
        }
    }
    // The command is checked only after every argument has been read, so --help anywhere wins.
    if (command != QLatin1String("init") && command != QLatin1String("report"))
        return usageError(err, command.isEmpty() ? QStringLiteral("no command given")
                                                 : QStringLiteral("unknown command %1").arg(command));
    if (serverGiven) {
        // An explicit --server, even an empty one, is checked before connecting. The message is
        // reworded to name the option.
        if (QString problem = ClassServerSetting::problem(server); !problem.isEmpty())
            return usageError(err, problem.replace(QStringLiteral("The class server setting"), QStringLiteral("--server")));
    }

    PgSession session;
    // Without --server the connection string stays empty.
    if (const ClassServerError error = session.open(server); error.isError())
        return failWith(err, error);
    if (command == QLatin1String("init"))
        return init(session, seatRole, instructorRole, out, err);
    return report(session, options, csv, only, out, err);
}
