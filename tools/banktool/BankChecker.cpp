/*
 * Checks a bank file read-only and lists every broken rule as a line of text. For each catalogue
 * exam, check() reads the response and key tables. It reports either one that cannot be read and
 * keeps the key IDs for the topic check. When both tables are read, it runs ExamCheck's table
 * comparison and row checks, and the picture check if enabled. The test-information table and the
 * topic tables are checked after all exams. Findings are appended rather than stopping the run,
 * and ExamFigures warnings go to a separate list that never affects isClean().
 */
#include "BankChecker.h"

#include "ExamFigures.h"
#include "StoredQuestion.h"

#include "bank/ExhibitLocation.h"
#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"
#include "bank/QuestionTopics.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace {

QString markName(int k)
{
    // Maps mark index 0..3 to its field name from BankSchema::markFields().
    return BankSchema::markFields().at(k);
}

// One exam: its response and key table against each other and against the rules for each.
class ExamCheck final
{
public:
    // Keeps references to the exam, the options and the output list, so it must not outlive them;
    // check() makes one per exam inside its loop.
    ExamCheck(const ExamEntry &exam, const BankCheckOptions &options, QStringList &out)
        : m_exam(exam), m_options(options), m_out(out)
    {
    }

    void problem(const QString &text) { m_out.append(QStringLiteral("exam %1: %2").arg(m_exam.exam).arg(text)); }
    // With a field, problem(17, "question", "x") in exam 2 appends "exam 2, ID 17, question: x";
    // with an empty field the ", question" part is left out.
    void problem(qint64 id, const QString &field, const QString &text)
    {
        m_out.append(field.isEmpty() ? QStringLiteral("exam %1, ID %2: %3").arg(m_exam.exam).arg(id).arg(text)
                                     : QStringLiteral("exam %1, ID %2, %3: %4").arg(m_exam.exam).arg(id).arg(field, text));
    }

    void compareTables(const QVector<StoredQuestion> &response, const QVector<StoredQuestion> &key)
    {
        const QString &r = m_exam.responseTable;
        const QString &k = m_exam.keyTable;
        // Walks both tables with their names so one message serves either count mismatch.
        for (const auto &[rows, table] : {std::pair{&response, r}, std::pair{&key, k}}) {
            if (rows->size() != m_options.questionsPerExam)
                problem(QStringLiteral("%1 holds %2 questions, not %3").arg(table).arg(rows->size()).arg(m_options.questionsPerExam));
        }

        // Duplicate IDs in the key overwrite each other here, so the last row with an ID is the
        // one compared.
        QHash<qint64, const StoredQuestion *> keyById;
        for (const StoredQuestion &row : key)
            keyById.insert(row.id, &row);
        QSet<qint64> responseIds;
        for (const StoredQuestion &row : response) {
            responseIds.insert(row.id);
            // value() yields nullptr for an ID the key lacks.
            const StoredQuestion *match = keyById.value(row.id);
            if (!match) {
                problem(row.id, QString(), QStringLiteral("in %1 but missing from %2").arg(r, k));
                continue;
            }
            for (const QString &field : StoredQuestion::textFields()) {
                if (row.text(field) != match->text(field))
                    problem(row.id, field, QStringLiteral("differs between %1 and %2").arg(r, k));
            }
        }
        // The reverse direction: key IDs that no response row has.
        for (const StoredQuestion &row : key) {
            if (!responseIds.contains(row.id))
                problem(row.id, QString(), QStringLiteral("in %1 but missing from %2").arg(k, r));
        }

        // Both screens walk their table in ID order; from the first place where the IDs part,
        // the candidate's ticks would be scored against another question.
        for (qsizetype place = 0; place < std::min(response.size(), key.size()); ++place) {
            // Example: response IDs 1,2,3 against key IDs 1,3,4 report "place 2 holds ID 2 … but
            // ID 3". The loop stops after the first mismatch, because every later place would
            // differ too. Extra rows in the longer table are left to the count check above.
            if (response[place].id != key[place].id) {
                problem(QStringLiteral("place %1 holds ID %2 in %3 but ID %4 in %5")
                            .arg(place + 1).arg(response[place].id).arg(r).arg(key[place].id).arg(k));
                break;
            }
        }
    }

