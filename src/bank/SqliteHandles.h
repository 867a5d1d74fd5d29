#pragma once

#include <sqlcipher/sqlite3.h>

#include <memory>

struct SqliteCloser final {
    void operator()(sqlite3 *db) const noexcept { sqlite3_close_v2(db); }
};

struct SqliteFinalizer final {
    void operator()(sqlite3_stmt *statement) const noexcept { sqlite3_finalize(statement); }
};

using DatabaseHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;
