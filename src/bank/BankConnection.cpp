#include "BankConnection.h"

#include "BankKey.h"
#include "BankSettings.h"
#include "JetDialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace {

int g_busyTimeoutMs = BankConnection::DefaultBusyTimeoutMs;

QString tr(const char *text)
{
    return QCoreApplication::translate("BankConnection", text);
}

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

QString displayName(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString advice(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return tr("Another program is using the question bank. Close that program and try again.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return tr("Make sure that you may write to the file and to its folder, or copy the question bank "
                  "into a folder of your own, and start the program again.");
    case SQLITE_FULL:
        return tr("The disk is full. Free some space and try again.");
    case SQLITE_NOTADB:
        return tr("If the settings file beside the program was changed, restore it; otherwise install a fresh "
                  "copy of the question bank. Then start the program again.");
    case SQLITE_CANTOPEN:
        return tr("Make sure that the file and its folder can be read and written, and start the program again.");
    default:
        return tr("The file may be damaged. Install a fresh copy of the question bank and start the program again.");
    }
}

// An encrypted bank has no plain header and fills whole pages; anything else is not a bank.
bool looksLikeEncryptedBank(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // let the engine report why it cannot read it
    const qint64 size = file.size();
    if (size == 0 || size % 512 != 0)
        return false;
    return !file.read(16).startsWith("SQLite format 3");
}

// The shared connections of this run, by file and access mode. They stay open for the run, so
// a screen opened after the others were closed does not pay the key derivation again; each is
// tied to the file it opened, so a bank removed or replaced since is opened afresh.
struct SharedConnection {
    std::shared_ptr<BankConnection> connection;
    dev_t device = 0;
    ino_t inode = 0;
};

QHash<QString, SharedConnection> &sharedConnections()
{
    static QHash<QString, SharedConnection> connections;
    return connections;
}

bool identify(const QString &path, dev_t *device, ino_t *inode)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    *device = status.st_dev;
    *inode = status.st_ino;
    return true;
}

} // namespace

BankConnection::BankConnection(DatabaseHandle db, QString path, Access access)
    : m_db(std::move(db)), m_path(std::move(path)), m_access(access)
{
}

void BankConnection::setBusyTimeout(int milliseconds)
{
    g_busyTimeoutMs = milliseconds;
}

QString BankConnection::describe(const QString &path, const QString &problem, int code)
{
    return tr("The question bank %1 %2\n\n%3").arg(displayName(path), problem, advice(code));
}

QString BankConnection::reason(const QString &why, int code) const
{
    return tr("%1 (the question bank is the file %2).\n\n%3").arg(why, displayName(m_path), advice(code));
}

QString BankConnection::describe(const QString &problem, int code) const
{
    return describe(m_path, problem, code);
}

std::unique_ptr<BankConnection> BankConnection::open(Access access, QString *error, const QString &path)
{
    const QString file = path.isEmpty() ? QString::fromLatin1(FileName) : path;
    const QFileInfo info(file);
    if (!info.exists()) {
        setError(error, tr("The question bank \"%1\" was not found in the folder %2.\n\n"
                           "Install the question bank again, or start the program in the folder that holds it.")
                            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())));
        return nullptr;
    }
    if (!info.isFile() || !looksLikeEncryptedBank(file)) {
        setError(error, describe(file, tr("is not a question bank."), SQLITE_NOTADB));
        return nullptr;
    }
    if (access == Access::ReadWrite)
        return openKeyed(file, SQLITE_OPEN_READWRITE, access, error);

    // Read-only views open the file for writing but refuse writes themselves, so that a journal
    // left by a killed writer can be rolled back. A file nobody may write is opened read-only.
    int code = SQLITE_OK;
    QString firstError;
    if (auto connection = openKeyed(file, SQLITE_OPEN_READWRITE, access, &firstError, &code)) {
        QString why;
        if (connection->execute(QStringLiteral("PRAGMA query_only = 1"), &why))
            return connection;
        setError(error, connection->describe(tr("could not be opened: %1").arg(why), connection->errorCode()));
        return nullptr;
    }
    const int primary = code & 0xff;
    if (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY && primary != SQLITE_PERM) {
        setError(error, firstError);
        return nullptr;
    }
    return openKeyed(file, SQLITE_OPEN_READONLY, access, error);
}

std::shared_ptr<BankConnection> BankConnection::shared(Access access, QString *error, const QString &path)
{
    const QString file = path.isEmpty() ? QString::fromLatin1(FileName) : path;
    const QFileInfo info(file);
    const QString key = (info.exists() ? info.canonicalFilePath() : info.absoluteFilePath())
                        + (access == Access::ReadOnly ? QStringLiteral("|r") : QStringLiteral("|w"));
    auto &connections = sharedConnections();
    // Connections to banks that are gone serve nobody; their views, if any, keep them alive.
    for (auto it = connections.begin(); it != connections.end();) {
        dev_t device;
        ino_t inode;
        const bool same = identify(it->connection->path(), &device, &inode) && device == it->device && inode == it->inode;
        it = same ? std::next(it) : connections.erase(it);
    }
    if (auto it = connections.constFind(key); it != connections.constEnd())
        return it->connection;
    std::shared_ptr<BankConnection> connection = open(access, error, path);
    SharedConnection entry{connection};
    if (connection && identify(connection->path(), &entry.device, &entry.inode))
        connections.insert(key, entry);
    return connection;
}

