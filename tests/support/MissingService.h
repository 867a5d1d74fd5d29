#pragma once

#include <QByteArray>
#include <QTest>

// For a test that needs a service the set-up installs (CUPS, Wine, setpriv, lintian, ...).
// Where CI is set, the set-up has installed every one of them, so a missing service fails the
// test; elsewhere the test is skipped, saying what is missing.
#define QUORVANE_MISSING_SERVICE(what)                                                            \
    do {                                                                                          \
        const QByteArray quorvaneMissing = QByteArray(what);                                      \
        if (qEnvironmentVariableIsSet("CI"))                                                      \
            QFAIL(QByteArray(quorvaneMissing + " (CI is set, so the set-up should have provided it)").constData()); \
        QSKIP(quorvaneMissing.constData());                                                       \
    } while (false)
