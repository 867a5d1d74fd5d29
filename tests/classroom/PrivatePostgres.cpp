/*
 * Runs a private PostgreSQL server for the class tests inside a temporary folder. start finds the
 * server programs, writes a superuser password file and a pgpass file, clears PG* variables, runs
 * initdb, appends port and socket settings, starts a watcher shell, starts the server and creates
 * the classroom database. When the process runs as root, each server program is run as nobody
 * through setpriv. beginStop and waitStopped split a stop in two; stop, also called by the
 * destructor, first waits for such a stop and then stops a server still marked running.
 */
#include "PrivatePostgres.h"

#include "classroom/PgSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Given to initdb through the superuser file and written into pgpass, so admin connections can
// authenticate.
constexpr const char *AdminPassword = "admin-secret";

// The server's programs: pg_config's folder where it has initdb, else the newest installed.
QString serverBinDir()
{
    QProcess config;
    config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    // pg_config gets 10 seconds; its folder is used only if initdb is actually there.
    if (config.waitForFinished(10000) && config.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Folder names are compared as numbers, highest first, so the newest major version is tried
    // first; a non-numeric name counts as 0 and sorts last.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &version : versions) {
        const QString dir = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    // An empty result makes start fail with its own message.
    return {};
}

int freeLoopbackPort()
{
    // Binding port 0 on loopback lets the kernel pick a free port, read back with getsockname; the
    // socket is closed so the server can take the port. Any failure returns 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool writeFile(const QString &path, const QByteArray &text, QFile::OpenMode mode, QString *error)
{
    QFile file(path);
    // Owner-only permissions are part of success, since libpq ignores a password file that others
    // can read.
    if (file.open(mode) && file.write(text) == text.size()
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return true;
    *error = path + QStringLiteral(": ") + file.errorString();
    return false;
}

} // namespace

PrivatePostgres::~PrivatePostgres()
{
    stop();
}

void PrivatePostgres::launchAsServerUser(QProcess &process, const QString &tool, const QStringList &arguments)
{
    // Merged channels let the error text from readAll carry both stdout and stderr.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server's user may not enter the test's own folder (a checkout under /root, say).
    process.setWorkingDirectory(m_dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tools run in the C locale whatever the caller's settings are.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    const QString program = m_bin + QLatin1Char('/') + tool;
    // The PostgreSQL server programs refuse to run as root, so as root they run as nobody.
    if (m_asNobody)
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                  QStringLiteral("--clear-groups"), program}
                          + arguments);
    else
        process.start(program, arguments);
}

bool PrivatePostgres::runAsServerUser(const QString &tool, const QStringList &arguments, QString *error)
{
    QProcess process;
    launchAsServerUser(process, tool, arguments);
    // Waits up to two minutes; success means a normal exit with code 0.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (error)
        *error = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()).trimmed()
                 + process.errorString();
    return false;
}

bool PrivatePostgres::addPasswordLine(const QString &user, const QString &password, QString *error)
{
    // The wildcards match any host, port and database for this user; the line is appended, so each
    // login adds its own.
    const QByteArray line = QStringLiteral("*:*:*:%1:%2\n").arg(user, password).toUtf8();
    return writeFile(m_dir.filePath(QStringLiteral("pgpass")), line, QIODevice::Append, error);
}

