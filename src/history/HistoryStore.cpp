#include "HistoryStore.h"

#include "HistorySchema.h"

#include "bank/SqlStatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace {

QString storeText(const char *text)
{
    return QCoreApplication::translate("HistoryStore", text);
}

// Every failure path goes through here, so callers may pass a null error pointer.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// Converting to UTC first makes every stored time end in Z; for example, 10:00 at UTC+1 is written
// as 09:00:00Z. That form is what utcTime's fast path accepts, and such texts sort in time order
// for ORDER BY ended_at.
QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

// Read as written ("2026-01-08T09:00:00Z") without the general parser, which over a long
// history costs milliseconds; any other form still goes through it.
QDateTime utcTime(const QString &text)
{
    // Returns -1 at the first non-digit, which makes the QDate or QTime below invalid and sends
    // the text on to the general parser.
    const auto digits = [&text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // Only the exact 20-character shape qualifies: '-' at 4 and 7, 'T' at 10, ':' at 13 and 16,
    // and 'Z' at 19.
    if (text.size() == 20 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u'T' && text.at(13) == u':'
        && text.at(16) == u':' && text.at(19) == u'Z') {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        const QTime time(digits(11, 2), digits(14, 2), digits(17, 2));
        // A well-shaped but impossible value, such as month 13, falls through to fromString, which
        // rejects it as well.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    // Other forms, such as a time with a +02:00 offset, are converted to UTC; an unparsable text
    // stays an invalid QDateTime.
    return time.isValid() ? time.toUTC() : time;
}

QString endingText(AttemptEnding ending)
{
    return ending == AttemptEnding::TimeOut ? QStringLiteral("time-out") : QStringLiteral("end-exam");
}

AttemptEnding endingOf(const QString &text)
{
    // Any text other than time-out reads back as EndExam, so an unexpected value in the column
    // never fails a read.
    return text == QLatin1String("time-out") ? AttemptEnding::TimeOut : AttemptEnding::EndExam;
}

QString tickedText(const std::array<bool, 4> &ticked)
{
    // One character per answer: ticks on answers 1 and 3 give 1010.
    QString text(4, QLatin1Char('0'));
    for (int i = 0; i < 4; ++i)
        if (ticked[i])
            text[i] = QLatin1Char('1');
    return text;
}

std::array<bool, 4> tickedOf(const QString &text)
{
    std::array<bool, 4> ticked{};
    // A shorter text leaves the remaining answers unticked, and any character other than '1'
    // counts as not ticked.
    for (int i = 0; i < 4 && i < text.size(); ++i)
        ticked[i] = text.at(i) == QLatin1Char('1');
    return ticked;
}

// The form in which UUIDs are stored: without braces, as a class server writes them.
QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// A transaction that rolls back unless it was committed.
class WriteTransaction final
{
public:
    explicit WriteTransaction(sqlite3 *db) : m_db(db) {}
    ~WriteTransaction()
    {
        // This holds only when begin succeeded and commit did not. An early return in a caller
        // therefore undoes everything that caller wrote.
        if (m_open)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); // the failure was reported already
    }
    // IMMEDIATE takes the write lock at once, so a busy file makes us wait here rather than
    // fail later at the first write of a transaction that read an older state.
    int begin()
    {
        const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        m_open = rc == SQLITE_OK;
        return rc;
    }
    int commit()
    {
        const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        // A failed COMMIT leaves m_open set, so the destructor still rolls back.
        if (rc == SQLITE_OK)
            m_open = false;
        return rc;
    }

private:
    sqlite3 *m_db;
    bool m_open = false;
};

} // namespace

QString HistoryStore::defaultPath()
{
    // The folder is made by open, not here; this only builds the path.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/quorvane/history.sqlite");
}

QString HistoryStore::recordingFailed(const QString &reason)
{
    return storeText("This result could not be added to your history: ") + reason;
}

// Only stores the path and timeout; no file is touched until the first call that needs it.
HistoryStore::HistoryStore(QString path, int busyTimeoutMs)
    : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs)
{
}

HistoryStore::~HistoryStore() = default;

