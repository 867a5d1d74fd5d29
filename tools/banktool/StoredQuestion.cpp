/*
 * Reads a whole response or key table of the bank into StoredQuestion values, one per row,
 * ascending by ID. The SELECT's column list and the reading loop must follow the same order: ID,
 * then textFields(), then BankSchema::markFields(). Adding or moving a field in one list without
 * the other shifts every later value into the wrong member.
 */
#include "StoredQuestion.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"

#include <QVector>

const QStringList &StoredQuestion::textFields()
{
    static const QStringList fields{QStringLiteral("question"), QStringLiteral("answer1"), QStringLiteral("answer2"),
                                    QStringLiteral("answer3"), QStringLiteral("answer4"),
                                    QStringLiteral("explanation"), QStringLiteral("diagram1")};
    return fields;
}

std::optional<QVector<StoredQuestion>> StoredQuestion::readTable(BankConnection &bank, const QString &table,
                                                                 QString *error)
{
    // ID sits at column 0, so the loop below starts the texts at column 1 and takes the marks
    // right after the seventh text.
    const QStringList columns = QStringList{QStringLiteral("ID")} + textFields() + BankSchema::markFields();
    SqlStatement select = bank.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                                           .arg(columns.join(QStringLiteral(", ")), BankSchema::quoted(table)),
                                       error);
    if (!select.isValid())
        return std::nullopt;
    QVector<StoredQuestion> rows;
    SqlStatement::Step step;
    while ((step = select.step()) == SqlStatement::Step::Row) {
        StoredQuestion row;
        row.id = select.value(0).toLongLong();
        int column = 1;
        for (qsizetype i = 0; i < textFields().size(); ++i)
            row.texts.append(select.value(column++).toString());
        for (QVariant &mark : row.marks)
            mark = select.value(column++);
        rows.append(row);
    }
    // The loop ends on the first step that is not a row; an error met partway throws away the rows
    // already read, so callers never see a half table.
    if (step == SqlStatement::Step::Error) {
        if (error)
            *error = select.errorString();
        return std::nullopt;
    }
    return rows;
}
