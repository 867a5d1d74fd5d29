#pragma once

#include "SourceProblem.h"

#include "bank/QuestionRecord.h"

#include <QDir>
#include <QList>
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
    const QList<SourceProblem> &problems() const { return m_problems; }
    QString filePath() const;

private:
    QDir m_sources;
    int m_exam;
    int m_requiredQuestions;
    QVector<QuestionRecord> m_questions;
    QList<SourceProblem> m_problems;
};
