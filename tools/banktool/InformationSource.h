#pragma once

#include "SourceProblem.h"

#include "bank/TestInformation.h"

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
    const TestInformation &information() const { return m_information; }
    const QList<SourceProblem> &problems() const { return m_problems; }
    QString filePath() const;

private:
    QDir m_sources;
    int m_requiredQuestions;
    TestInformation m_information;
    QList<SourceProblem> m_problems;
};
