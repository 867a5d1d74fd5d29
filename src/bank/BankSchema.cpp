/*
 * Builds a new question bank through a BankConnection and fills it. createTables walks the exam
 * catalogue and makes a response table and a key table for each exam. Each question table gets
 * narrow indexes and a row count in the counts table, kept by triggers; the "Test Information"
 * table comes last. Every step stops at the first statement that fails, leaving the connection's
 * message in error. The insert helpers prepare one statement per call and bind values in the order
 * of its column list.
 */
#include "BankSchema.h"

#include "BankConnection.h"
#include "ExamCatalogue.h"

QStringList BankSchema::markFields()
{
    return {QStringLiteral("correctanswer1"), QStringLiteral("correctanswer2"),
            QStringLiteral("correctanswer3"), QStringLiteral("correctanswer4")};
}

QStringList BankSchema::testInformationFields()
{
    return {QStringLiteral("test_name"), QStringLiteral("author_name"), QStringLiteral("copyright_date"),
            QStringLiteral("test_description"), QStringLiteral("test_disclaimer"),
            QStringLiteral("number_of_questions")};
}

QString BankSchema::quoted(const QString &name)
{
    QString escaped = name;
    // Embedded double quotes are doubled, so a"b becomes "a""b" and stays one identifier.
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString BankSchema::badMarks(const QStringList &columns)
{
    QStringList conditions;
    // A mark is sound only if it is stored as a number equal to 0 or 1, so text such as '1' counts
    // as bad.
    for (const QString &column : columns)
        conditions << QStringLiteral("NOT (typeof(%1) IN ('integer', 'real') AND %1 IN (0, 1))").arg(column);
    // The conditions are joined with OR, so one bad mark is enough to flag the row.
    return u'(' + conditions.join(QStringLiteral(" OR ")) + u')';
}

QStringList BankSchema::countTriggers(const QString &table)
{
    QString name = table;
    // The name goes into a single-quoted literal inside the trigger body, so single quotes are
    // doubled here; quoted() covers its use as an identifier.
    name.replace(u'\'', QStringLiteral("''"));
    // arg() with two strings fills only %1 and %2, which leaves %3 for each trigger's change.
    const QString count = QStringLiteral("UPDATE %1 SET questions = %3 WHERE table_name = '%2';").arg(countsTable(), name);
    const QString quotedTable = quoted(table);
    // Each trigger is named after the table plus its suffix, quoted as a single identifier.
    const auto trigger = [&](const QString &suffix, const QString &event, const QString &change) {
        return QStringLiteral("CREATE TRIGGER %1 %2 ON %3 BEGIN %4 END")
            .arg(quoted(table + suffix), event, quotedTable, count.arg(change));
    };
    // A row that replaces one of the same ID is taken away before it is added; an insert that is
    // then ignored leaves the count one low, which only costs the shortcut.
    return {trigger(QStringLiteral("_count_replaced"), QStringLiteral("BEFORE INSERT"),
                    QStringLiteral("questions - (SELECT count(*) FROM %1 WHERE ID = NEW.ID)").arg(quotedTable)),
            trigger(QStringLiteral("_count_added"), QStringLiteral("AFTER INSERT"), QStringLiteral("questions + 1")),
            trigger(QStringLiteral("_count_deleted"), QStringLiteral("AFTER DELETE"), QStringLiteral("questions - 1")),
            // A changed ID may replace another row unseen: the count is given up for good.
            trigger(QStringLiteral("_count_renumbered"), QStringLiteral("BEFORE UPDATE OF ID"), QStringLiteral("NULL"))};
}

bool BankSchema::createQuestionTable(BankConnection &bank, const QString &table, QString *error)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, question TEXT NOT NULL, "
                                 "answer1 TEXT NOT NULL, answer2 TEXT NOT NULL, answer3 TEXT NOT NULL, "
                                 "answer4 TEXT NOT NULL")
                      .arg(quoted(table));
    // The CHECK keeps every mark at 0 or 1 in the tables made here.
    for (const QString &mark : markFields())
        sql += QStringLiteral(", %1 INTEGER NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1))").arg(mark);
    // diagram1 alone may be NULL; insertQuestion stores an empty diagram that way.
    sql += QStringLiteral(", explanation TEXT NOT NULL DEFAULT '', diagram1 TEXT)");
    // The quoted mark names are embedded in the partial index's WHERE clause by badMarks.
    QStringList marks;
    for (const QString &mark : markFields())
        marks << quoted(mark);
    // Narrow indexes let a view list the questions, and the score count the missed ones, without
    // reading their texts; the rows with a bad mark are found without reading any other row.
    const bool indexed =
        bank.execute(sql, error)
        && bank.execute(QStringLiteral("CREATE INDEX %1 ON %2 (ID)").arg(quoted(table + QStringLiteral("_order")), quoted(table)), error)
        && bank.execute(QStringLiteral("CREATE INDEX %1 ON %2 (ID, %3)")
                            .arg(quoted(marksIndex(table)), quoted(table), markFields().join(QStringLiteral(", "))),
                        error)
        && bank.execute(QStringLiteral("CREATE INDEX %1 ON %2 (ID) WHERE %3")
                            .arg(quoted(badMarksIndex(table)), quoted(table), badMarks(marks)),
                        error);
    // The && chain skips the indexes once the table fails, and the count is made only after the
    // indexes are in place.
    return indexed && createCount(bank, table, error);
}

