/*
 * Replaces an I/O or cannot-open result with SQLITE_FULL or SQLITE_READONLY when the system error
 * shows a full disk or denied access.
 */
#include "SqliteHandles.h"

#include <cerrno>

int engineErrorCode(sqlite3 *db)
{
    const int code = sqlite3_extended_errcode(db);
    const int primary = code & 0xff;
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
        return code;
    switch (sqlite3_system_errno(db)) {
    case ENOSPC:
    case EDQUOT:
        return SQLITE_FULL;
    case EROFS:
    case EACCES:
    case EPERM:
        return SQLITE_READONLY;
    default:
        return code;
    }
}
