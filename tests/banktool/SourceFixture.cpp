/*
 * Builds a throwaway set of valid question sources in a temporary folder, next to an empty output
 * folder. The sources are three exam files, an information file and one small PNG exhibit that
 * exam 1's question 2 names. The constructor writes everything in order and sets m_valid only once
 * the last file is written. After that, tests call edit, write or remove to break one source
 * before a build, and outputEntries to see what the build left behind. chooseOneStatements gives
 * SQL that makes a generated bank's questions end the way these sources end theirs.
 */
#include "SourceFixture.h"

#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

SourceFixture::SourceFixture(int questionsPerExam)
    : m_questions(questionsPerExam)
{
    // mkpath also creates "sources" and "sources/exhibits". Any failed step returns early and
    // leaves m_valid false.
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("sources/exhibits/exam1"))
        || !QDir(m_dir.path()).mkpath(QStringLiteral("out")))
        return;
    // The picture only has to be a PNG that can be loaded. Its size and colour don't matter.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // The picture is saved under the same relative path that examText writes into exam 1, so that
    // reference resolves.
    if (!picture.save(QDir(sourcesDir()).filePath(QString::fromLatin1(ExhibitPath))))
        return;
    for (int exam = 1; exam <= 3; ++exam) {
        if (!write(QStringLiteral("exam%1.yaml").arg(exam), examText(exam, m_questions)))
            return;
    }
    m_valid = write(QStringLiteral("test-information.yaml"), informationText(m_questions));
}

QString SourceFixture::sourcesDir() const
{
    return m_dir.filePath(QStringLiteral("sources"));
}

QString SourceFixture::outputDir() const
{
    return m_dir.filePath(QStringLiteral("out"));
}

QString SourceFixture::outputPath() const
{
    return QDir(outputDir()).filePath(QStringLiteral("orvex09.mdb"));
}

QByteArray SourceFixture::examText(int exam, int questions)
{
    QByteArray text = "exam: " + QByteArray::number(exam) + "\nquestions:\n";
    for (int q = 1; q <= questions; ++q) {
        const QByteArray name = "Exam " + QByteArray::number(exam) + " question " + QByteArray::number(q);
        text += "  - id: " + QByteArray::number(q) + "\n"
                "    question: |\n"
                "      " + name + "? (Choose one.)\n";
        // The exhibit line sits between the question text and "answers:". This pushes every later
        // line of exam 1 down by one.
        if (exam == 1 && q == 2)
            text += QByteArray("    exhibit: ") + ExhibitPath + "\n";
        text += "    answers:\n";
        for (int a = 1; a <= 4; ++a) {
            text += "      - text: " + name + " answer " + QByteArray::number(a) + "\n";
            // Only answer 1 is ever marked correct. Each question is therefore single-answer,
            // which matches its "(Choose one.)".
            if (a == 1)
                text += "        correct: true\n";
        }
        text += "    explanation: |\n"
                "      Explanation of " + name + ".\n";
    }
    return text;
}

QByteArray SourceFixture::informationText(int questions)
{
    // The date is quoted so that YAML reads it as a string and not as a number.
    // number_of_questions has to match the count in every exam file.
    return "test_name: Fixture Exam\n"
           "author_name: Fixture Author\n"
           "copyright_date: \"2026\"\n"
           "test_description: |\n"
           "  Sources written by a test.\n"
           "  Two lines of them.\n"
           "test_disclaimer: No warranty.\n"
           "number_of_questions: " + QByteArray::number(questions) + "\n";
}

bool SourceFixture::write(const QString &name, const QByteArray &content)
{
    QFile file(QDir(sourcesDir()).filePath(name));
    // Truncate replaces any earlier content. The result is true only if the file opened and every
    // byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray SourceFixture::read(const QString &name) const
{
    QFile file(QDir(sourcesDir()).filePath(name));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SourceFixture::edit(const QString &name, const QByteArray &before, const QByteArray &after)
{
    QByteArray content = read(name);
    const qsizetype at = content.indexOf(before);
    // The second search starts one byte after the first match, so overlapping matches count as
    // well. For example, "aa" in "aaa" is found at 0 and at 1, so the edit is refused.
    if (at < 0 || content.indexOf(before, at + 1) >= 0)
        return false;
    content.replace(at, before.size(), after);
    return write(name, content);
}

bool SourceFixture::remove(const QString &name)
{
    // Returns false when the file is not there.
    return QFile::remove(QDir(sourcesDir()).filePath(name));
}

QStringList SourceFixture::outputEntries() const
{
    // Hidden and system entries are listed so that a leftover temporary file still shows up.
    // Sorting by name keeps the list stable for comparisons.
    return QDir(outputDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name);
}

QStringList chooseOneStatements()
{
    QStringList statements;
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        // Both the response table and the key table of each exam get the same suffix, so their
        // question texts still agree. "||" is SQL string concatenation.
        for (const QString &table : {exam.responseTable, exam.keyTable})
            statements.append(QStringLiteral("UPDATE %1 SET question = question || ' (Choose one.)'").arg(BankSchema::quoted(table)));
    }
    return statements;
}
