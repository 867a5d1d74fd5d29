#pragma once

#include <QString>

// The program's statements are written in the Jet dialect. This turns the few Jet forms they
// use into SQLite: the Yes/No constants become 1/0, and the table qualifier in front of an
// UPDATE's SET targets goes. It is not a parser; names in brackets, quotes and strings are kept.
class JetDialect final
{
public:
    static QString toSqlite(const QString &jet);
};
