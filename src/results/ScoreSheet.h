#pragma once

#include "app/Screen.h"

class RecordView;
struct ExamEntry;

// Form3: the score of the exam just ended, counted once per run, with the ways to print it,
// to review the missed questions and to close the exam.
class ScoreSheet final : public Screen
{
    Q_OBJECT

public:
    explicit ScoreSheet(ScreenContext &context);

    void printSheet();
    void viewAnswers();
    void exitExam();

    // Int(1000 × (total − missed) / total): a whole score out of 1000.
    static int score(int missed, int totalQuestions);

protected:
    void initialize() override;
    QWidget *buildWindow() override;

private:
    // The exam the sheet was brought up for; it is reviewed and cleared whatever is chosen later.
    const ExamEntry *scoredExam() const;
    bool countMissed(const ExamEntry &exam, QString *error);
    // Exam 3 words its fail in its own way.
    static QString verdict(int exam, bool passed);

    RecordView *m_data1 = nullptr;
    int m_scoredExam = 0;
    int m_missed = 0;
    QString m_scoreText;
    QString m_verdict;
    QString m_name;
    QString m_date;
    QString m_time;
};
