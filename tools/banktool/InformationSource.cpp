#include "InformationSource.h"

#include "SourceFile.h"

#include "bank/BankSchema.h"

InformationSource::InformationSource(const QString &sourcesDir, int requiredQuestions)
    : m_sources(sourcesDir), m_requiredQuestions(requiredQuestions)
{
}

QString InformationSource::filePath() const
{
    return m_sources.filePath(QString::fromLatin1(FileName));
}

bool InformationSource::read()
{
    m_information = {};
    SourceFile file(filePath());
    if (file.load()) {
        const YAML::Node &root = file.root();
        const QString what = QStringLiteral("the file");
        const std::optional<SourceFields> fields = file.fields(root, BankSchema::testInformationFields(), what);
        if (fields) {
            const auto text = [&](const char *key) {
                return file.text(*fields, QString::fromLatin1(key), root, what).value_or(QString());
            };
            m_information.testName = text("test_name");
            m_information.authorName = text("author_name");
            m_information.copyrightDate = text("copyright_date");
            m_information.testDescription = text("test_description");
            m_information.testDisclaimer = text("test_disclaimer");
            const std::optional<qint64> count =
                file.number(*fields, QStringLiteral("number_of_questions"), root, what);
            if (count && *count != m_requiredQuestions)
                file.addProblem(fields->value(QStringLiteral("number_of_questions")).key.Mark(),
                                QStringLiteral("number_of_questions is %1; every exam holds %2")
                                    .arg(*count)
                                    .arg(m_requiredQuestions));
            m_information.numberOfQuestions = int(count.value_or(0));
        }
    }
    m_problems = file.problems();
    return m_problems.isEmpty();
}