QString HistoryStore::reasonFor(int code, const QString &what) const
{
    const QFileInfo info(m_path);
    const QString file = QDir::toNativeSeparators(info.absoluteFilePath());
    // An extended result code carries its primary code in the low byte; for example,
    // SQLITE_IOERR_WRITE reduces to SQLITE_IOERR.
    int primary = code & 0xff;
    // The engine writes its log and the log's index beside the file: a folder or a companion file
    // that refuses it fails the open or a read, the same trouble as a file that cannot be written.
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
        const auto refused = [](const QString &path) {
            const QFileInfo file(path);
            return file.exists() && !file.isWritable();
        };
        // Any one of four refusals turns an open or I/O failure into the read-only message: an
        // unwritable folder, or an existing main, -wal or -shm file that cannot be written.
        if (!QFileInfo(info.absolutePath()).isWritable() || refused(m_path) || refused(m_path + QStringLiteral("-wal"))
            || refused(m_path + QStringLiteral("-shm")))
            primary = SQLITE_READONLY;
    }
    // SQLITE_CANTOPEN and SQLITE_IOERR reach their own cases only when none of those refusals
    // held; SQLITE_IOERR then falls to the default message.
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return storeText("another program kept the history file %1 busy for longer than the program waits. "
                  "Close other programs that use it, and later results will be kept.").arg(file);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return storeText("the history file %1 cannot be written. Make sure that you may write to it and to its folder, "
                  "and later results will be kept.").arg(file);
    case SQLITE_FULL:
        return storeText("the disk that holds the history file %1 is full. Free some space, and later results will be kept.")
            .arg(file);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return storeText("the history file %1 is damaged or is not a history file. It was left as it is: move it "
                  "elsewhere, and the next result starts a new history.").arg(file);
    case SQLITE_CANTOPEN:
        return storeText("the history file %1 could not be opened (%2). Make sure that it and its folder can be read "
                  "and written.").arg(file, what);
    default:
        return storeText("the history file %1 could not be used (%2).").arg(file, what);
    }
}

QString HistoryStore::reason(const QString &what) const
{
    // Without a handle there is no engine error to ask for, so the failure is reported as an open
    // failure.
    if (!m_db)
        return reasonFor(SQLITE_CANTOPEN, what);
    const int code = engineErrorCode(m_db.get());
    // A file at the size its system or its user allows is as full as a full disk.
    if ((code & 0xff) == SQLITE_IOERR && sqlite3_system_errno(m_db.get()) == EFBIG)
        return reasonFor(SQLITE_FULL, what);
    return reasonFor(code, what);
}

bool HistoryStore::execute(const char *sql, QString *error)
{
    // sqlite3_exec runs every ;-separated statement in the text, stopping at the first failure.
    // The message is read straight away, before any other call can overwrite it.
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
    return false;
}

bool HistoryStore::open(QString *error)
{
    // Calling open on a store that is already open does nothing.
    if (m_db)
        return true;
    const QFileInfo info(m_path);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath())) {
        setError(error, storeText("the folder %1 for the history could not be made. Make sure that you may write "
                           "to its parent folder.").arg(QDir::toNativeSeparators(info.absolutePath())));
        return false;
    }
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(info.absoluteFilePath()).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The engine may hand back a handle even when the open fails, so the handle is taken into the
    // owning wrapper before the result is checked.
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) {
        // With no handle there is no message to ask for, so the bare result code and its generic
        // text are used.
        const int code = raw ? engineErrorCode(raw) : rc;
        const QString why = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        setError(error, reasonFor(code, why));
        return false;
    }
    m_db = std::move(db);
    // A small page cache: the attempts are read in order, a few pages at a time, and a long
    // history would otherwise keep up to 2 MB of its pages for as long as the window is open.
    if (sqlite3_busy_timeout(m_db.get(), m_busyTimeoutMs) != SQLITE_OK
        || !execute("PRAGMA foreign_keys = ON; PRAGMA cache_size = -128", error) || !prepareLayout(error)) {
        // Dropping the handle on any later failure lets the next call try the whole open again,
        // from version 0.
        m_db.reset();
        m_version = 0;
        return false;
    }
    return true;
}

