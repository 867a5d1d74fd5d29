#pragma once

#include <QHash>
#include <QString>

// The texts the history window takes from the bank an attempt came from: each question's text
// and the topics' titles. Each bank and exam is read once per window; a bank that cannot be read
// answers nothing, with the reason, and is not asked again.
class BankTexts final
{
public:
    // The question texts of exam 1, 2 or 3 by ID.
    const QHash<int, QString> &questions(const QString &bank, int exam, QString *error);
    // The titles of the topics of exam 1, 2 or 3 by ID; none for a bank that names no topics.
    const QHash<QString, QString> &topicTitles(const QString &bank, int exam, QString *error);

private:
    struct Read {
        QHash<int, QString> questions;
        QString error;
    };
    struct Titles {
        QHash<QString, QString> titles;
        QString error;
    };

    QHash<QString, Read> m_questions; // by bank and exam
    QHash<QString, Titles> m_titles;  // by bank and exam
};
