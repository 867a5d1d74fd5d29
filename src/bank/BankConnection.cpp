#include "BankConnection.h"

#include "BankFile.h"
#include "BankKey.h"
#include "JetDialect.h"
#include "LockWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Each connection would set aside room for a hundred pages at its first read (about 440 KB),
// where the bank and the history are read a few pages at a time: pages are allocated as read.
// Set before the engine starts, which it does at the first connection; a program that started
// it earlier keeps the default, which only costs memory.
[[maybe_unused]] const bool pageCacheUnreserved = [] { return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK; }();

// Built on first use: a source set by another file's start-up code finds it ready.
BankConnection::PasswordSource &passwordSource()
{
    static BankConnection::PasswordSource source;
    return source;
}

std::optional<QString> givenPassword(QString *error)
{
    if (const BankConnection::PasswordSource &source = passwordSource())
        return source(error);
    if (error)
        *error = QCoreApplication::translate("BankConnection", "No password was given for the question bank.");
    return std::nullopt;
}

} // namespace

void BankConnection::setPasswordSource(PasswordSource source)
{
    passwordSource() = std::move(source);
}

namespace {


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

// The engine needs to write beside a bank in write-ahead-log mode even to read it.
bool folderRefusesWrites(const QString &path, int code)
{
    const int primary = code & 0xff;
    return (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)
           && !QFileInfo(QFileInfo(path).absolutePath()).isWritable();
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
bool looksLikeEncryptedBank(const QString &path, qint64 size)
{
    if (size == 0 || size % 512 != 0)
        return false;
    // Unknown first bytes (unreadable, or held by a connection that made the file) are left to the engine.
    return !BankFile::header(path).startsWith("SQLite format 3");
}

// The shared connections of this run, by file and access mode. They stay open for the run, so
// a screen opened after the others were closed does not pay the key derivation again; each is
// tied to the file it opened, so a bank removed or replaced since is opened afresh.
QHash<QString, std::shared_ptr<BankConnection>> &sharedConnections()
{
    static QHash<QString, std::shared_ptr<BankConnection>> connections;
    return connections;
}

// Writers whose path came to name another file (or none) while a view still held them.
std::vector<std::weak_ptr<BankConnection>> &strandedWriters()
{
    static std::vector<std::weak_ptr<BankConnection>> writers;
    return writers;
}

QString absolute(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

// Forgets the shared connections whose files are gone, and says whether ticks still go to a file
// that this path named before: then the path must not be opened anew, or the ticks would be
// counted, shown or cleared in a file other than the one they were stored in.
bool forgetStaleConnections(const QString &file)
{
    auto &connections = sharedConnections();
    auto &stranded = strandedWriters();
    for (auto it = connections.begin(); it != connections.end();) {
        if ((*it)->stillNamesItsFile()) {
            ++it;
            continue;
        }
        if ((*it)->access() == BankConnection::Access::ReadWrite)
            stranded.push_back(*it);
        it = connections.erase(it);
    }
    std::erase_if(stranded, [](const std::weak_ptr<BankConnection> &writer) { return writer.expired(); });
    const QString wanted = absolute(file);
    return std::any_of(stranded.begin(), stranded.end(), [&](const std::weak_ptr<BankConnection> &writer) {
        const std::shared_ptr<BankConnection> held = writer.lock();
        return held && absolute(held->path()) == wanted && !held->stillNamesItsFile();
    });
}

} // namespace

BankConnection::BankConnection(BankFile::Hold hold, DatabaseHandle db, QString path, Access access)
    : m_hold(std::move(hold)), m_db(std::move(db)), m_path(std::move(path)), m_access(access)
{
}

BankConnection::~BankConnection()
{
    const QByteArray first = m_hold.firstHeader();
    if (!m_hold.file() || first.isEmpty() || BankFile::identify(m_path) != m_hold.file() || BankFile::header(m_path) == first)
        return;
    // Another bank was copied over this one in place. The pages in the log belong to the bank that
    // was there before, and the checkpoint as the engine closes would write them into the new one:
    // an empty log leaves it nothing to write.
    if (::truncate(QFile::encodeName(m_path + QStringLiteral("-wal")).constData(), 0) != 0 && errno != ENOENT)
        qWarning("The question bank's log could not be emptied: %s", std::strerror(errno));
}

bool BankConnection::stillNamesItsFile() const
{
    if (!m_hold.file() || BankFile::identify(m_path) != m_hold.file())
        return false;
    // Another bank copied over this one in place keeps the file but not its salt.
    const QByteArray first = m_hold.firstHeader();
    return first.isEmpty() || BankFile::header(m_path) == first;
}

QString BankConnection::movedAway() const
{
    return movedAway(m_path);
}

QString BankConnection::movedAway(const QString &path)
{
    return describe(path, tr("was moved, replaced or deleted while the exam was running."), SQLITE_CANTOPEN);
}

void BankConnection::setBusyTimeout(int milliseconds)
{
    LockWait::setTimeout(milliseconds);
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

QString BankConnection::fileOf(const QString &path)
{
    return path.isEmpty() ? QString::fromLatin1(FileName) : path;
}

void BankConnection::prepareKey(const QString &path)
{
    QString ignored;
    if (const std::optional<QString> password = givenPassword(&ignored))
        BankKey::prepare(fileOf(path), *password);
}

std::unique_ptr<BankConnection> BankConnection::open(Access access, QString *error, const QString &path)
{
    const QString file = fileOf(path);
    if (forgetStaleConnections(file)) {
        setError(error, movedAway(file));
        return nullptr;
    }
    const QFileInfo info(file);
    if (!info.exists()) {
        setError(error, tr("The question bank \"%1\" was not found in the folder %2.\n\n"
                           "Install the question bank again, or start the program in the folder that holds it.")
                            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())));
        return nullptr;
    }
    if (!info.isFile() || !looksLikeEncryptedBank(file, info.size())) {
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
    const QString file = fileOf(path);
    // Only connections to files still under their names are found; open() refuses a stranded path.
    forgetStaleConnections(file);
    auto &connections = sharedConnections();
    const QFileInfo info(file);
    const QString key = (info.exists() ? info.canonicalFilePath() : info.absoluteFilePath())
                        + (access == Access::ReadOnly ? QStringLiteral("|r") : QStringLiteral("|w"));
    if (auto it = connections.constFind(key); it != connections.constEnd())
        return *it;
    std::shared_ptr<BankConnection> connection = open(access, error, path);
    if (connection)
        connections.insert(key, connection);
    return connection;
}

void BankConnection::closeShared()
{
    auto &connections = sharedConnections();
    // Readers first: a writer can leave the write-ahead log only as the bank's last user.
    for (auto it = connections.begin(); it != connections.end();)
        it = (*it)->access() == Access::ReadOnly ? connections.erase(it) : std::next(it);
    for (const std::shared_ptr<BankConnection> &writer : std::as_const(connections)) {
        // Back to the rollback journal, so that the bank opens anywhere again, even where its
        // folder cannot be written; another program still using it keeps the log.
        if (writer->stillNamesItsFile() && writer->journalMode() == QLatin1String("wal")) {
            QString why;
            if (!writer->execute(QStringLiteral("PRAGMA journal_mode = DELETE"), &why))
                qInfo("The question bank keeps its write-ahead log: %s", qPrintable(why));
        }
    }
    connections.clear();
    strandedWriters().clear();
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
    const std::optional<QString> password = givenPassword(error);
    if (!password)
        return nullptr;
    const bool creating = flags & SQLITE_OPEN_CREATE;
    // Existing banks take the key derived once in this run; a new one takes the password. The
    // key comes from the file's first bytes, read before the engine has the file open.
    const QByteArray rawKey = creating ? QByteArray() : BankKey::raw(path, *password);
    const QByteArray key = rawKey.isEmpty() ? password->toUtf8() : rawKey;

    const std::optional<BankFile::Identity> before = BankFile::identify(path);
    BankFile::Hold hold = before ? BankFile::Hold(path, *before) : BankFile::Hold();
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    DatabaseHandle db(raw);
    if (code)
        *code = rc;
    if (rc != SQLITE_OK) {
        const int failed = raw ? engineErrorCode(raw) : rc;
        const QString why = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        setError(error, describe(path, folderRefusesWrites(path, failed)
                                           ? tr("could not be opened, because the program cannot write in its folder: %1").arg(why)
                                           : tr("could not be opened: %1").arg(why),
                                 failed));
        return nullptr;
    }
    if (sqlite3_key(db.get(), key.constData(), int(key.size())) != SQLITE_OK) {
        setError(error, describe(path, tr("could not be unlocked."), SQLITE_NOTADB));
        return nullptr;
    }
    if (sqlite3_busy_handler(db.get(), &LockWait::retry, nullptr) != SQLITE_OK) {
        setError(error, describe(path, tr("could not be opened: %1").arg(QString::fromUtf8(sqlite3_errmsg(db.get()))),
                                 sqlite3_errcode(db.get())));
        return nullptr;
    }

    const std::optional<BankFile::Identity> after = BankFile::identify(path);
    if (!before && after)
        hold = BankFile::Hold(path, *after);
    // Named absolutely: the connection stays with its file wherever the working folder goes.
    std::unique_ptr<BankConnection> connection(
        new BankConnection(std::move(hold), std::move(db), QFileInfo(path).absoluteFilePath(), access));
    // The key is only checked when the file is first read.
    QString proofError;
    SqlStatement proof = connection->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"), &proofError);
    const bool proved = proof.isValid() && proof.step() == SqlStatement::Step::Row;
    if (!proved && !rawKey.isEmpty() && (connection->errorCode() & 0xff) == SQLITE_NOTADB) {
        // Made with other key settings than this cipher's defaults: the password decides.
        proof = SqlStatement();
        connection.reset();
        BankKey::refuse(path, *password);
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
        else if (folderRefusesWrites(path, failed))
            setError(error, describe(path, tr("could not be opened, because the program cannot write in its folder: %1")
                                               .arg(proof.isValid() ? proof.errorString() : proofError),
                                     failed));
        else
            setError(error, describe(path, tr("could not be read: %1").arg(proof.isValid() ? proof.errorString() : proofError),
                                     failed));
        return nullptr;
    }
    // The connection belongs to the file that the path named when the engine opened it.
    if (!connection->stillNamesItsFile()) {
        setError(error, describe(path, tr("was moved, replaced or deleted while it was being opened."), SQLITE_CANTOPEN));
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
    return engineErrorCode(m_db.get());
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