std::unique_ptr<BankConnection> BankConnection::create(const QString &path, QString *error)
{
    if (QFileInfo::exists(path)) {
        setError(error, tr("The file %1 already exists.").arg(displayName(path)));
        return nullptr;
    }
    return openKeyed(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Access::ReadWrite, error);
}

std::unique_ptr<BankConnection> BankConnection::openKeyed(const QString &path, int flags, Access access,
                                                          QString *error, int *code)
{
    const std::optional<QString> password = BankSettings::password(error);
    if (!password)
        return nullptr;

    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    DatabaseHandle db(raw);
    if (code)
        *code = rc;
    if (rc != SQLITE_OK) {
        setError(error, describe(path, tr("could not be opened: %1")
                                           .arg(QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))),
                                 rc));
        return nullptr;
    }
    // Existing banks take the key derived once in this run; a new one takes the password.
    const QByteArray rawKey = (flags & SQLITE_OPEN_CREATE) ? QByteArray() : BankKey::raw(path, *password);
    const QByteArray key = rawKey.isEmpty() ? password->toUtf8() : rawKey;
    if (sqlite3_key(db.get(), key.constData(), int(key.size())) != SQLITE_OK) {
        setError(error, describe(path, tr("could not be unlocked."), SQLITE_NOTADB));
        return nullptr;
    }
    if (sqlite3_busy_timeout(db.get(), g_busyTimeoutMs) != SQLITE_OK) {
        setError(error, describe(path, tr("could not be opened: %1").arg(QString::fromUtf8(sqlite3_errmsg(db.get()))),
                                 sqlite3_errcode(db.get())));
        return nullptr;
    }

    std::unique_ptr<BankConnection> connection(new BankConnection(std::move(db), path, access));
    // The key is only checked when the file is first read.
    QString proofError;
    SqlStatement proof = connection->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"), &proofError);
    const bool proved = proof.isValid() && proof.step() == SqlStatement::Step::Row;
    if (!proved && !rawKey.isEmpty() && (connection->errorCode() & 0xff) == SQLITE_NOTADB) {
        // Made with other key settings than this cipher's defaults: the password decides.
        BankKey::refuse(path, *password);
        connection.reset();
        return openKeyed(path, flags, access, error, code);
    }
    if (!proved) {
        const int failed = connection->errorCode();
        if (code)
            *code = failed;
        if ((failed & 0xff) == SQLITE_NOTADB)
            setError(error, describe(path, tr("could not be opened: the password in the settings does not unlock it, "
                                              "or the file is not a question bank."),
                                     failed));
        else
            setError(error, describe(path, tr("could not be read: %1").arg(proof.isValid() ? proof.errorString() : proofError),
                                     failed));
        return nullptr;
    }
    return connection;
}

SqlStatement BankConnection::prepare(const QString &text, QString *error)
{
    const QByteArray sql = JetDialect::toSqlite(text).toUtf8();
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(m_db.get(), sql.constData(), int(sql.size()) + 1, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK || !statement) {
        setError(error, rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(m_db.get()))
                                        : tr("The statement is empty."));
        return {};
    }
    return SqlStatement(m_db.get(), std::move(statement));
}

bool BankConnection::execute(const QString &text, QString *error)
{
    SqlStatement statement = prepare(text, error);
    if (!statement.isValid())
        return false;
    SqlStatement::Step step;
    while ((step = statement.step()) == SqlStatement::Step::Row) {
    }
    if (step == SqlStatement::Step::Error) {
        setError(error, statement.errorString());
        return false;
    }
    return true;
}

int BankConnection::changes() const
{
    return sqlite3_changes(m_db.get());
}

int BankConnection::errorCode() const
{
    return sqlite3_extended_errcode(m_db.get());
}

bool BankConnection::useWriteAheadLog(QString *error)
{
    QString why;
    SqlStatement mode = prepare(QStringLiteral("PRAGMA journal_mode = WAL"), &why);
    if (!mode.isValid()) {
        setError(error, why);
        return false;
    }
    const SqlStatement::Step step = mode.step();
    if (step != SqlStatement::Step::Row) {
        setError(error, step == SqlStatement::Step::Error ? mode.errorString() : tr("the journal mode was not reported"));
        return false;
    }
    // The engine answers with the mode it kept when it could not change it (another program reading).
    const QString kept = mode.value(0).toString().toLower();
    mode = SqlStatement();
    if (kept != QLatin1String("wal")) {
        setError(error, tr("the journal mode stays \"%1\"").arg(kept));
        return false;
    }
    // A commit is flushed to the disk before it counts as done, as it is with the rollback journal.
    return execute(QStringLiteral("PRAGMA synchronous = FULL"), error);
}

QString BankConnection::journalMode()
{
    QString error;
    SqlStatement mode = prepare(QStringLiteral("PRAGMA journal_mode"), &error);
    return mode.isValid() && mode.step() == SqlStatement::Step::Row ? mode.value(0).toString().toLower() : QString();
}

bool BankConnection::isWritable() const
{
    return sqlite3_db_readonly(m_db.get(), "main") == 0;
}
