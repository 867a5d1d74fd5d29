#pragma once

#include <QString>

// A seat's class server: a libpq connection string (key=value pairs or a postgresql:// address)
// that ProgramSettings::classServer() reads. Empty means no class server. The password never
// sits in the string: libpq takes it from ~/.pgpass or the file PGPASSFILE names.
class ClassServerSetting final
{
public:
    // Why the string must not be used, in one line, or empty when it may be: a password in it
    // (a `password=` pair or one in the address) or text that libpq cannot read. The line never
    // quotes the string, so a password in it is never shown.
    static QString problem(const QString &connectionString);
};