bool HistoryStore::prepareLayout(QString *error)
{
    // The engine reads the file's header and first page here: a damaged file fails at this point.
    auto readVersion = [&](int *version, int *tables) {
        // One loop reads both values, first user_version and then the count of tables, each from
        // the single row its query yields.
        int *targets[] = {version, tables};
        const char *queries[] = {"PRAGMA user_version", "SELECT count(*) FROM sqlite_master WHERE type = 'table'"};
        for (int i = 0; i < 2; ++i) {
            sqlite3_stmt *raw = nullptr;
            int rc = sqlite3_prepare_v2(m_db.get(), queries[i], -1, &raw, nullptr);
            StatementHandle statement(raw);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(statement.get());
            if (rc != SQLITE_ROW) {
                setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
                return false;
            }
            *targets[i] = sqlite3_column_int(statement.get(), 0);
        }
        return true;
    };

    int version = 0;
    int tables = 0;
    if (!readVersion(&version, &tables))
        return false;
    // A new empty file reads version 0 with no tables. Version 0 with tables present, as in
    // another program's database, or a negative version is refused as not a history file.
    auto refuse = [&](int found) {
        if (found > HistorySchema::CurrentVersion) {
            setError(error, storeText("the history file %1 was written by a newer version of the program (its layout is "
                               "version %2; this program knows up to version %3). It was left as it is: use the "
                               "newer version of the program.")
                                .arg(QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath()))
                                .arg(found)
                                .arg(HistorySchema::CurrentVersion));
            return true;
        }
        if (found < 0 || (found == 0 && tables > 0)) {
            setError(error, reasonFor(SQLITE_NOTADB, QString()));
            return true;
        }
        return false;
    };
    if (refuse(version))
        return false;
    // Only now that the file is known to be ours and not too new may its journal change.
    useWriteAheadLog();
    // A current file needs no lock and no writes, so the usual open costs only the two reads.
    if (version == HistorySchema::CurrentVersion) {
        m_version = version;
        return true;
    }

    // Another program may be making or upgrading the same file: look again under the write lock.
    WriteTransaction transaction(m_db.get());
    if (transaction.begin() != SQLITE_OK) {
        setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return false;
    }
    if (!readVersion(&version, &tables) || refuse(version))
        return false;
    QStringList steps;
    // A new file gets the whole current layout at once; an older one gets each step from its
    // version up, so version 1 runs upgradeFrom(1) only.
    if (version == 0) {
        steps = HistorySchema::creation();
    } else {
        for (int from = version; from < HistorySchema::CurrentVersion; ++from)
            steps += HistorySchema::upgradeFrom(from);
    }
    // The version is written inside the same transaction as the layout, so a failure anywhere
    // leaves the old version and the old layout together.
    steps += QStringLiteral("PRAGMA user_version = %1").arg(HistorySchema::CurrentVersion);
    for (const QString &step : std::as_const(steps)) {
        if (!execute(step.toUtf8().constData(), error))
            return false;
    }
    if (transaction.commit() != SQLITE_OK) {
        setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return false;
    }
    m_version = HistorySchema::CurrentVersion;
    return true;
}

void HistoryStore::useWriteAheadLog()
{
    // A commit then appends to the log and flushes it once (a program's first commit also flushes
    // the log's header and its folder); a kill at any moment loses no committed attempt, and
    // readers never stop a writer. A file that cannot take the log (read-only, or
    // another program holding it just now) keeps its rollback journal and works as well.
    sqlite3_stmt *raw = nullptr;
    int rc = sqlite3_prepare_v2(m_db.get(), "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
    StatementHandle mode(raw);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW)
        qInfo("The history file keeps its rollback journal: %s", sqlite3_errmsg(m_db.get()));
    mode.reset();
    // A commit is on the disk before record() says it is done.
    if (sqlite3_exec(m_db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        qInfo("The history file's commits keep the engine's flushing: %s", sqlite3_errmsg(m_db.get()));
}

bool HistoryStore::ensureOpen(QString *error)
{
    return m_db || open(error);
}

// SQLite fails a write that would grow the file past this many pages with SQLITE_FULL, which
// reasonFor reports as a full disk.
bool HistoryStore::setPageLimit(int pages, QString *error)
{
    if (!ensureOpen(error))
        return false;
    return execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages).toUtf8().constData(), error);
}

