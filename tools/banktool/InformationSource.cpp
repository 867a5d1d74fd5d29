/*
 * Reads test-information.yaml into an ExamDescription and an optional list of topics, collecting
 * every problem in SourceFile instead of stopping at the first. read() resets its state, loads the
 * file and checks the allowed keys. It then reads the topics list, only when that key is present,
 * followed by each text field and the question count. It returns true only when no problem was
 * recorded, though the fields it managed to read stay set either way.
 */
#include "InformationSource.h"

#include "SourceFile.h"

#include "bank/BankSchema.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// A topic's id is stored with every answered question and named in the question sources: one
// plain word, so that it reads the same everywhere.
bool plainId(const QString &id)
{
    // For example, "network-basics" and "q2_a" match; "Network", "-x" and "two words" do not.
    static const QRegularExpression word(QStringLiteral("^[a-z0-9][a-z0-9_-]*$"));
    return word.match(id).hasMatch();
}

void readTopics(SourceFile &file, const SourceField &field, bool *declared, QList<Topic> *topics)
{
    *declared = true;
    if (!field.value.IsSequence() || field.value.size() == 0) {
        // A key with nothing after it (a null value) gets the same message as an empty list.
        file.addProblem(field.key.Mark(), field.value.IsSequence() || field.value.IsNull()
                                              ? QStringLiteral("topics lists no topic; leave the key out for a bank without topics")
                                              : QStringLiteral("topics must be a list of topics, each with an id and a title"));
        return;
    }
    QSet<QString> ids;
    QSet<QString> titles;
    for (std::size_t i = 0; i < field.value.size(); ++i) {
        const YAML::Node node = field.value[i];
        const QString what = QStringLiteral("topic %1").arg(i + 1);
        const std::optional<SourceFields> fields = file.fields(node, {QStringLiteral("id"), QStringLiteral("title")}, what);
        if (!fields)
            continue;
        const std::optional<QString> id = file.text(*fields, QStringLiteral("id"), node, what);
        const std::optional<QString> title = file.text(*fields, QStringLiteral("title"), node, what);
        // The checks stop at the first failure, so an entry is kept only with a plain, unused id
        // and an unused title; the id and title sets hold only kept topics, so a rejected entry
        // never makes a later one look duplicated.
        if (id && !plainId(*id)) {
            file.addProblem(fields->value(QStringLiteral("id")).key.Mark(),
                            QStringLiteral("%1: id \"%2\" must be one word of small letters, digits, '-' and '_'").arg(what, *id));
            continue;
        }
        if (id && ids.contains(*id)) {
            file.addProblem(fields->value(QStringLiteral("id")).key.Mark(), QStringLiteral("%1: id \"%2\" is used twice").arg(what, *id));
            continue;
        }
        if (title && titles.contains(*title)) {
            file.addProblem(fields->value(QStringLiteral("title")).key.Mark(),
                            QStringLiteral("%1: title \"%2\" is used twice").arg(what, *title));
            continue;
        }
        // A missing or empty id or title was already reported by text(); the entry is just
        // skipped.
        if (!id || !title)
            continue;
        ids.insert(*id);
        titles.insert(*title);
        topics->append({*id, *title});
    }
}

} // namespace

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
    // Every output is reset, so a second read() keeps nothing from the first.
    m_information = {};
    m_declaresTopics = false;
    m_topics.clear();
    SourceFile file(filePath());
    if (file.load()) {
        const YAML::Node &root = file.root();
        const QString what = QStringLiteral("the file");
        const std::optional<SourceFields> fields =
            file.fields(root, BankSchema::testInformationFields() << QStringLiteral("topics"), what);
        if (fields) {
            if (const auto topics = fields->constFind(QStringLiteral("topics")); topics != fields->cend())
                readTopics(file, *topics, &m_declaresTopics, &m_topics);
            // A missing or empty field is recorded as a problem and leaves an empty string.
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
            // A count that differs, say 70 where every exam holds 65, is reported but still
            // stored.
            if (count && *count != m_requiredQuestions)
                file.addProblem(fields->value(QStringLiteral("number_of_questions")).key.Mark(),
                                QStringLiteral("number_of_questions is %1; every exam holds %2")
                                    .arg(*count)
                                    .arg(m_requiredQuestions));
            // A missing or non-numeric count stores 0.
            m_information.numberOfQuestions = int(count.value_or(0));
        }
    }
    // Problems from loading, keys, topics and fields all end up in this one list.
    m_problems = file.problems();
    return m_problems.isEmpty();
}
