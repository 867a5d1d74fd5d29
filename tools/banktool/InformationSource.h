#pragma once

#include "SourceProblem.h"

#include "bank/QuestionTopics.h"
#include "bank/ExamDescription.h"

#include <QDir>
#include <QList>
#include <QString>

// The exams' descriptive record (test-information.yaml in the sources folder), read and checked.
class InformationSource final
{
    Q_DISABLE_COPY_MOVE(InformationSource)

public:
    static constexpr const char *FileName = "test-information.yaml";

    InformationSource(const QString &sourcesDir, int requiredQuestions);

    bool read();
    const ExamDescription &information() const { return m_information; }
    // The topics of the `topics:` list, in its order. A file without that list declares none,
    // and builds a bank without topics.
    bool declaresTopics() const { return m_declaresTopics; }
    const QList<Topic> &topics() const { return m_topics; }
    const QList<SourceProblem> &problems() const { return m_problems; }
    QString filePath() const;

private:
    QDir m_sources;
    int m_requiredQuestions;
    ExamDescription m_information;
    bool m_declaresTopics = false;
    QList<Topic> m_topics;
    QList<SourceProblem> m_problems;
};