bool HistoryStore::record(FinishedAttempt &attempt, QString *error)
{
    // The attempt is checked before the file is opened: only exams 1 to 3 pass, and both times
    // must be set.
    if (attempt.exam < 1 || attempt.exam > 3 || !attempt.startedAt.isValid() || !attempt.endedAt.isValid()) {
        setError(error, storeText("the attempt to record lacks its exam or its times."));
        return false;
    }
    if (!ensureOpen(error))
        return false;
    // A UUID the attempt already carries is kept, so recording the same attempt again finds it
    // below and adds nothing. A UUID made here is withdrawn on failure, so a retry makes a new
    // one.
    const bool madeId = attempt.id.isNull();
    if (madeId)
        attempt.id = QUuid::createUuid();
    auto fail = [&](const QString &why) {
        if (madeId)
            attempt.id = QUuid();
        setError(error, why);
        return false;
    };
    auto engineFailure = [&] { return fail(reason(QString::fromUtf8(sqlite3_errmsg(m_db.get())))); };
    // A failed prepare leaves raw null; the statement is then invalid, and the isValid checks
    // below report the engine's message.
    auto prepare = [&](const char *sql) {
        sqlite3_stmt *raw = nullptr;
        sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
        return SqlStatement(m_db.get(), StatementHandle(raw));
    };

    WriteTransaction transaction(m_db.get());
    if (transaction.begin() != SQLITE_OK)
        return engineFailure();
    const QString id = uuidText(attempt.id);
    SqlStatement known = prepare("SELECT 1 FROM attempts WHERE uuid = ?");
    if (!known.isValid() || !known.bind(1, id))
        return engineFailure();
    // An attempt already stored under this UUID returns true without writing anything.
    const SqlStatement::Step seen = known.step();
    if (seen == SqlStatement::Step::Error)
        return engineFailure();
    if (seen == SqlStatement::Step::Row)
        return true; // the transaction ends unchanged as it goes

    // sent_at starts as NULL, which keeps the attempt among waitingAttempts until markSent stamps
    // it.
    SqlStatement header = prepare(
        "INSERT INTO attempts (uuid, candidate, exam, bank, started_at, ended_at, minutes_used, score, pass_mark,"
        " passed, ending, sent_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)");
    QString why;
    if (!header.isValid()
        || !header.run({id, attempt.candidate, attempt.exam, attempt.bank, utcText(attempt.startedAt),
                        utcText(attempt.endedAt), attempt.minutesUsed, attempt.score, attempt.passMark,
                        attempt.passed ? 1 : 0, endingText(attempt.ending)},
                       &why))
        return engineFailure();
    SqlStatement question = prepare(
        "INSERT INTO attempt_questions (attempt, position, question_id, topic, ticked, right) VALUES (?, ?, ?, ?, ?, ?)");
    if (!question.isValid())
        return engineFailure();
    int position = 0;
    for (const AttemptQuestion &q : std::as_const(attempt.questions)) {
        // An empty topic is stored as NULL, the same value the topic column holds in rows of files
        // upgraded from version 1.
        const QVariant topic = q.topic.isEmpty() ? QVariant() : QVariant(q.topic);
        // Positions start at 1 and follow the list order, so the key (attempt, position) keeps the
        // exam's question order.
        if (!question.run({id, ++position, q.id, topic, tickedText(q.ticked), q.right ? 1 : 0}, &why))
            return engineFailure();
    }
    if (transaction.commit() != SQLITE_OK)
        return engineFailure();
    return true;
}