    void checkKeyRows(const QVector<StoredQuestion> &key)
    {
        QHash<QString, qint64> firstWithText;
        for (const StoredQuestion &row : key) {
            for (const QString &field : StoredQuestion::textFields()) {
                // diagram1 may be empty, meaning the question has no picture; every other text
                // must be non-blank after trimming.
                if (field != QLatin1String("diagram1") && row.text(field).trimmed().isEmpty())
                    problem(row.id, field, QStringLiteral("empty in %1").arg(m_exam.keyTable));
            }
            const QString question = row.text(QStringLiteral("question"));
            // An empty question is never called a duplicate; it has already been reported as empty
            // above.
            if (const auto first = firstWithText.constFind(question); first != firstWithText.cend() && !question.isEmpty())
                problem(row.id, QStringLiteral("question"), QStringLiteral("same text as ID %1 in %2").arg(*first).arg(m_exam.keyTable));
            else
                firstWithText.insert(question, row.id);

            bool anyCorrect = false;
            for (int m = 0; m < 4; ++m)
                anyCorrect = checkMark(row, m, m_exam.keyTable) == 1 || anyCorrect;
            if (!anyCorrect)
                problem(row.id, QStringLiteral("correctanswer1-4"), QStringLiteral("%1 marks no answer correct").arg(m_exam.keyTable));
        }
    }

    void checkResponseRows(const QVector<StoredQuestion> &response)
    {
        for (const StoredQuestion &row : response) {
            for (int m = 0; m < 4; ++m) {
                // checkMark runs first, so invalid marks are reported even with --in-use; that
                // option only allows ticks.
                if (checkMark(row, m, m_exam.responseTable) == 1 && !m_options.inUse)
                    problem(row.id, markName(m),
                            QStringLiteral("ticked in %1, but a fresh bank has no ticks (--in-use allows them)")
                                .arg(m_exam.responseTable));
            }
        }
    }

private:
    // The mark's value, or -1 after reporting one that is neither 0 nor 1.
    int checkMark(const StoredQuestion &row, int m, const QString &table)
    {
        const QVariant &mark = row.marks[m];
        // Only an integer of 0 or 1 passes. A text "1", a real 1.0 or NULL is reported, and the -1
        // returned makes callers treat it as not ticked.
        const bool whole = mark.typeId() == QMetaType::LongLong;
        if (whole && (mark.toLongLong() == 0 || mark.toLongLong() == 1))
            return mark.toInt();
        problem(row.id, markName(m),
                QStringLiteral("%1 holds %2; a mark is 0 or 1")
                    .arg(table, mark.isNull() ? QStringLiteral("NULL") : QStringLiteral("\"%1\"").arg(mark.toString())));
        return -1;
    }

    const ExamEntry &m_exam;
    const BankCheckOptions &m_options;
    QStringList &m_out;
};

// Each (ID, diagram) pair is looked at once across key and response, so matching rows are not
// reported twice. A response row naming a different picture for the same ID is checked on its own.
// seen is shared across exams, so a picture used in several exams counts once.
void checkExhibits(const ExamEntry &exam, const QVector<StoredQuestion> &response, const QVector<StoredQuestion> &key,
                   const QDir &runFolder, QStringList &out, QSet<QString> &seen)
{
    QSet<std::pair<qint64, QString>> checked;
    for (const QVector<StoredQuestion> *rows : {&key, &response}) {
        for (const StoredQuestion &row : *rows) {
            const QString diagram = row.text(QStringLiteral("diagram1"));
            if (diagram.isEmpty() || checked.contains({row.id, diagram}))
                continue;
            checked.insert({row.id, diagram});
            // The program opens the picture relative to the folder it runs in, which holds the bank,
            // and only inside it.
            ExhibitLocation::Problem problem = ExhibitLocation::Problem::None;
            QString why;
            const std::optional<QString> found = ExhibitLocation::resolve(diagram, runFolder, &problem, &why);
            // When resolve() finds nothing, the cleaned path under the run folder stands in for
            // the messages and the count.
            const QString path = found.value_or(QDir::cleanPath(runFolder.absoluteFilePath(diagram)));
            // Refused names are not counted. Missing files inside the folder are counted, so
            // report.exhibits counts the distinct paths looked at.
            if (problem != ExhibitLocation::Problem::Absolute && problem != ExhibitLocation::Problem::OutsideFolder)
                seen.insert(path);
            QString reason;
            // Order of checks: refusal first, then existence, then whether the file decodes.
            if (problem == ExhibitLocation::Problem::Absolute || problem == ExhibitLocation::Problem::OutsideFolder) {
                reason = QStringLiteral("%1 is refused: %2").arg(diagram, why);
            } else if (!found || !QFileInfo(path).isFile()) {
                reason = QStringLiteral("%1 does not exist (looked for %2)").arg(diagram, QDir::toNativeSeparators(path));
            } else {
                QImageReader reader(path);
                // read() decodes the whole picture, so a damaged file with a picture's name is
                // caught.
                if (reader.read().isNull())
                    reason = QStringLiteral("%1 cannot be read as a picture: %2").arg(diagram, reader.errorString());
            }
            if (!reason.isEmpty())
                out.append(QStringLiteral("exam %1, ID %2, diagram1: %3").arg(exam.exam).arg(row.id).arg(reason));
        }
    }
}

