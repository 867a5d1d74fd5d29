#include "BankConnection.h"

#include "BankSettings.h"
#include "JetDialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int BusyTimeoutMs = 5000;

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

} // namespace

BankConnection::BankConnection(DatabaseHandle db, QString path, Access access)
    : m_db(std::move(db)), m_path(std::move(path)), m_access(access)
{
}

std::unique_ptr<BankConnection> BankConnection::open(Access access, QString *error, const QString &path)
{
    const QString file = path.isEmpty() ? QString::fromLatin1(FileName) : path;
    const QFileInfo info(file);
    if (!info.exists()) {
        setError(error, tr("The question bank \"%1\" was not found in the folder %2.")
                            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())));
        return nullptr;
    }
    if (!info.isFile() || !looksLikeEncryptedBank(file)) {
        setError(error, tr("The file %1 is not a question bank.").arg(displayName(file)));
        return nullptr;
    }
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    return openKeyed(file, flags, access, error);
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
                                                          QString *error)
{
    const std::optional<QString> password = BankSettings::password(error);
    if (!password)
        return nullptr;

    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) {
        setError(error, tr("The question bank %1 could not be opened: %2")
                            .arg(displayName(path),
                                 QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))));
        return nullptr;
    }
    const QByteArray key = password->toUtf8();
    if (sqlite3_key(db.get(), key.constData(), int(key.size())) != SQLITE_OK) {
        setError(error, tr("The question bank %1 could not be unlocked.").arg(displayName(path)));
        return nullptr;
    }
    if (sqlite3_busy_timeout(db.get(), BusyTimeoutMs) != SQLITE_OK) {
        setError(error, QString::fromUtf8(sqlite3_errmsg(db.get())));
        return nullptr;
    }

    std::unique_ptr<BankConnection> connection(new BankConnection(std::move(db), path, access));
    // The key is only checked when the file is first read.
    QString proofError;
    SqlStatement proof = connection->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"), &proofError);
    const bool proved = proof.isValid() && proof.step() == SqlStatement::Step::Row;
    if (!proved) {
        const int code = sqlite3_errcode(connection->m_db.get());
        if (code == SQLITE_NOTADB)
            setError(error, tr("The question bank %1 could not be opened: the password in the settings "
                               "does not unlock it, or the file is not a question bank.")
                                .arg(displayName(path)));
        else
            setError(error, tr("The question bank %1 could not be read: %2")
                                .arg(displayName(path), proof.isValid() ? proof.errorString() : proofError));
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
