#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Valid question sources with a few questions per exam in a temporary folder, and a separate
// output folder for the bank. Exam 1's question 2 refers to the only exhibit.
//
// Layout of every examN.yaml, so tests can name lines: line 1 "exam: N", line 2 "questions:",
// and question q takes 11 lines from line 3 + 11 (q - 1); exam 1 has one more line (the
// exhibit) from question 2 on, right after the question text.
class SourceFixture final
{
    Q_DISABLE_COPY_MOVE(SourceFixture)

public:
    static constexpr const char *ExhibitPath = "exhibits/exam1/q02-diagram.png";

    explicit SourceFixture(int questionsPerExam = 3);

    bool isValid() const { return m_valid; }
    int questionsPerExam() const { return m_questions; }
    QString sourcesDir() const;
    QString outputDir() const;
    QString outputPath() const; // the bank file in the output folder

    static QByteArray examText(int exam, int questions);
    static QByteArray informationText(int questions);

    bool write(const QString &name, const QByteArray &content);
    QByteArray read(const QString &name) const;
    // Replaces one exact occurrence; false when `before` is not found exactly once.
    bool edit(const QString &name, const QByteArray &before, const QByteArray &after);
    bool remove(const QString &name);

    // Every entry of the output folder, hidden ones included.
    QStringList outputEntries() const;

private:
    QTemporaryDir m_dir;
    int m_questions;
    bool m_valid = false;
};

// Statements that end every question of a generated bank (FixtureBank) with "(Choose one.)",
// as the sources end theirs, so that its single-answer questions draw no warning.
QStringList chooseOneStatements();