// Expects exactly one row, whose number_of_questions is an integer equal to questionsPerExam. Each
// wrong row is reported, and so is a wrong row count; an empty table gives "holds 0 rows, not 1".
void checkExamDescription(BankConnection &bank, int questionsPerExam, QStringList &out)
{
    const QString table = BankSchema::testInformationTable();
    QString error;
    SqlStatement select = bank.prepare(
        QStringLiteral("SELECT number_of_questions FROM %1").arg(BankSchema::quoted(table)), &error);
    if (!select.isValid()) {
        out.append(QStringLiteral("%1: cannot be read: %2").arg(table, error));
        return;
    }
    int rows = 0;
    SqlStatement::Step step;
    while ((step = select.step()) == SqlStatement::Step::Row) {
        ++rows;
        const QVariant count = select.value(0);
        if (count.typeId() != QMetaType::LongLong || count.toLongLong() != questionsPerExam)
            out.append(QStringLiteral("%1, number_of_questions: holds \"%2\", not %3").arg(table, count.toString()).arg(questionsPerExam));
    }
    // The loop ends on either Done or Error; only Error means the table could not be fully read.
    if (step == SqlStatement::Step::Error)
        out.append(QStringLiteral("%1: cannot be read: %2").arg(table, select.errorString()));
    else if (rows != 1)
        out.append(QStringLiteral("%1: holds %2 rows, not 1").arg(table).arg(rows));
}

// Where the bank names topics, every question of every exam has one of them, and no topic row
// names a question the bank does not hold. A bank without topic tables names none, as before.
void checkTopics(BankConnection &bank, const std::array<std::optional<QSet<qint64>>, 3> &keyIds, QStringList &out)
{
    const QString topics = QuestionTopics::topicsTable();
    const QString questionTopics = QuestionTopics::questionTopicsTable();
    QString error;
    // nullopt means the tables could not be examined at all, which is different from false,
    // meaning they are absent.
    const std::optional<bool> present = QuestionTopics::present(bank, &error);
    if (!present) {
        out.append(QStringLiteral("%1: cannot be read: %2").arg(topics, error));
        return;
    }
    if (!*present) {
        // When present() says no, a table named topics or question_topics in any letter case still
        // means topics were begun, so the incomplete pair is reported. A bank with neither table
        // passes. If this query itself fails, nothing is reported.
        SqlStatement tables = bank.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                                          "AND lower(name) IN ('topics', 'question_topics')"),
                                           &error);
        if (tables.isValid() && tables.step() == SqlStatement::Step::Row && tables.integer(0) > 0)
            out.append(QStringLiteral("%1 and %2: a bank that names topics needs both tables, %1 (id, title, position) "
                                      "and %2 (exam, question_id, topic)")
                           .arg(topics, questionTopics));
        return;
    }

    QSet<QString> known;
    SqlStatement topicRows = bank.prepare(QStringLiteral("SELECT id, title FROM topics ORDER BY position, id"), &error);
    // Starts as Error so that if prepare fails the loop is skipped and the branch below reports
    // the prepare error.
    SqlStatement::Step step = SqlStatement::Step::Error;
    while (topicRows.isValid() && (step = topicRows.step()) == SqlStatement::Step::Row) {
        const QString id = topicRows.value(0).toString();
        if (id.trimmed().isEmpty())
            out.append(QStringLiteral("%1: a topic has no id").arg(topics));
        else if (topicRows.value(1).toString().trimmed().isEmpty())
            out.append(QStringLiteral("%1, id %2: the title is empty").arg(topics, id));
        // Blank ids are still added, so question rows naming them are not reported a second time
        // as unknown.
        known.insert(id);
    }
    if (step == SqlStatement::Step::Error) {
        out.append(QStringLiteral("%1: cannot be read: %2").arg(topics, topicRows.isValid() ? topicRows.errorString() : error));
        return;
    }
    if (known.isEmpty())
        out.append(QStringLiteral("%1: holds no topic").arg(topics));

    std::array<QSet<qint64>, 3> named;
    SqlStatement rows = bank.prepare(
        QStringLiteral("SELECT exam, question_id, topic FROM question_topics ORDER BY exam, question_id"), &error);
    while (rows.isValid() && (step = rows.step()) == SqlStatement::Step::Row) {
        const qint64 exam = rows.integer(0);
        const qint64 id = rows.integer(1);
        const QString topic = rows.value(2).toString();
        // Exams outside 1..3 are rejected before keyIds is indexed. When an exam's key table was
        // unreadable, its optional is empty and ID membership is not tested.
        const bool examKnown = exam >= 1 && exam <= 3;
        if (!examKnown || (keyIds[exam - 1] && !keyIds[exam - 1]->contains(id))) {
            out.append(QStringLiteral("%1: exam %2, ID %3 is not a question of the bank").arg(questionTopics).arg(exam).arg(id));
            continue;
        }
        // A set, so a question named by several rows counts once here; each of those rows is still
        // checked on its own.
        named[exam - 1].insert(id);
        if (topic.isEmpty())
            out.append(QStringLiteral("exam %1, ID %2: no topic").arg(exam).arg(id));
        else if (!known.contains(topic))
            out.append(QStringLiteral("exam %1, ID %2, topic: \"%3\" is not one of the bank's topics").arg(exam).arg(id).arg(topic));
    }
    if (step == SqlStatement::Step::Error) {
        out.append(QStringLiteral("%1: cannot be read: %2").arg(questionTopics, rows.isValid() ? rows.errorString() : error));
        return;
    }
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        if (!keyIds[exam.exam - 1])
            continue;
        QList<qint64> missing;
        for (qint64 id : *keyIds[exam.exam - 1])
            if (!named[exam.exam - 1].contains(id))
                missing.append(id);
        // QSet order is arbitrary; sorting keeps the "no topic" lines in ID order from run to run.
        std::sort(missing.begin(), missing.end());
        for (qint64 id : std::as_const(missing))
            out.append(QStringLiteral("exam %1, ID %2: no topic").arg(exam.exam).arg(id));
    }
}

} // namespace

