/*
 * Loads the CUPS client library once, on the first call to instance(), and fills each function
 * pointer by its exported name. Loading stops at the first failure. A library that cannot be
 * opened keeps Qt's error string and resolves nothing. The first missing symbol turns m_loaded
 * false and names the missing function, so callers need to check only isLoaded().
 */
#include "CupsLibrary.h"

#ifdef QUORVANE_HAVE_CUPS

const CupsLibrary &CupsLibrary::instance()
{
    static const CupsLibrary library;
    return library;
}

CupsLibrary::CupsLibrary()
    : m_library(QStringLiteral("cups"), 2)
{
    // The early return leaves every pointer null, so a failed load never reaches resolve().
    m_loaded = m_library.load();
    if (!m_loaded) {
        m_error = m_library.errorString();
        return;
    }
    resolve(getNamedDest, "cupsGetNamedDest");
    resolve(freeDests, "cupsFreeDests");
    resolve(getOption, "cupsGetOption");
    resolve(lastError, "cupsLastError");
    resolve(lastErrorString, "cupsLastErrorString");
    resolve(server, "cupsServer");
    resolve(encryption, "cupsEncryption");
    resolve(printFile, "cupsPrintFile");
    resolve(doRequest, "cupsDoRequest");
    resolve(port, "ippPort");
    resolve(newRequest, "ippNewRequest");
    resolve(addString, "ippAddString");
    resolve(findAttribute, "ippFindAttribute");
    resolve(getString, "ippGetString");
    resolve(deleteIpp, "ippDelete");
    resolve(connect, "httpConnect2");
    resolve(close, "httpClose");
}

template<typename F>
void CupsLibrary::resolve(F &function, const char *name)
{
    function = reinterpret_cast<F>(m_library.resolve(name));
    // Only the first missing symbol is reported; later misses still null their pointer but leave
    // m_error as it was.
    if (!function && m_loaded) {
        m_loaded = false;
        m_error = QStringLiteral("%1 has no %2").arg(m_library.fileName(), QString::fromLatin1(name));
    }
}

#endif
