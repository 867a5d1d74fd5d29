#include "StoreAttemptSource.h"

#include "bank/SqlStatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void clear(QString *error)
{
    if (error)
        error->clear();
}

} // namespace

StoreAttemptSource::StoreAttemptSource(const QString &path)
    : m_store(path)
{
}

bool StoreAttemptSource::exists() const
{
    return QFileInfo::exists(m_store.path());
}

QStringList StoreAttemptSource::candidates(QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return {};
    return m_store.candidates(error);
}

QList<FinishedAttempt> StoreAttemptSource::attempts(const QString &candidate, QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return {};
    return m_store.attempts(candidate, error);
}

QList<AttemptQuestion> StoreAttemptSource::attemptQuestions(const QUuid &attempt, QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return {};
    return m_store.attemptQuestions(attempt, error);
}

QHash<QUuid, QList<AttemptQuestion>> StoreAttemptSource::candidateQuestions(const QString &candidate, QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return {};
    return m_store.candidateQuestions(candidate, error);
}

QString StoreAttemptSource::readFailure(const QString &why) const
{
    return QCoreApplication::translate("StoreAttemptSource", "The history file %1 could not be read: %2")
        .arg(QDir::toNativeSeparators(m_store.path()), why);
}

bool StoreAttemptSource::openReader(QString *error)
{
    if (m_reader)
        return true;
    // Read and write, never create: a file in write-ahead-log mode is read through its index,
    // which a read-only connection could not make; query_only keeps it to reading.
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(m_store.path()).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    DatabaseHandle db(raw);
    if (opened != SQLITE_OK) {
        if (error)
            *error = readFailure(QString::fromUtf8(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened)));
        return false;
    }
    if (sqlite3_busy_timeout(db.get(), HistoryStore::DefaultBusyTimeoutMs) != SQLITE_OK
        || sqlite3_exec(db.get(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = readFailure(QString::fromUtf8(sqlite3_errmsg(db.get())));
        return false;
    }
    m_reader = std::move(db);
    return true;
}

QList<QuestionMisses> StoreAttemptSource::questionTallies(const QString &candidate, QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return {};
    // The store brings an older file up to date before anything reads it.
    if (!m_store.isOpen() && !m_store.open(error))
        return {};
    if (!openReader(error))
        return {};
    // The place comes from the row of the latest ended_at: the engine takes a bare column from
    // the row that gives a lone max() its value.
    static const char *const sql =
        "SELECT a.exam, q.question_id, q.position, max(a.ended_at), sum(q.right = 0), count(*)"
        " FROM attempts a JOIN attempt_questions q ON q.attempt = a.uuid"
        " WHERE a.candidate = ? GROUP BY a.exam, q.question_id";
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(m_reader.get(), sql, -1, &raw, nullptr) != SQLITE_OK) {
        if (error)
            *error = readFailure(QString::fromUtf8(sqlite3_errmsg(m_reader.get())));
        return {};
    }
    SqlStatement select(m_reader.get(), StatementHandle(raw));
    if (!select.bind(1, candidate)) {
        if (error)
            *error = readFailure(select.errorString());
        return {};
    }
    QList<QuestionMisses> tallies;
    SqlStatement::Step step;
    while ((step = select.step()) == SqlStatement::Step::Row) {
        tallies.append({int(select.integer(0)), int(select.integer(1)), int(select.integer(2)), int(select.integer(4)),
                        int(select.integer(5))});
    }
    if (step == SqlStatement::Step::Error) {
        if (error)
            *error = readFailure(select.errorString());
        return {};
    }
    return tallies;
}

bool StoreAttemptSource::clearCandidate(const QString &candidate, QString *error)
{
    clear(error);
    if (!m_store.isOpen() && !exists())
        return true;
    return m_store.clearCandidate(candidate, error);
}

QString StoreAttemptSource::revision() const
{
    // The write-ahead log takes new attempts before the file itself does.
    QString stamp;
    for (const QString &file : {m_store.path(), m_store.path() + QStringLiteral("-wal")}) {
        const QFileInfo info(file);
        stamp += info.exists() ? QStringLiteral("%1:%2;").arg(info.lastModified().toMSecsSinceEpoch()).arg(info.size())
                               : QStringLiteral("-;");
    }
    return stamp;
}
