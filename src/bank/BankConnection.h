#pragma once

#include "SqlStatement.h"

#include <QString>

#include <memory>

// One open, keyed connection to the question bank file. Many may be open at once.
class BankConnection final
{
    Q_DISABLE_COPY_MOVE(BankConnection)

public:
    enum class Access { ReadOnly, ReadWrite };

    static constexpr const char *FileName = "orvex09.mdb";

    // Opens an existing bank (never creates one) and proves the password by reading it.
    // An empty path means the bank's file name in the working directory.
    static std::unique_ptr<BankConnection> open(Access access, QString *error,
                                                const QString &path = QString());
    // Makes a new, empty encrypted bank file; for the bank tool and test fixtures.
    static std::unique_ptr<BankConnection> create(const QString &path, QString *error);

    ~BankConnection() = default;

    // Statements in the bank's dialect are translated for the engine before they are prepared.
    SqlStatement prepare(const QString &text, QString *error);
    // Runs one statement that returns no rows.
    bool execute(const QString &text, QString *error);
    int changes() const;

    Access access() const { return m_access; }
    QString path() const { return m_path; }

private:
    BankConnection(DatabaseHandle db, QString path, Access access);
    static std::unique_ptr<BankConnection> openKeyed(const QString &path, int flags, Access access,
                                                     QString *error);

    DatabaseHandle m_db;
    QString m_path;
    Access m_access;
};