BankChecker::BankChecker(const BankCheckOptions &options)
    : m_options(options)
{
}

std::optional<BankCheckReport> BankChecker::check(const QString &path, QString *error) const
{
    // Only a failed open gives nullopt; every later failure becomes a violation in the report.
    const std::unique_ptr<BankConnection> bank = BankConnection::open(BankConnection::Access::ReadOnly, error, path);
    if (!bank)
        return std::nullopt;

    BankCheckReport report;
    // Pictures are resolved against the folder holding the bank file.
    const QDir runFolder = QFileInfo(path).absoluteDir();
    QSet<QString> pictures;
    // Left empty for an exam whose key table cannot be read, so checkTopics skips that exam
    // instead of rejecting all its topic rows.
    std::array<std::optional<QSet<qint64>>, 3> keyIds;
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        ExamCheck check(exam, m_options, report.violations);
        QString readError;
        const auto response = StoredQuestion::readTable(*bank, exam.responseTable, &readError);
        if (!response)
            check.problem(QStringLiteral("%1 cannot be read: %2").arg(exam.responseTable, readError));
        const auto key = StoredQuestion::readTable(*bank, exam.keyTable, &readError);
        if (!key) {
            check.problem(QStringLiteral("%1 cannot be read: %2").arg(exam.keyTable, readError));
        } else {
            // Warnings need only the key, so they appear even when the response table failed.
            for (const QString &warning : ExamFigures::of(exam.exam, *key).warnings())
                report.warnings.append(QStringLiteral("exam %1: warning: %2").arg(exam.exam).arg(warning));
        }
        if (key) {
            QSet<qint64> &ids = keyIds[exam.exam - 1].emplace();
            for (const StoredQuestion &row : *key)
                ids.insert(row.id);
        }
        if (!response || !key)
            continue;
        // Counts key rows only for exams whose two tables were both read.
        report.questions += int(key->size());
        check.compareTables(*response, *key);
        check.checkKeyRows(*key);
        check.checkResponseRows(*response);
        if (m_options.checkExhibits)
            checkExhibits(exam, *response, *key, runFolder, report.violations, pictures);
    }
    // Run even when exam tables failed, so their problems are listed too.
    checkExamDescription(*bank, m_options.questionsPerExam, report.violations);
    checkTopics(*bank, keyIds, report.violations);
    report.exhibits = int(pictures.size());
    return report;
}
