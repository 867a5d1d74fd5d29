/*
 * Checks a class server connection string by parsing it with libpq's `PQconninfoParse` and
 * rejecting it if the parse fails or yields a non-empty password, returning the candidate's line
 * for the first problem found.
 */
#include "ClassServerSetting.h"

#include "PgHandles.h"

#include <QCoreApplication>
#include <QStringList>

QString ClassServerSetting::problem(const QString &connectionString)
{
    if (connectionString.isEmpty())
        return {};
    char *rawError = nullptr;
    const PgConninfo options(PQconninfoParse(connectionString.toUtf8().constData(), &rawError));
    const PgMemory parseError(rawError);
    if (!options) {
        // libpq's own reason quotes the words it could not read, and one of them may be a password.
        return QCoreApplication::translate("ClassServerSetting",
                                           "The class server setting is not a connection string libpq can read: "
                                           "it takes key=value pairs or a postgresql:// address.");
    }
    // The option array ends at an entry whose keyword is null.
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val)
            return QCoreApplication::translate("ClassServerSetting",
                                               "The class server setting holds a password, so it was not used: "
                                               "put the password in ~/.pgpass (or the file PGPASSFILE names) instead.");
    }
    return {};
}
