/*
 * Builds a question bank file for tests and provides read and write helpers over it. The
 * constructor creates the bank under m_dir and fills the key and response tables of every
 * catalogued exam with generated questions in one transaction. Only when all of that succeeds does
 * it set m_valid. Each helper opens its own connection by path, so it sees whatever the program
 * under test has written, and reports failure as -1, false or an empty hash.
 */
#include "FixtureBank.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"

// m_path is built from m_dir, so m_dir must be declared before m_path in order to be constructed
// first.
FixtureBank::FixtureBank(int questions, const QVector<int> &withExhibit)
    : m_path(m_dir.filePath(QString::fromLatin1(BankConnection::FileName)))
{
    // On any failure the constructor returns early with m_error set and does not touch m_valid.
    auto bank = BankConnection::create(m_path, &m_error);
    // One transaction: a fixture of 58 questions is then made in a moment.
    if (!bank || !BankSchema::createTables(*bank, &m_error) || !bank->execute(QStringLiteral("BEGIN"), &m_error))
        return;
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        for (int n = 1; n <= questions; ++n) {
            // Key rows come from question(). Each response row is the same record with every mark
            // cleared, so an untouched exam counts every question wrong.
            QuestionRecord key = question(exam.exam, n, withExhibit.contains(n));
            QuestionRecord response = key;
            response.marks = {false, false, false, false};
            if (!BankSchema::insertQuestion(*bank, exam.keyTable, key, &m_error)
                || !BankSchema::insertQuestion(*bank, exam.responseTable, response, &m_error))
                return;
        }
    }
    const TestInformation info{QStringLiteral("Fixture Exam"), QStringLiteral("Fixture Author"),
                               QStringLiteral("2026"), QStringLiteral("A bank made by a test."),
                               QStringLiteral("No warranty."), questions};
    // m_valid becomes true only when every step up to COMMIT has succeeded.
    m_valid = BankSchema::insertTestInformation(*bank, info, &m_error)
              && bank->execute(QStringLiteral("COMMIT"), &m_error);
}

QuestionRecord FixtureBank::question(int exam, int number, bool withExhibit)
{
    QuestionRecord r;
    // IDs start at 101. The key marks index (number − 1) mod 4; for example, question 6 gets index
    // 1, which is answer 2.
    r.id = 100 + number;
    r.question = QStringLiteral("Exam %1 question %2").arg(exam).arg(number);
    for (int k = 0; k < 4; ++k)
        r.answers[k] = QStringLiteral("Exam %1 question %2 answer %3").arg(exam).arg(number).arg(k + 1);
    r.marks[(number - 1) % 4] = true;
    r.explanation = QStringLiteral("Explanation %1.%2").arg(exam).arg(number);
    if (withExhibit)
        r.diagram1 = QStringLiteral("exhibits/e%1q%2.png").arg(exam).arg(number);
    return r;
}

// Reads one correctanswerN column of a row. It returns -1 for a failed open, a bad statement or a
// missing ID, and otherwise the stored value.
int FixtureBank::mark(const QString &table, qint64 id, int answer) const
{
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, m_path);
    if (!bank)
        return -1;
    SqlStatement read = bank->prepare(
        QStringLiteral("SELECT correctanswer%1 FROM %2 WHERE ID = ?").arg(answer).arg(BankSchema::quoted(table)),
        &error);
    if (!read.isValid() || !read.bind(1, id) || read.step() != SqlStatement::Step::Row)
        return -1;
    return read.value(0).toInt();
}

bool FixtureBank::setMarks(const QString &table, qint64 id, const std::array<bool, 4> &marks)
{
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, m_path);
    if (!bank)
        return false;
    SqlStatement update = bank->prepare(
        QStringLiteral("UPDATE %1 SET correctanswer1 = ?, correctanswer2 = ?, correctanswer3 = ?, "
                       "correctanswer4 = ? WHERE ID = ?")
            .arg(BankSchema::quoted(table)),
        &error);
    // Requiring changes() == 1 makes an unknown ID fail, instead of succeeding with no row
    // updated.
    return update.isValid() && update.run({int(marks[0]), int(marks[1]), int(marks[2]), int(marks[3]), id}, &error)
           && bank->changes() == 1;
}

int FixtureBank::yesCount(const QString &table) const
{
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, m_path);
    if (!bank)
        return -1;
    SqlStatement read = bank->prepare(
        QStringLiteral("SELECT total(correctanswer1 + correctanswer2 + correctanswer3 + correctanswer4) FROM %1")
            .arg(BankSchema::quoted(table)),
        &error);
    if (!read.isValid() || read.step() != SqlStatement::Step::Row)
        return -1;
    return read.value(0).toInt();
}

QHash<qint64, int> FixtureBank::markBits(const QString &table) const
{
    QHash<qint64, int> marks;
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, m_path);
    if (!bank)
        return marks;
    SqlStatement read = bank->prepare(
        QStringLiteral("SELECT ID, correctanswer1 + 2 * correctanswer2 + 4 * correctanswer3 + 8 * correctanswer4 FROM %1")
            .arg(BankSchema::quoted(table)),
        &error);
    // A failed prepare ends the loop at once and leaves the hash empty.
    while (read.isValid() && read.step() == SqlStatement::Step::Row)
        marks.insert(read.value(0).toLongLong(), read.value(1).toInt());
    return marks;
}

bool FixtureBank::run(const QStringList &statements, QString *error)
{
    QString message;
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &message, m_path);
    // All statements run in one transaction, and the && chain skips everything after the first
    // failure. error receives the message only then, and only if a pointer was given.
    bool done = bank && bank->execute(QStringLiteral("BEGIN"), &message);
    for (const QString &statement : statements)
        done = done && bank->execute(statement, &message);
    done = done && bank->execute(QStringLiteral("COMMIT"), &message);
    if (!done && error)
        *error = message;
    return done;
}

bool FixtureBank::unconstrain(const QString &table, QString *error)
{
    const QString name = BankSchema::quoted(table);
    const QString copy = BankSchema::quoted(table + QStringLiteral("_copy"));
    // CREATE TABLE ... AS SELECT copies the columns and rows, in ID order, but not the original's
    // constraints. The copy then takes the original name, so later writes to that table are no
    // longer checked by them.
    return run({QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 ORDER BY ID").arg(copy, name),
                QStringLiteral("DROP TABLE %1").arg(name), QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(copy, name)},
               error);
}
