#pragma once

#ifdef QUORVANE_HAVE_CUPS

#include <cups/cups.h>

#include <QLibrary>
#include <QString>

// The printing service's client library, loaded on the first print rather than at start-up:
// it brings a dozen libraries of its own (TLS, Kerberos, service discovery) that a candidate
// who never prints should not wait for.
class CupsLibrary final
{
    Q_DISABLE_COPY_MOVE(CupsLibrary)

public:
    // The one instance of the run; check isLoaded() before any call.
    static const CupsLibrary &instance();

    bool isLoaded() const { return m_loaded; }
    QString errorString() const { return m_error; }

    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::cupsPrintFile) printFile = nullptr;
    decltype(&::cupsDoRequest) doRequest = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippFindAttribute) findAttribute = nullptr;
    decltype(&::ippGetString) getString = nullptr;
    decltype(&::ippDelete) deleteIpp = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpClose) close = nullptr;

private:
    CupsLibrary();
    template<typename F>
    void resolve(F &function, const char *name);

    QLibrary m_library;
    bool m_loaded = false;
    QString m_error;
};

#endif
