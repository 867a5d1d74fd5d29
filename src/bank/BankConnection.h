#pragma once

#include "BankFile.h"
#include "LockWait.h"
#include "SqlStatement.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One open, keyed connection to the question bank file. Many may be open at once.
class BankConnection final
{
    Q_DISABLE_COPY_MOVE(BankConnection)

public:
    // ReadOnly connections refuse every write (query_only), yet can still roll back a journal
    // left by a program that was killed while writing; only a file that cannot be written at
    // all is opened with the engine's read-only flag.
    enum class Access { ReadOnly, ReadWrite };

    static constexpr const char *FileName = "orvex09.mdb";
    static constexpr int DefaultBusyTimeoutMs = LockWait::DefaultTimeoutMs;

    // Opens an existing bank (never creates one) and proves the password by reading it.
    // An empty path means the bank's file name in the working directory.
    static std::unique_ptr<BankConnection> open(Access access, QString *error,
                                                const QString &path = QString());
    // The one connection of this access mode to this file that every record view shares, so the
    // key is derived once per run and not on every screen.
    static std::shared_ptr<BankConnection> shared(Access access, QString *error,
                                                  const QString &path = QString());
    // Starts deriving the bank's key ahead, so that the open that comes next finds it ready.
    // Nothing where the bank or its password cannot be read: that open then says why.
    static void prepareKey(const QString &path = QString());

    // Where every bank's password comes from: the program's settings hand it over at the start.
    // Without a source, no bank can be unlocked and the error says so.
    using PasswordSource = std::function<std::optional<QString>(QString *error)>;
    static void setPasswordSource(PasswordSource source);
    // Ends the run's shared connections once no view holds them; a bank that took ticks goes back
    // to its rollback journal when nothing else has it open.
    static void closeShared();
    // Makes a new, empty encrypted bank file; for the bank tool and test fixtures.
    static std::unique_ptr<BankConnection> create(const QString &path, QString *error);

    // How long a statement waits for another program's lock.
    static void setBusyTimeout(int milliseconds);

    ~BankConnection();

    // Statements in the bank's dialect are translated for the engine before they are prepared.
    SqlStatement prepare(const QString &text, QString *error);
    // Runs one statement that returns no rows.
    bool execute(const QString &text, QString *error);
    int changes() const;
    // The engine's result code of the last failed call on this connection.
    int errorCode() const;
    // False when the engine itself opened the file read-only (the file cannot be written).
    bool isWritable() const;
    // Makes every later commit on this bank append to a write-ahead log with one flush instead of
    // rewriting a journal: a tick is then stored as durably in a fraction of the time. The mode
    // stays with the file, so only a bank proven writable in a writable folder should get it
    // (a read-only open of such a bank needs to make the log's index file beside it).
    bool useWriteAheadLog(QString *error);
    QString journalMode();

    Access access() const { return m_access; }
    QString path() const { return m_path; }
    // False once the path names another file than the one this connection has open, or none:
    // the bank was moved, replaced or deleted since, and nothing may be written to it blind.
    bool stillNamesItsFile() const;
    // The candidate's message for a write refused because of that.
    QString movedAway() const;
    static QString movedAway(const QString &path);

    // A message about this bank for the candidate: what went wrong, with the file's name, and
    // what the candidate can do about it. `code` is the engine's result code, if any.
    QString describe(const QString &problem, int code = 0) const;
    static QString describe(const QString &path, const QString &problem, int code);
    // The same, for a message that already says what failed: the reason, the file, the advice.
    QString reason(const QString &why, int code) const;

private:
    BankConnection(BankFile::Hold hold, DatabaseHandle db, QString path, Access access);
    // The path given, or the bank's file name in the working directory for an empty one.
    static QString fileOf(const QString &path);
    static std::unique_ptr<BankConnection> openKeyed(const QString &path, int flags, Access access,
                                                     QString *error, int *code = nullptr);

    BankFile::Hold m_hold; // outlives the engine's handle below
    DatabaseHandle m_db;
    QString m_path;
    Access m_access;
};
