#pragma once

#include "SourceProblem.h"

#include "bank/QuestionRecord.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

// One exam's question file (examN.yaml in the sources folder), read and checked. The records
// carry the key's marks; the response table gets the same records with every mark cleared.
class QuestionSource final
{
    Q_DISABLE_COPY_MOVE(QuestionSource)

public:
    QuestionSource(const QString &sourcesDir, int exam, int requiredQuestions);

    static QString fileName(int exam);

    // False when any problem was found; problems() then lists them all.
    bool read();
    const QVector<QuestionRecord> &questions() const { return m_questions; }
    // The topic that each question names in its `topic:` line, by ID; absent where none.
    const QHash<qint64, QString> &topics() const { return m_topics; }
    // What is wrong with the questions' topics against the topics the exams declare: with
    // `declared` set, every question needs one of `known`; without, none may name any.
    QList<SourceProblem> topicProblems(bool declared, const QSet<QString> &known) const;
    const QList<SourceProblem> &problems() const { return m_problems; }
    QString filePath() const;

private:
    QDir m_sources;
    int m_exam;
    int m_requiredQuestions;
    QVector<QuestionRecord> m_questions;
    QHash<qint64, QString> m_topics;
    QHash<qint64, int> m_lines; // where each question's topic is named, or else its ID
    QList<SourceProblem> m_problems;
};
