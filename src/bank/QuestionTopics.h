#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class BankConnection;

// One area of the exam that questions belong to.
struct Topic final
{
    QString id;     // short and stable: what the history stores
    QString title;  // what the candidate reads
};

// The topics a bank names and the topic of each question of one exam. They live in tables of
// their own beside the question tables: topics(id, title, position) and
// question_topics(exam, question_id, topic). A bank without them names no topics.
class QuestionTopics final
{
public:
    static QString topicsTable() { return QStringLiteral("topics"); }
    static QString questionTopicsTable() { return QStringLiteral("question_topics"); }

    // The topics of exam n's questions. A bank without the topic tables, or with tables of that
    // name that are not ours, names no topics; nullopt only where the bank could not be read.
    static std::optional<QuestionTopics> read(BankConnection &bank, int exam, QString *error);
    // Whether the bank holds both topic tables as this program makes them.
    static std::optional<bool> present(BankConnection &bank, QString *error);

    // For a new bank: the tables, each topic in its place (from 1), each question's topic.
    static bool createTables(BankConnection &bank, QString *error);
    static bool insertTopic(BankConnection &bank, const Topic &topic, int position, QString *error);
    static bool insertQuestionTopic(BankConnection &bank, int exam, qint64 questionId, const QString &topic,
                                    QString *error);

    bool isEmpty() const { return m_topics.isEmpty(); }
    // Every topic of the bank, in the bank's order.
    const QList<Topic> &topics() const { return m_topics; }
    // The question's topic id; empty where the bank names none for it.
    QString topicOf(qint64 questionId) const { return m_byQuestion.value(questionId); }
    // The topic's title; the id itself for a topic the bank does not list.
    QString title(const QString &topic) const;
    int questionCount(const QString &topic) const;

private:
    QList<Topic> m_topics;
    QHash<qint64, QString> m_byQuestion;
};
