#include "BankKey.h"

#include "BankFile.h"
#include "SqliteHandles.h"

#include <QCryptographicHash>
#include <QHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <future>
#include <mutex>
#include <system_error>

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

// A key by password and salt, derived or being derived; an empty key means the password must be
// used. A derivation started ahead runs on a thread of its own and touches nothing here.
struct Keys {
    // The cipher library cleans up at exit. Initialised first, it is cleaned up after the keys,
    // whose end waits for a derivation still running.
    Keys() { OPENSSL_init_crypto(0, nullptr); }

    std::mutex lock;
    QHash<QByteArray, std::shared_future<QByteArray>> byId;
};

Keys &derivedKeys()
{
    static Keys keys;
    return keys;
}

QByteArray salt(const QString &path)
{
    // The cipher keeps the salt in the file's first bytes.
    static_assert(BankFile::HeaderBytes >= SaltBytes);
    return BankFile::header(path).left(SaltBytes);
}

// A key that is already known to be of no use: the password itself must be used.
std::shared_future<QByteArray> noKey()
{
    std::promise<QByteArray> none;
    none.set_value({});
    return none.get_future().share();
}

QByteArray cacheKey(const QString &password, const QByteArray &salt)
{
    const QByteArray material = password.toUtf8() + '\0' + salt;
    return QCryptographicHash::hash(material, QCryptographicHash::Sha256);
}

QByteArray derive(const QString &password, const QByteArray &fileSalt, Derivation derivation)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(KeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(fileSalt.constData()),
                          SaltBytes, derivation.iterations, derivation.digest, KeyBytes,
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    return "x'" + key.toHex() + "'";
}

// The key for this password and file, derived now by whoever first waits for it, or ahead on a
// thread of its own; empty where it cannot be derived.
std::shared_future<QByteArray> keyFor(const QString &path, const QString &password, std::launch when)
{
    const QByteArray fileSalt = salt(path);
    const Derivation derivation = cipherDerivation();
    if (fileSalt.isEmpty() || !derivation.digest)
        return noKey();
    Keys &keys = derivedKeys();
    const std::lock_guard<std::mutex> held(keys.lock);
    const QByteArray id = cacheKey(password, fileSalt);
    if (const auto it = keys.byId.constFind(id); it != keys.byId.constEnd())
        return *it;
    std::shared_future<QByteArray> key;
    try {
        key = std::async(when, derive, password, fileSalt, derivation).share();
    } catch (const std::system_error &) {
        key = std::async(std::launch::deferred, derive, password, fileSalt, derivation).share(); // no thread to spare
    }
    keys.byId.insert(id, key);
    return key;
}

} // namespace

QByteArray BankKey::raw(const QString &path, const QString &password)
{
    return keyFor(path, password, std::launch::deferred).get();
}

void BankKey::prepare(const QString &path, const QString &password)
{
    keyFor(path, password, std::launch::async);
}

void BankKey::refuse(const QString &path, const QString &password)
{
    const QByteArray fileSalt = salt(path);
    if (fileSalt.isEmpty())
        return;
    Keys &keys = derivedKeys();
    const std::lock_guard<std::mutex> held(keys.lock);
    keys.byId.insert(cacheKey(password, fileSalt), noKey());
}

void BankKey::forget()
{
    QHash<QByteArray, std::shared_future<QByteArray>> dropped;
    {
        Keys &keys = derivedKeys();
        const std::lock_guard<std::mutex> held(keys.lock);
        dropped.swap(keys.byId);
    }
    // Leaving here waits for a derivation still running.
}
