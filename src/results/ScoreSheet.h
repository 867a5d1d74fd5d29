#pragma once

#include "app/screenkit/Screen.h"

#include <QHash>

class QLabel;
class RecordView;
struct ExamAttempt;
struct ExamEntry;

// Form3: the score of the attempt that ended last, counted once per attempt, with the ways to
// print it, to review its missed questions and to close the exams.
class ScoreSheet final : public Screen
{
    Q_OBJECT

public:
    explicit ScoreSheet(ScreenContext &context);

    void printSheet();
    void viewAnswers();
    void exitExam();

    // The attempt on the sheet; null before any has ended.
    const ExamAttempt *shownAttempt() const { return m_attempt; }

protected:
    QWidget *buildWindow() override;
    // A newer attempt than the one on the sheet has ended: the sheet counts and shows it.
    void showing() override;
    void unloading() override;

private:
    void present(ExamAttempt &attempt);
    bool countMissed(const ExamEntry &exam, int *missed, QString *error);
    void fillLabels();
    // Adds the attempt to the candidate's history once the sheet is on screen; a failure is told
    // once and costs nothing else.
    void recordInHistory(ExamAttempt &attempt);

    RecordView *m_data1 = nullptr;
    ExamAttempt *m_attempt = nullptr;
    // The attempt each exam's review was opened for: a newer attempt reloads it.
    QHash<int, int> m_reviewedAttempt;
    QString m_scoreText;
    QString m_verdict;
    QString m_name;
    QString m_date;
    QString m_time;
    QLabel *m_candidate = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_obtained = nullptr;
    QLabel *m_verdictLabel = nullptr;
};
