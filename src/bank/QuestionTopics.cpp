/*
 * Reads and writes the two side tables that map an exam's question IDs to topics. present()
 * decides whether the tables are usable. read() builds an object from them holding the ordered
 * topic list and an ID-to-topic hash. The insert helpers fill a new bank after createTables. Read
 * errors give nullopt with a message, while tables that are absent or of another shape give an
 * empty result.
 */
#include "QuestionTopics.h"

#include "BankConnection.h"

#include <algorithm>

namespace {

// The statements as this program reads them: where they cannot even be prepared, the tables
// are another program's and name no topics of ours.
const QString SelectTopics = QStringLiteral("SELECT id, title FROM topics ORDER BY position, id");
const QString SelectQuestionTopics =
    QStringLiteral("SELECT question_id, topic FROM question_topics WHERE exam = ? ORDER BY question_id");

} // namespace

std::optional<bool> QuestionTopics::present(BankConnection &bank, QString *error)
{
    // Names are compared in lowercase, so a bank holding Topics and QUESTION_TOPICS counts; the
    // count must be exactly 2 for both tables to be present.
    SqlStatement tables = bank.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                                      "AND lower(name) IN ('topics', 'question_topics')"),
                                       error);
    if (!tables.isValid())
        return std::nullopt;
    if (tables.step() != SqlStatement::Step::Row) {
        if (error)
            *error = tables.errorString();
        return std::nullopt;
    }
    if (tables.integer(0) != 2)
        return false;
    tables = SqlStatement();
    QString ignored;
    // Tables with the right names but the wrong columns make preparing fail, which here means
    // false rather than an error; the message is thrown away.
    return bank.prepare(SelectTopics, &ignored).isValid() && bank.prepare(SelectQuestionTopics, &ignored).isValid();
}

std::optional<QuestionTopics> QuestionTopics::read(BankConnection &bank, int exam, QString *error)
{
    const std::optional<bool> there = present(bank, error);
    if (!there)
        return std::nullopt;
    QuestionTopics result;
    if (!*there)
        return result;

    SqlStatement topics = bank.prepare(SelectTopics, error);
    if (!topics.isValid())
        return std::nullopt;
    SqlStatement::Step step;
    while ((step = topics.step()) == SqlStatement::Step::Row)
        result.m_topics.append({topics.value(0).toString(), topics.value(1).toString()});
    if (step == SqlStatement::Step::Error) {
        if (error)
            *error = topics.errorString();
        return std::nullopt;
    }

    SqlStatement questions = bank.prepare(SelectQuestionTopics, error);
    // If prepare failed it already wrote the error, so errorString is taken only for a failed
    // bind.
    if (!questions.isValid() || !questions.bind(1, exam)) {
        if (error && questions.isValid())
            *error = questions.errorString();
        return std::nullopt;
    }
    while ((step = questions.step()) == SqlStatement::Step::Row) {
        const QString topic = questions.value(1).toString();
        // A row with an empty topic is left out, so topicOf gives the same empty answer as for a
        // question with no row.
        if (!topic.isEmpty())
            result.m_byQuestion.insert(questions.integer(0), topic);
    }
    if (step == SqlStatement::Step::Error) {
        if (error)
            *error = questions.errorString();
        return std::nullopt;
    }
    return result;
}

bool QuestionTopics::createTables(BankConnection &bank, QString *error)
{
    // The && stops at the first failed statement, leaving its message in error. question_topics is
    // keyed on (exam, question_id), so each question has at most one topic per exam.
    return bank.execute(QStringLiteral("CREATE TABLE topics (id TEXT PRIMARY KEY, title TEXT NOT NULL, position INTEGER)"),
                        error)
           && bank.execute(QStringLiteral("CREATE TABLE question_topics (exam INTEGER, question_id INTEGER, "
                                          "topic TEXT REFERENCES topics, PRIMARY KEY (exam, question_id))"),
                           error);
}

bool QuestionTopics::insertTopic(BankConnection &bank, const Topic &topic, int position, QString *error)
{
    SqlStatement insert = bank.prepare(QStringLiteral("INSERT INTO topics (id, title, position) VALUES (?, ?, ?)"), error);
    return insert.isValid() && insert.run({topic.id, topic.title, position}, error);
}

bool QuestionTopics::insertQuestionTopic(BankConnection &bank, int exam, qint64 questionId, const QString &topic,
                                         QString *error)
{
    SqlStatement insert =
        bank.prepare(QStringLiteral("INSERT INTO question_topics (exam, question_id, topic) VALUES (?, ?, ?)"), error);
    return insert.isValid() && insert.run({exam, questionId, topic}, error);
}

QString QuestionTopics::title(const QString &topic) const
{
    const auto found = std::find_if(m_topics.cbegin(), m_topics.cend(), [&](const Topic &t) { return t.id == topic; });
    return found != m_topics.cend() ? found->title : topic;
}

int QuestionTopics::questionCount(const QString &topic) const
{
    // Counts over the hash's values in one pass per call: with questions 5 and 7 on net and 9 on
    // sec, net gives 2.
    return int(std::count(m_byQuestion.cbegin(), m_byQuestion.cend(), topic));
}
