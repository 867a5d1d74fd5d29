#pragma once

#include "bank/QuestionRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// A real encrypted bank in a temporary folder, filled with generated questions.
class FixtureBank final
{
public:
    // Each exam gets `questions` rows in its response and key table. Key marks follow a
    // pattern (question k: answer ((k-1) % 4) + 1 is correct); every response mark is No.
    // Questions whose number is in `withExhibit` name an exhibit.
    explicit FixtureBank(int questions = 58, const QVector<int> &withExhibit = {});

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    QString error() const { return m_error; }

    static QuestionRecord question(int exam, int number, bool withExhibit);

    // Reads one mark straight from the file, outside any view.
    int mark(const QString &table, qint64 id, int answer) const;
    // Sets marks straight in the file.
    bool setMarks(const QString &table, qint64 id, const std::array<bool, 4> &marks);
    // How many marks of a table are Yes.
    int yesCount(const QString &table) const;
    // Every question's four marks, by ID: mark k is bit k-1.
    QHash<qint64, int> markBits(const QString &table) const;
    // Runs statements straight on the file, in one transaction; for damaging a bank on purpose.
    bool run(const QStringList &statements, QString *error = nullptr);
    // Makes a table as another tool might: the same columns, none of our constraints.
    bool unconstrain(const QString &table, QString *error = nullptr);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_error;
    bool m_valid = false;
};