bool PrivatePostgres::start(QString *error)
{
    m_bin = serverBinDir();
    if (m_bin.isEmpty()) {
        *error = QStringLiteral("no PostgreSQL server programs (initdb) are installed");
        return false;
    }
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // Decided once here; launchAsServerUser and the watcher's stop command both depend on it.
    m_asNobody = ::geteuid() == 0;
    m_data = m_dir.filePath(QStringLiteral("data"));
    const QString superuserFile = m_dir.filePath(QStringLiteral("superuser"));
    if (!writeFile(superuserFile, AdminPassword, QIODevice::WriteOnly, error))
        return false;
    if (m_asNobody) {
        const passwd *nobody = ::getpwnam("nobody");
        // nobody must own the folder, to create the data folder in it, and the password file, to
        // read it during initdb.
        if (!nobody || ::chown(QFile::encodeName(m_dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0
            || ::chown(QFile::encodeName(superuserFile).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            *error = QStringLiteral("cannot hand the temporary folder to the user nobody");
            return false;
        }
    }
    // Only this process and its children may reach the server, and only this one.
    for (const char *name : {"PGHOST", "PGHOSTADDR", "PGPORT", "PGUSER", "PGDATABASE", "PGPASSWORD", "PGSERVICE",
                             "PGSERVICEFILE", "PGSSLMODE", "PGOPTIONS", "PGCONNECT_TIMEOUT", "PGTARGETSESSIONATTRS"})
        qunsetenv(name);
    // Children inherit PGPASSFILE, so every connection finds its password in the private file.
    qputenv("PGPASSFILE", QFile::encodeName(m_dir.filePath(QStringLiteral("pgpass"))));
    if (!addPasswordLine(QString::fromLatin1(Admin), QString::fromLatin1(AdminPassword), error))
        return false;

    // scram-sha-256 makes every connection authenticate with a password, so pgpass is required;
    // --no-sync speeds initdb up.
    if (!runAsServerUser(QStringLiteral("initdb"),
                         {QStringLiteral("--no-sync"), QStringLiteral("-D"), m_data, QStringLiteral("-U"),
                          QString::fromLatin1(Admin), QStringLiteral("--pwfile=") + superuserFile,
                          QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                          QStringLiteral("--no-locale")},
                         error))
        return false;
    m_port = freeLoopbackPort();
    // Appended to postgresql.conf, where a later setting overrides an earlier one. The socket
    // folder is the temporary folder that connectionString passes as host, and the durability
    // settings are off for speed.
    const QString settings = QStringLiteral("listen_addresses = '127.0.0.1'\nport = %1\nunix_socket_directories = '%2'\n"
                                            "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
                                            "max_connections = 60\n")
                                 .arg(m_port)
                                 .arg(m_dir.path());
    {
        // The block closes the file before the server starts.
        QFile conf(m_data + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append) || conf.write(settings.toUtf8()) < 0) {
            *error = conf.fileName() + QStringLiteral(": ") + conf.errorString();
            return false;
        }
    }
    // Should this process die without its destructor, the watcher stops the server and clears up.
    const QString stopCommand = (m_asNobody ? QStringLiteral("setpriv --reuid=nobody --regid=nogroup --clear-groups ")
                                            : QString())
                                + m_bin + QStringLiteral("/pg_ctl -D '") + m_data + QStringLiteral("' -m immediate stop");
    // The detached shell checks the test process every second with kill -0; once it is gone, it
    // stops the server at once and deletes the folder.
    QProcess::startDetached(QStringLiteral("sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2 >/dev/null 2>&1; rm -rf '%3'")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(stopCommand, m_dir.path())});
    if (!startAgain(error))
        return false;
    // Connects to the postgres database, since classroom does not exist yet.
    const PgReply made = admin("CREATE DATABASE classroom", {}, QStringLiteral("postgres"));
    if (made.error.isError()) {
        *error = made.error.line;
        return false;
    }
    return true;
}

bool PrivatePostgres::startAgain(QString *error)
{
    // -w waits, up to 60 seconds, until the server accepts connections; m_running is set only
    // after that.
    if (!runAsServerUser(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-D"), m_data, QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                          QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                         error))
        return false;
    m_running = true;
    return true;
}

void PrivatePostgres::beginStop()
{
    // Starts a fast stop and returns at once; waitStopped must follow to learn the result and
    // clear m_running.
    launchAsServerUser(m_stopping, QStringLiteral("pg_ctl"),
                       {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                        QStringLiteral("stop")});
}

bool PrivatePostgres::waitStopped(QString *error)
{
    const bool stopped = m_stopping.waitForFinished(120000) && m_stopping.exitStatus() == QProcess::NormalExit
                         && m_stopping.exitCode() == 0;
    if (!stopped) {
        *error = QStringLiteral("pg_ctl stop failed: ") + QString::fromLocal8Bit(m_stopping.readAll());
        return false;
    }
    m_running = false;
    return true;
}

bool PrivatePostgres::stop(QString *error)
{
    // Waits for a pending beginStop first, so two stops never run at once; if waitStopped already
    // cleared m_running, there is nothing more to do.
    if (m_stopping.state() != QProcess::NotRunning)
        m_stopping.waitForFinished(120000);
    if (!m_running)
        return true;
    QString ignored;
    // A fast stop is tried first and an immediate stop only if it fails; false means both failed,
    // and the reported error is the fast stop's.
    if (!runAsServerUser(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                          QStringLiteral("stop")},
                         error ? error : &ignored)
        && !runAsServerUser(QStringLiteral("pg_ctl"),
                            {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
                             QStringLiteral("-w"), QStringLiteral("stop")},
                            &ignored))
        return false;
    m_running = false;
    return true;
}

QString PrivatePostgres::connectionString(const QString &user, const QString &database) const
{
    // The host is the socket folder, so libpq connects through the Unix socket rather than TCP.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(m_dir.path()).arg(m_port).arg(database, user);
}

QString PrivatePostgres::tcpConnectionString(const QString &host, const QString &user, const QString &database) const
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(host).arg(m_port).arg(database, user);
}

// The role's password is always "pw-" plus the user; knownPassword changes only what goes into
// pgpass.
bool PrivatePostgres::addLogin(const QString &user, const QString &role, QString *error, const QString &knownPassword)
{
    const QString password = QStringLiteral("pw-") + user;
    PgSession session;
    if (const ClassServerError failed = session.open(connectionString(QString::fromLatin1(Admin))); failed.isError()) {
        *error = failed.line;
        return false;
    }
    // DDL takes no bound values: the name and password are quoted by libpq.
    const QByteArray passwordText = password.toUtf8();
    const PgMemory quoted(PQescapeLiteral(session.handle(), passwordText.constData(), size_t(passwordText.size())));
    // The user and role names are quoted through session.identifier, the password by
    // PQescapeLiteral.
    QString statement = QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                            .arg(session.identifier(user), QString::fromUtf8(quoted.get()));
    if (!role.isEmpty())
        statement += QStringLiteral(" IN ROLE ") + session.identifier(role);
    const PgReply made = session.run(statement.toUtf8());
    if (made.error.isError()) {
        *error = made.error.line;
        return false;
    }
    // The pgpass line is written only after the role was created.
    return addPasswordLine(user, knownPassword.isEmpty() ? password : knownPassword, error);
}

PgReply PrivatePostgres::admin(const QByteArray &statement, const QList<std::optional<QByteArray>> &values,
                               const QString &database) const
{
    // Each call opens its own admin session; a failed open comes back as the reply's error with no
    // rows.
    PgSession session;
    if (const ClassServerError failed = session.open(connectionString(QString::fromLatin1(Admin), database));
        failed.isError())
        return {failed, {}};
    return session.run(statement, values);
}
