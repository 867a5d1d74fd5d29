#include "BankKey.h"

#include "BankFile.h"
#include "SqliteHandles.h"

#include <QCryptographicHash>
#include <QHash>

#include <openssl/evp.h>

namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

struct Derivation {
    const EVP_MD *digest = nullptr;
    int iterations = 0;
};

// The cipher's own key derivation, as its version sets it by default; the bank tool keeps it.
Derivation cipherDerivation()
{
    static const Derivation derivation = []() -> Derivation {
        sqlite3 *raw = nullptr;
        const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
        const DatabaseHandle db(raw);
        sqlite3_stmt *prepared = nullptr;
        if (rc != SQLITE_OK || sqlite3_prepare_v2(db.get(), "PRAGMA cipher_version", -1, &prepared, nullptr) != SQLITE_OK)
            return {};
        const StatementHandle statement(prepared);
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return {};
        const QByteArray version(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
        if (version.startsWith("3."))
            return {EVP_sha1(), 64000};
        if (version.startsWith("4."))
            return {EVP_sha512(), 256000};
        return {};
    }();
    return derivation;
}

// By password and salt; an empty value means the password must be used.
QHash<QByteArray, QByteArray> &derivedKeys()
{
    static QHash<QByteArray, QByteArray> keys;
    return keys;
}

QByteArray cacheKey(const QString &password, const QByteArray &salt)
{
    return QCryptographicHash::hash(password.toUtf8() + '\0' + salt, QCryptographicHash::Sha256);
}

} // namespace

QByteArray BankKey::salt(const QString &path)
{
    // The cipher keeps the salt in the file's first bytes.
    static_assert(BankFile::HeaderBytes >= SaltBytes);
    return BankFile::header(path).left(SaltBytes);
}

QByteArray BankKey::raw(const QString &path, const QString &password)
{
    const QByteArray fileSalt = salt(path);
    const Derivation derivation = cipherDerivation();
    if (fileSalt.isEmpty() || !derivation.digest)
        return {};
    const QByteArray id = cacheKey(password, fileSalt);
    auto &keys = derivedKeys();
    if (const auto it = keys.constFind(id); it != keys.constEnd())
        return *it;
    const QByteArray secret = password.toUtf8();
    QByteArray key(KeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(fileSalt.constData()),
                          SaltBytes, derivation.iterations, derivation.digest, KeyBytes,
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    const QByteArray rawKey = "x'" + key.toHex() + "'";
    keys.insert(id, rawKey);
    return rawKey;
}

void BankKey::refuse(const QString &path, const QString &password)
{
    const QByteArray fileSalt = salt(path);
    if (!fileSalt.isEmpty())
        derivedKeys().insert(cacheKey(password, fileSalt), QByteArray());
}

void BankKey::forget()
{
    derivedKeys().clear();
}