QStringList HistoryStore::candidates(QString *error)
{
    QStringList names;
    if (!ensureOpen(error))
        return names;
    sqlite3_stmt *raw = nullptr;
    // Names are ordered by their latest end time, newest first; a tie goes to the name with the
    // most recently inserted row.
    int rc = sqlite3_prepare_v2(m_db.get(),
                                "SELECT candidate FROM attempts GROUP BY candidate ORDER BY max(ended_at) DESC, max(rowid) DESC",
                                -1, &raw, nullptr);
    SqlStatement statement(m_db.get(), StatementHandle(raw));
    if (rc != SQLITE_OK) {
        setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return names;
    }
    SqlStatement::Step step;
    while ((step = statement.step()) == SqlStatement::Step::Row)
        names << statement.value(0).toString();
    if (step == SqlStatement::Step::Error)
        setError(error, reason(statement.errorString()));
    return names;
}

// Expects an open store, and every caller runs ensureOpen first. filter is appended after the
// fixed column list, and values are bound to its placeholders in order; the column indexes below
// follow that list.
QList<FinishedAttempt> HistoryStore::readAttempts(const char *filter, const QVariantList &values, QString *error)
{
    QList<FinishedAttempt> found;
    const QByteArray sql = QByteArrayLiteral("SELECT uuid, candidate, exam, bank, started_at, ended_at, minutes_used,"
                                             " score, pass_mark, passed, ending FROM attempts ")
                           + filter;
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(m_db.get(), sql.constData(), int(sql.size()), &raw, nullptr);
    SqlStatement statement(m_db.get(), StatementHandle(raw));
    if (rc != SQLITE_OK) {
        setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return found;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (!statement.bind(i + 1, values.at(i))) {
            setError(error, reason(statement.errorString()));
            return found;
        }
    }
    // A long history repeats one name and one bank: each attempt shares the text of the one before.
    const auto shared = [](QString text, const QString &before) { return text == before ? before : text; };
    SqlStatement::Step step;
    while ((step = statement.step()) == SqlStatement::Step::Row) {
        FinishedAttempt a;
        // Taken before the append below, while the last element is still the previous attempt.
        const FinishedAttempt *before = found.isEmpty() ? nullptr : &found.constLast();
        a.id = QUuid::fromString(statement.value(0).toString());
        a.candidate = shared(statement.value(1).toString(), before ? before->candidate : QString());
        a.exam = int(statement.integer(2));
        a.bank = shared(statement.value(3).toString(), before ? before->bank : QString());
        a.startedAt = utcTime(statement.value(4).toString());
        a.endedAt = utcTime(statement.value(5).toString());
        a.minutesUsed = int(statement.integer(6));
        a.score = int(statement.integer(7));
        a.passMark = int(statement.integer(8));
        a.passed = statement.integer(9) != 0;
        a.ending = endingOf(statement.value(10).toString());
        found.append(std::move(a));
    }
    if (step == SqlStatement::Step::Error)
        setError(error, reason(statement.errorString()));
    return found;
}

QList<FinishedAttempt> HistoryStore::attempts(const QString &candidate, QString *error)
{
    if (!ensureOpen(error))
        return {};
    // rowid settles equal end times in insertion order.
    return readAttempts("WHERE candidate = ? ORDER BY ended_at, rowid",
                        {candidate}, error);
}

// Groups rows into the hash by their first column. The hash lookup is repeated only when the
// attempt text changes, so SQL that orders rows by attempt costs one lookup per attempt.
bool HistoryStore::readQuestions(const char *sql, const QVariant &value, QHash<QUuid, QList<AttemptQuestion>> *into,
                                 QString *error)
{
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
    SqlStatement statement(m_db.get(), StatementHandle(raw));
    if (rc != SQLITE_OK || !statement.bind(1, value)) {
        setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return false;
    }
    QString previousText;
    QList<AttemptQuestion> *questions = nullptr;
    SqlStatement::Step step;
    while ((step = statement.step()) == SqlStatement::Step::Row) {
        const QString attempt = statement.value(0).toString();
        // The !questions test catches the first row even when its attempt text equals the empty
        // previousText.
        if (!questions || attempt != previousText) {
            previousText = attempt;
            questions = &(*into)[QUuid::fromString(attempt)];
        }
        AttemptQuestion q;
        q.id = int(statement.integer(1));
        q.topic = statement.value(2).toString();
        q.ticked = tickedOf(statement.value(3).toString());
        q.right = statement.integer(4) != 0;
        questions->append(q);
    }
    if (step == SqlStatement::Step::Error) {
        setError(error, reason(statement.errorString()));
        return false;
    }
    return true;
}