bool BankSchema::createCount(BankConnection &bank, const QString &table, QString *error)
{
    // IF NOT EXISTS is needed because every question table passes through here, and only the first
    // one creates the counts table.
    if (!bank.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (table_name TEXT PRIMARY KEY, questions INTEGER)").arg(countsTable()),
                      error))
        return false;
    // The table name is bound as a parameter, so it needs no escaping here. count(*) starts a
    // table that already has rows at its true number.
    SqlStatement counted = bank.prepare(
        QStringLiteral("INSERT INTO %1 (table_name, questions) VALUES (?, (SELECT count(*) FROM %2))").arg(countsTable(), quoted(table)),
        error);
    // table_name is the primary key, so a second count for the same table fails here.
    if (!counted.isValid() || !counted.run({table}, error))
        return false;
    // The triggers come after the first count, so the row they update already exists.
    for (const QString &trigger : countTriggers(table)) {
        if (!bank.execute(trigger, error))
            return false;
    }
    return true;
}

bool BankSchema::createTables(BankConnection &bank, QString *error)
{
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        // A failure returns at once, and the tables made before it remain.
        if (!createQuestionTable(bank, exam.responseTable, error)
            || !createQuestionTable(bank, exam.keyTable, error))
            return false;
    }
    return bank.execute(QStringLiteral("CREATE TABLE %1 (test_name TEXT, author_name TEXT, "
                                       "copyright_date TEXT, test_description TEXT, "
                                       "test_disclaimer TEXT, number_of_questions INTEGER)")
                            .arg(quoted(testInformationTable())),
                        error);
}

bool BankSchema::insertQuestion(BankConnection &bank, const QString &table, const QuestionRecord &record,
                                QString *error)
{
    SqlStatement insert = bank.prepare(
        QStringLiteral("INSERT INTO %1 (ID, question, answer1, answer2, answer3, answer4, correctanswer1, "
                       "correctanswer2, correctanswer3, correctanswer4, explanation, diagram1) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(quoted(table)),
        error);
    if (!insert.isValid())
        return false;
    // The statement has twelve placeholders, so these values must line up with its column list.
    QVariantList values{record.id, record.question};
    for (const QString &answer : record.answers)
        values << answer;
    // Each bool is bound as 0 or 1, which the CHECK on the mark columns accepts.
    for (bool mark : record.marks)
        values << int(mark);
    // An empty diagram is bound as NULL instead of an empty string.
    values << record.explanation
           << (record.diagram1.isEmpty() ? QVariant() : QVariant(record.diagram1));
    return insert.run(values, error);
}

bool BankSchema::insertExamDescription(BankConnection &bank, const ExamDescription &info, QString *error)
{
    SqlStatement insert = bank.prepare(
        QStringLiteral("INSERT INTO %1 (test_name, author_name, copyright_date, test_description, "
                       "test_disclaimer, number_of_questions) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(quoted(testInformationTable())),
        error);
    if (!insert.isValid())
        return false;
    // This order matches the column list of the INSERT above.
    const QVariantList values{info.testName, info.authorName, info.copyrightDate,
                              info.testDescription, info.testDisclaimer, info.numberOfQuestions};
    return insert.run(values, error);
}
