#include "BankBuilder.h"

#include "BankChecker.h"
#include "InformationSource.h"
#include "PendingFile.h"
#include "QuestionSource.h"

#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"

#include <QDir>
#include <QFileInfo>

BankBuilder::BankBuilder(QString sourcesDir, QString outputPath, const BankBuildOptions &options)
    : m_sourcesDir(std::move(sourcesDir)), m_outputPath(std::move(outputPath)), m_options(options)
{
}

bool BankBuilder::fail(const QString &reason)
{
    m_problems.append({QDir::toNativeSeparators(m_outputPath), 0, reason});
    return false;
}

bool BankBuilder::build()
{
    m_problems.clear();
    m_questionCount = 0;
    if (!QFileInfo(m_sourcesDir).isDir())
        return fail(QStringLiteral("the sources folder %1 does not exist").arg(QDir::toNativeSeparators(m_sourcesDir)));

    std::array<QVector<QuestionRecord>, 3> exams;
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        QuestionSource source(m_sourcesDir, exam.exam, m_options.questionsPerExam);
        if (!source.read())
            m_problems += source.problems();
        exams[exam.exam - 1] = source.questions();
    }
    InformationSource information(m_sourcesDir, m_options.questionsPerExam);
    if (!information.read())
        m_problems += information.problems();
    if (!m_problems.isEmpty())
        return false;
    return write(exams, information.information());
}

bool BankBuilder::write(const std::array<QVector<QuestionRecord>, 3> &exams, const TestInformation &information)
{
    const QFileInfo output(m_outputPath);
    if (!QDir().mkpath(output.absolutePath()))
        return fail(QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(output.absolutePath())));

    PendingFile pending(output.absoluteFilePath());
    QString error;
    {
        std::unique_ptr<BankConnection> bank = BankConnection::create(pending.path(), &error);
        if (!bank)
            return fail(error);
        // One transaction: the file holds either nothing or every row.
        if (!bank->execute(QStringLiteral("BEGIN"), &error) || !BankSchema::createTables(*bank, &error))
            return fail(error);
        for (const ExamEntry &exam : ExamCatalogue::all()) {
            for (const QuestionRecord &key : exams[exam.exam - 1]) {
                QuestionRecord response = key;
                response.marks = {false, false, false, false};
                if (!BankSchema::insertQuestion(*bank, exam.keyTable, key, &error)
                    || !BankSchema::insertQuestion(*bank, exam.responseTable, response, &error))
                    return fail(QStringLiteral("exam %1, ID %2: %3").arg(exam.exam).arg(key.id).arg(error));
                ++m_questionCount;
            }
        }
        if (!BankSchema::insertTestInformation(*bank, information, &error)
            || !bank->execute(QStringLiteral("COMMIT"), &error))
            return fail(error);
    }

    // The pictures were checked in the sources; they are copied beside the bank separately.
    BankCheckOptions options;
    options.checkExhibits = false;
    options.questionsPerExam = m_options.questionsPerExam;
    const std::optional<BankCheckReport> report = BankChecker(options).check(pending.path(), &error);
    if (!report)
        return fail(error);
    if (!report->isClean())
        return fail(QStringLiteral("the new bank fails its own check: %1").arg(report->violations.join(QStringLiteral("; "))));

    if (!pending.commit(&error))
        return fail(error);
    return true;
}
