/*
 * Computes a SHA-256 digest of a bank's content, plus a count of ticked response marks. For each
 * catalogue exam, it hashes the key table with its marks and the response table without them.
 * Nonzero response marks go into content.ticks instead, so two banks that differ only in a
 * candidate's ticks get the same digest. Every test-information row is hashed last. Any read
 * failure gives nullopt.
 */
#include "BankContent.h"

#include "StoredQuestion.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"

#include <QCryptographicHash>

namespace {

void addField(QCryptographicHash &hash, const QString &value)
{
    // Length first, so that field boundaries cannot shift between two different banks.
    const QByteArray utf8 = value.toUtf8();
    // Fields "ab","c" hash as "2:ab1:c", while "a","bc" hash as "1:a2:bc", so the two cannot
    // collide.
    hash.addData(QByteArray(QByteArray::number(utf8.size()) + ':'));
    hash.addData(utf8);
}

bool addTable(BankConnection &bank, const QString &table, bool withMarks, QCryptographicHash &hash, int *ticks,
              QString *error)
{
    const auto rows = StoredQuestion::readTable(bank, table, error);
    if (!rows)
        return false;
    // The table name is hashed first, so the same rows under another table give another digest.
    addField(hash, table);
    for (const StoredQuestion &row : *rows) {
        addField(hash, QString::number(row.id));
        for (const QString &text : row.texts)
            addField(hash, text);
        for (const QVariant &mark : row.marks) {
            if (withMarks)
                addField(hash, mark.toString());
            else if (mark.toLongLong() != 0)
                ++*ticks;
        }
    }
    return true;
}

} // namespace

std::optional<BankContent> BankContent::read(const QString &path, QString *error)
{
    const std::unique_ptr<BankConnection> bank = BankConnection::open(BankConnection::Access::ReadOnly, error, path);
    if (!bank)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    BankContent content;
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        if (!addTable(*bank, exam.keyTable, true, hash, &content.ticks, error)
            || !addTable(*bank, exam.responseTable, false, hash, &content.ticks, error))
            return std::nullopt;
    }
    // Columns are listed from testInformationFields(), fixing their order in the hash.
    SqlStatement info = bank->prepare(QStringLiteral("SELECT %1 FROM %2")
                                          .arg(BankSchema::testInformationFields().join(QStringLiteral(", ")),
                                               BankSchema::quoted(BankSchema::testInformationTable())),
                                      error);
    if (!info.isValid())
        return std::nullopt;
    SqlStatement::Step step;
    while ((step = info.step()) == SqlStatement::Step::Row) {
        for (int c = 0; c < info.columnCount(); ++c)
            addField(hash, info.value(c).toString());
    }
    if (step == SqlStatement::Step::Error) {
        if (error)
            *error = info.errorString();
        return std::nullopt;
    }
    // Set only after every table and row was read.
    content.digest = hash.result();
    return content;
}