QList<AttemptQuestion> HistoryStore::attemptQuestions(const QUuid &attempt, QString *error)
{
    if (!ensureOpen(error))
        return {};
    QHash<QUuid, QList<AttemptQuestion>> found;
    readQuestions("SELECT attempt, question_id, topic, ticked, right FROM attempt_questions WHERE attempt = ?"
                  " ORDER BY position",
                  uuidText(attempt), &found, error);
    // found holds at most this one key, and an attempt with no stored questions gives an empty
    // list.
    return found.value(attempt);
}

QHash<QUuid, QList<AttemptQuestion>> HistoryStore::candidateQuestions(const QString &candidate, QString *error)
{
    QHash<QUuid, QList<AttemptQuestion>> found;
    if (!ensureOpen(error))
        return found;
    // Ordered by attempt, then position, so each attempt's rows arrive together and in question
    // order.
    readQuestions("SELECT q.attempt, q.question_id, q.topic, q.ticked, q.right FROM attempts a"
                  " JOIN attempt_questions q ON q.attempt = a.uuid WHERE a.candidate = ? ORDER BY q.attempt, q.position",
                  candidate, &found, error);
    return found;
}

bool HistoryStore::clearCandidate(const QString &candidate, QString *error)
{
    if (!ensureOpen(error))
        return false;
    WriteTransaction transaction(m_db.get());
    if (transaction.begin() != SQLITE_OK) {
        setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return false;
    }
    // The questions go by name too, so a file whose foreign keys were off keeps no orphans.
    for (const char *sql : {"DELETE FROM attempt_questions WHERE attempt IN (SELECT uuid FROM attempts WHERE candidate = ?)",
                            "DELETE FROM attempts WHERE candidate = ?"}) {
        sqlite3_stmt *raw = nullptr;
        sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
        SqlStatement statement(m_db.get(), StatementHandle(raw));
        QString why;
        // Both deletes run in the one transaction, so the questions and the attempts of a
        // candidate go together or not at all.
        if (!statement.isValid() || !statement.run({candidate}, &why)) {
            setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
            return false;
        }
    }
    if (transaction.commit() != SQLITE_OK) {
        setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return false;
    }
    return true;
}

QList<FinishedAttempt> HistoryStore::waitingAttempts(int limit, QString *error)
{
    if (!ensureOpen(error))
        return {};
    // A negative limit becomes 0 and returns nothing; SQLite would read a negative LIMIT as no
    // limit at all.
    QList<FinishedAttempt> waiting = readAttempts("WHERE sent_at IS NULL ORDER BY ended_at, rowid LIMIT ?",
                                                  {qMax(limit, 0)}, error);
    for (FinishedAttempt &attempt : waiting) {
        QString why;
        attempt.questions = attemptQuestions(attempt.id, &why);
        // The first attempt whose questions cannot be read stops the loop. The attempts read so
        // far are still returned with error set, and those after it carry no questions.
        if (!why.isEmpty()) {
            setError(error, why);
            break;
        }
    }
    return waiting;
}

bool HistoryStore::markSent(const QUuid &attempt, QString *error)
{
    if (!ensureOpen(error))
        return false;
    sqlite3_stmt *raw = nullptr;
    // The sent_at IS NULL test keeps the first confirmation time. Marking an unknown or already
    // sent UUID changes no row and still returns true.
    sqlite3_prepare_v2(m_db.get(), "UPDATE attempts SET sent_at = ? WHERE uuid = ? AND sent_at IS NULL", -1, &raw,
                       nullptr);
    SqlStatement statement(m_db.get(), StatementHandle(raw));
    QString why;
    if (!statement.isValid()
        || !statement.run({utcText(QDateTime::currentDateTimeUtc()), uuidText(attempt)}, &why)) {
        setError(error, reason(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return false;
    }
    return true;
}
