#pragma once

#include "classroom/PgReply.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A PostgreSQL server of the test's own, made by initdb in a temporary folder and listening only
// on a Unix socket in that folder and on 127.0.0.1 at a free port. Run as root (CI), the server
// runs as `nobody`, as PostgreSQL refuses root. Passwords are checked (scram-sha-256); this
// process finds them in a password file of the folder (PGPASSFILE), and its other PG* variables
// are cleared, so the machine's own servers and settings are never reached. The server is stopped
// when this object goes, and by a watcher process should the test die first.
class PrivatePostgres final
{
    Q_DISABLE_COPY_MOVE(PrivatePostgres)

public:
    static constexpr const char *Admin = "classadmin";
    static constexpr const char *Database = "classroom";

    PrivatePostgres() = default;
    ~PrivatePostgres();

    bool start(QString *error);
    // Stops and starts again the same server (same data, socket and port).
    bool stop(QString *error = nullptr);
    bool startAgain(QString *error);
    // Starts a fast stop and returns at once, so the test goes on sending while the server goes
    // down; waitStopped() waits for its end.
    void beginStop();
    bool waitStopped(QString *error);

    QString folder() const { return m_dir.path(); }
    int port() const { return m_port; }
    // Over the Unix socket, or over TCP to a host name or address.
    QString connectionString(const QString &user, const QString &database = QString::fromLatin1(Database)) const;
    QString tcpConnectionString(const QString &host, const QString &user,
                                const QString &database = QString::fromLatin1(Database)) const;

    // A login of the given group role whose password this process knows (`knownPassword`, by
    // default the real one): a different one gives a login whose password is wrong.
    bool addLogin(const QString &user, const QString &role, QString *error,
                  const QString &knownPassword = QString());
    // One statement run by the server's superuser in the given database.
    PgReply admin(const QByteArray &statement, const QList<std::optional<QByteArray>> &values = {},
                  const QString &database = QString::fromLatin1(Database)) const;

private:
    void launchAsServerUser(QProcess &process, const QString &tool, const QStringList &arguments);
    bool runAsServerUser(const QString &tool, const QStringList &arguments, QString *error);
    bool addPasswordLine(const QString &user, const QString &password, QString *error);

    QTemporaryDir m_dir;
    QProcess m_stopping;
    QString m_bin;
    QString m_data;
    int m_port = 0;
    bool m_running = false;
    bool m_asNobody = false;
};
