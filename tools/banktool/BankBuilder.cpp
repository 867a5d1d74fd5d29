/*
 * Reads the topic list and each exam's question source from the sources folder, then writes a new
 * bank only if no source reported a problem. build() gathers every source problem before giving
 * up, so one run lists them all. write() fills a pending file in one transaction: key and response
 * tables for each exam, topic tables when the sources declare topics, then the exam description.
 * It then runs BankChecker on that file with picture checks off, and commits the pending file only
 * if the check is clean. Every failure goes through fail(), which records it and returns false.
 */
#include "BankBuilder.h"

#include "BankChecker.h"
#include "InformationSource.h"
#include "PendingFile.h"
#include "QuestionSource.h"

#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"
#include "bank/QuestionTopics.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

BankBuilder::BankBuilder(QString sourcesDir, QString outputPath, const BankBuildOptions &options)
    : m_sourcesDir(std::move(sourcesDir)), m_outputPath(std::move(outputPath)), m_options(options)
{
}

bool BankBuilder::fail(const QString &reason)
{
    // Build-level problems are filed against the output path, with 0 as the second field, since no
    // source line is to blame.
    m_problems.append({QDir::toNativeSeparators(m_outputPath), 0, reason});
    return false;
}

bool BankBuilder::build()
{
    // Reset so a second build() on the same object starts with no problems and no count.
    m_problems.clear();
    m_questionCount = 0;
    if (!QFileInfo(m_sourcesDir).isDir())
        return fail(QStringLiteral("the sources folder %1 does not exist").arg(QDir::toNativeSeparators(m_sourcesDir)));

    // Slots are indexed by exam.exam - 1, so each catalogue exam number must fall in 1..3 for
    // these three-slot arrays.
    std::array<QVector<QuestionRecord>, 3> exams;
    std::array<QHash<qint64, QString>, 3> topics;
    InformationSource information(m_sourcesDir, m_options.questionsPerExam);
    // Read before the exams so the topic checks below can be skipped when it failed; its own
    // problems are appended after the exam problems.
    const bool informationRead = information.read();
    QSet<QString> known;
    for (const Topic &topic : information.topics())
        known.insert(topic.id);
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        QuestionSource source(m_sourcesDir, exam.exam, m_options.questionsPerExam);
        if (!source.read())
            m_problems += source.problems();
        // Against a topic list that could not be read, every question's topic would look wrong.
        else if (informationRead)
            m_problems += source.topicProblems(information.declaresTopics(), known);
        // Stored even when read() failed; build() then returns at the problem check below, so
        // nothing is written from them.
        exams[exam.exam - 1] = source.questions();
        topics[exam.exam - 1] = source.topics();
    }
    if (!informationRead)
        m_problems += information.problems();
    // Any problem in any source stops here, before the output folder is touched.
    if (!m_problems.isEmpty())
        return false;
    return write(exams, topics, information);
}

bool BankBuilder::write(const std::array<QVector<QuestionRecord>, 3> &exams,
                        const std::array<QHash<qint64, QString>, 3> &topics, const InformationSource &information)
{
    const QFileInfo output(m_outputPath);
    if (!QDir().mkpath(output.absolutePath()))
        return fail(QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(output.absolutePath())));

    // The bank is built at pending.path(); commit() is reached only after the transaction and the
    // self-check have both passed.
    PendingFile pending(output.absoluteFilePath());
    QString error;
    {
        // The inner braces end this connection before the checker reopens the file and before
        // commit.
        std::unique_ptr<BankConnection> bank = BankConnection::create(pending.path(), &error);
        if (!bank)
            return fail(error);
        // One transaction: the file holds either nothing or every row.
        if (!bank->execute(QStringLiteral("BEGIN"), &error) || !BankSchema::createTables(*bank, &error))
            return fail(error);
        for (const ExamEntry &exam : ExamCatalogue::all()) {
            for (const QuestionRecord &key : exams[exam.exam - 1]) {
                QuestionRecord response = key;
                // The response copy has every mark cleared, which the checker requires of a fresh
                // bank unless it is told the bank is in use.
                response.marks = {false, false, false, false};
                if (!BankSchema::insertQuestion(*bank, exam.keyTable, key, &error)
                    || !BankSchema::insertQuestion(*bank, exam.responseTable, response, &error))
                    return fail(QStringLiteral("exam %1, ID %2: %3").arg(exam.exam).arg(key.id).arg(error));
                // One count per question, though two rows were written. Rows are counted as they
                // are inserted, so after a later failure this still holds the number written so
                // far.
                ++m_questionCount;
            }
        }
        // Sources without topics make a bank without the topic tables, as banks were before.
        if (information.declaresTopics()) {
            if (!QuestionTopics::createTables(*bank, &error))
                return fail(error);
            // Pre-incremented below, so topics get positions 1, 2, 3… in source order.
            int position = 0;
            for (const Topic &topic : information.topics()) {
                if (!QuestionTopics::insertTopic(*bank, topic, ++position, &error))
                    return fail(QStringLiteral("topic %1: %2").arg(topic.id, error));
            }
            for (const ExamEntry &exam : ExamCatalogue::all()) {
                const QHash<qint64, QString> &named = topics[exam.exam - 1];
                for (auto it = named.cbegin(); it != named.cend(); ++it) {
                    if (!QuestionTopics::insertQuestionTopic(*bank, exam.exam, it.key(), it.value(), &error))
                        return fail(QStringLiteral("exam %1, ID %2: %3").arg(exam.exam).arg(it.key()).arg(error));
                }
            }
        }
        if (!BankSchema::insertExamDescription(*bank, information.information(), &error)
            || !bank->execute(QStringLiteral("COMMIT"), &error))
            return fail(error);
    }

    // The pictures were checked in the sources; they are copied beside the bank separately.
    BankCheckOptions options;
    options.checkExhibits = false;
    // Passed on so test banks with fewer questions still meet the checker's row-count and
    // number_of_questions rules.
    options.questionsPerExam = m_options.questionsPerExam;
    // Checks the uncommitted file at pending.path().
    const std::optional<BankCheckReport> report = BankChecker(options).check(pending.path(), &error);
    if (!report)
        return fail(error);
    // All violations are joined with "; " into a single problem.
    if (!report->isClean())
        return fail(QStringLiteral("the new bank fails its own check: %1").arg(report->violations.join(QStringLiteral("; "))));

    if (!pending.commit(&error))
        return fail(error);
    return true;
}
