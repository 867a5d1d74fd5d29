#include "StoreAttemptSource.h"

#include "bank/SqlStatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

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
    // A small page cache: the counts pass over the file once, and a long history would otherwise
    // keep megabytes of its pages.
    if (sqlite3_busy_timeout(db.get(), HistoryStore::DefaultBusyTimeoutMs) != SQLITE_OK
        || sqlite3_exec(db.get(), "PRAGMA query_only = 1; PRAGMA cache_size = -256", nullptr, nullptr, nullptr) != SQLITE_OK) {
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
    const auto prepare = [this, &candidate, error](const char *sql) {
        sqlite3_stmt *raw = nullptr;
        const int prepared = sqlite3_prepare_v2(m_reader.get(), sql, -1, &raw, nullptr);
        SqlStatement statement(m_reader.get(), StatementHandle(raw));
        if (prepared != SQLITE_OK || !statement.bind(1, candidate)) {
            if (error)
                *error = readFailure(QString::fromUtf8(sqlite3_errmsg(m_reader.get())));
            return SqlStatement();
        }
        return statement;
    };

    // Counted row by row as the engine reads them: grouped by the engine, the rows of a long
    // history would be sorted in memory first, megabytes of them.
    SqlStatement rows = prepare("SELECT a.exam, q.question_id, q.position, q.right FROM attempts a"
                                " JOIN attempt_questions q ON q.attempt = a.uuid WHERE a.candidate = ?");
    if (!rows.isValid())
        return {};
    QHash<QPair<int, int>, qsizetype> index;
    QList<QuestionMisses> tallies;
    SqlStatement::Step step;
    while ((step = rows.step()) == SqlStatement::Step::Row) {
        const QPair<int, int> key(int(rows.integer(0)), int(rows.integer(1)));
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            found = index.insert(key, tallies.size());
            tallies.append({key.first, key.second, int(rows.integer(2)), 0, 0});
        }
        QuestionMisses &tally = tallies[*found];
        ++tally.asked;
        if (rows.integer(3) == 0)
            ++tally.missed;
    }
    if (step == SqlStatement::Step::Error) {
        if (error)
            *error = readFailure(rows.errorString());
        return {};
    }

    // Each question's place as the most recent attempt of its exam had it. The engine takes the
    // bare uuid from the row that gives the lone max() its value.
    SqlStatement latest = prepare("SELECT q.question_id, q.position, l.exam FROM attempt_questions q JOIN"
                                  " (SELECT exam, uuid, max(ended_at) FROM attempts WHERE candidate = ? GROUP BY exam) l"
                                  " ON q.attempt = l.uuid");
    if (!latest.isValid())
        return {};
    while ((step = latest.step()) == SqlStatement::Step::Row) {
        if (const auto found = index.constFind(QPair<int, int>(int(latest.integer(2)), int(latest.integer(0))));
            found != index.constEnd())
            tallies[*found].number = int(latest.integer(1));
    }
    if (step == SqlStatement::Step::Error) {
        if (error)
            *error = readFailure(latest.errorString());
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
    for (const QString &file : QStringList{m_store.path(), m_store.path() + QStringLiteral("-wal")}) {
        const QFileInfo info(file);
        stamp += info.exists() ? QStringLiteral("%1:%2;").arg(info.lastModified().toMSecsSinceEpoch()).arg(info.size())
                               : QStringLiteral("-;");
    }
    return stamp;
}
