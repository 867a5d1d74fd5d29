#pragma once

#include <libpq-fe.h>

#include <memory>

// Owners of libpq's handles: each one is released by the call libpq names for it.
struct PgConnectionRelease final
{
    void operator()(PGconn *connection) const { PQfinish(connection); }
};
struct PgResultRelease final
{
    void operator()(PGresult *result) const { PQclear(result); }
};
struct PgConninfoRelease final
{
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};
struct PgMemoryRelease final
{
    void operator()(void *memory) const { PQfreemem(memory); }
};

using PgConnection = std::unique_ptr<PGconn, PgConnectionRelease>;
using PgResult = std::unique_ptr<PGresult, PgResultRelease>;
using PgConninfo = std::unique_ptr<PQconninfoOption, PgConninfoRelease>;
using PgMemory = std::unique_ptr<char, PgMemoryRelease>;
