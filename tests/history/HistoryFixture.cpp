/*
 * Builds test attempts and reads or writes history files directly through SQLite, apart from the
 * history store under test. makeAttempt fills a FinishedAttempt with a fixed header and generated
 * questions, and at parses ISO dates for its end time. fileDigest hashes a file's bytes so a test
 * can show the file was not touched. runSql and queryValue each open their own connection through
 * openFile, and that connection ends with the call.
 */
#include "HistoryFixture.h"

#include "bank/SqliteHandles.h"

#include <QCryptographicHash>
#include <QFile>

namespace HistoryFixture {

FinishedAttempt makeAttempt(const QString &candidate, int exam, const QDateTime &end, int questions)
{
    FinishedAttempt attempt;
    attempt.candidate = candidate;
    attempt.exam = exam;
    attempt.bank = QStringLiteral("/opt/quorvane/orvex09.mdb");
    // The start lies 75 minutes before the end, agreeing with minutesUsed.
    attempt.startedAt = end.addSecs(-75 * 60);
    attempt.endedAt = end;
    attempt.minutesUsed = 75;
    attempt.score = 706;
    attempt.passed = true;
    attempt.ending = AttemptEnding::TimeOut;
    for (int i = 0; i < questions; ++i) {
        AttemptQuestion q;
        // Question ids run 200, 201, 202 and so on, in order.
        q.id = 200 + i;
        // Questions 0, 3, 6 and so on get no topic.
        q.topic = i % 3 == 0 ? QString() : QStringLiteral("servers");
        // For example, i = 0 gives {false, false, true, true} and i = 1 gives {true, false, false,
        // true}; the fourth mark is always ticked.
        q.ticked = {i % 2 == 1, false, i % 4 == 0, true};
        // Questions 0, 5, 10 and so on are wrong, which is 12 of the default 58.
        q.right = i % 5 != 0;
        attempt.questions << q;
    }
    return attempt;
}

QDateTime at(const char *isoText)
{
    // Text that is not ISO 8601 yields an invalid QDateTime.
    return QDateTime::fromString(QString::fromLatin1(isoText), Qt::ISODate);
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    // An unopenable file yields an empty array, unlike any 32-byte SHA-256 digest.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

namespace {

DatabaseHandle openFile(const QString &path)
{
    sqlite3 *raw = nullptr;
    // With SQLITE_OPEN_CREATE, a missing file is created empty rather than failing.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite may hand back a connection even when opening fails, so it is wrapped before the check
    // and owned by the handle on both paths.
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) {
        // Without a connection, the message comes from the result code alone.
        qWarning("%s could not be opened: %s", qPrintable(path), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    return db;
}

} // namespace

bool runSql(const QString &path, const QStringList &statements)
{
    const DatabaseHandle db = openFile(path);
    if (!db)
        return false;
    for (const QString &sql : statements) {
        // sqlite3_exec runs every statement in the string, so one list entry may hold several.
        if (sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(db.get()));
            return false;
        }
    }
    return true;
}

QVariant queryValue(const QString &path, const QString &sql)
{
    const DatabaseHandle db = openFile(path);
    if (!db)
        return {};
    sqlite3_stmt *raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.get(), text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK) {
        qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(db.get()));
        return {};
    }
    StatementHandle statement(raw);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(db.get()));
        return {};
    }
    // Only the first column is read; REAL and BLOB values fall through to the text branch.
    switch (sqlite3_column_type(statement.get(), 0)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(statement.get(), 0));
    case SQLITE_NULL:
        // A SQL NULL comes back as a null value, kept apart from the invalid QVariant that reports
        // a failure.
        return QVariant::fromValue(nullptr);
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
    }
}

} // namespace HistoryFixture
