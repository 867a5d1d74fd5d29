#pragma once

#include <QByteArray>
#include <QString>

// The key a bank file is unlocked with. Deriving it from the password is the slow part of every
// open (tens of milliseconds by design); it is derived here once per file and password in a run
// and handed to the cipher as a raw key, so later connections, read-only or not, open at once.
// The key stays in memory only, like the password it comes from.
class BankKey final
{
public:
    // "x'<hex>'" for the cipher, or empty where the file's salt or the cipher's key derivation
    // is unknown: then the password itself must be used. Waits for a derivation started ahead.
    static QByteArray raw(const QString &path, const QString &password);
    // Starts deriving the key on a thread of its own, so that the open that needs it later finds
    // it ready; nothing where the file has no salt to read.
    static void prepare(const QString &path, const QString &password);
    // The raw key did not unlock the file: use the password for it from now on.
    static void refuse(const QString &path, const QString &password);
    // Drops every key derived so far, so that the next open pays the derivation as the first of a
    // run does; waits for a derivation still running. For the end of a run, benchmarks and tests.
    static void forget();
};
