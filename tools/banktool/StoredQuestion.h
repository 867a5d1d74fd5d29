#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

class BankConnection;

// One row of a response or key table as the file holds it. Marks stay raw values, so a
// mark that is neither 0 nor 1 can be seen.
struct StoredQuestion final
{
    qint64 id = 0;
    QStringList texts; // in the order of textFields(); a NULL reads as empty
    std::array<QVariant, 4> marks;

    // The fields that must read the same in an exam's response and key table.
    static const QStringList &textFields();
    QString text(const QString &field) const { return texts.value(textFields().indexOf(field)); }

    // Every row of a table in ascending ID order; nullopt when the table cannot be read.
    static std::optional<QVector<StoredQuestion>> readTable(BankConnection &bank, const QString &table,
                                                            QString *error);
};
