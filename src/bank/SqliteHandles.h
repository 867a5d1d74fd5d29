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

// The engine's extended result code of the last failed call, where an input/output error that
// a full disk or a folder that cannot be written caused is named as such, so that the
// candidate is told what to do about it rather than that the file is damaged.
int engineErrorCode(sqlite3 *db);
