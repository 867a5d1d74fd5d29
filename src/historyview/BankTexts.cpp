/*
 * Reads from a bank the question texts of one exam and the titles of its topics, and keeps each
 * answer in a hash under the key "bank|exam". The entry is created before the read, so a failed
 * read is kept with its reason too, and every later call for the same key returns the stored texts
 * and error without opening the bank again.
 */
#include "BankTexts.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"
#include "bank/QuestionTopics.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("BankTexts", text);
}

void report(QString *error, const QString &message)
{
    // With a null `error`, the reason is still kept in the stored entry.
    if (error)
        *error = message;
}

} // namespace

const QHash<int, QString> &BankTexts::questions(const QString &bank, int exam, QString *error)
{
    // For bank "main.db" and exam 2 the key is "main.db|2".
    const QString key = bank + u'|' + QString::number(exam);
    if (auto found = m_questions.constFind(key); found != m_questions.constEnd()) {
        report(error, found->error);
        return found->questions;
    }
    // operator[] inserts the entry before anything is read, so a failure below is remembered and
    // never retried.
    Read &read = m_questions[key];
    const ExamEntry *entry = ExamCatalogue::find(exam);
    // An exam the catalogue has no entry for is stored as an error with no texts.
    if (!entry || entry->exam != exam) {
        read.error = tr("The history names an exam %1, which the bank does not have.").arg(exam);
        report(error, read.error);
        return read.questions;
    }
    const std::shared_ptr<BankConnection> connection =
        BankConnection::shared(BankConnection::Access::ReadOnly, &read.error, bank);
    SqlStatement select;
    if (connection) {
        select = connection->prepare(QStringLiteral("SELECT ID, question FROM %1").arg(BankSchema::quoted(entry->keyTable)),
                                     &read.error);
    }
    if (select.isValid()) {
        SqlStatement::Step step;
        while ((step = select.step()) == SqlStatement::Step::Row)
            read.questions.insert(int(select.integer(0)), select.value(1).toString());
        // A failure partway through drops the rows already read, so the texts are either complete
        // or empty.
        if (step == SqlStatement::Step::Error) {
            read.error = connection->reason(select.errorString(), select.errorCode());
            read.questions.clear();
        }
        // The read lock goes, so that an exam running meanwhile can store its ticks.
        select.reset();
    }
    // The stored reason is handed back on the first call just as on the cached ones.
    report(error, read.error);
    return read.questions;
}

const QHash<QString, QString> &BankTexts::topicTitles(const QString &bank, int exam, QString *error)
{
    const QString key = bank + u'|' + QString::number(exam);
    if (auto found = m_titles.constFind(key); found != m_titles.constEnd()) {
        report(error, found->error);
        return found->titles;
    }
    Titles &read = m_titles[key];
    const std::shared_ptr<BankConnection> connection =
        BankConnection::shared(BankConnection::Access::ReadOnly, &read.error, bank);
    if (connection) {
        // Where the topics cannot be read, the titles stay empty and read.error holds whatever
        // QuestionTopics::read() set.
        if (const std::optional<QuestionTopics> topics = QuestionTopics::read(*connection, exam, &read.error)) {
            for (const Topic &topic : topics->topics())
                read.titles.insert(topic.id, topic.title);
        }
    }
    report(error, read.error);
    return read.titles;
}
