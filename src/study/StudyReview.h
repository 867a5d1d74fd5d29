#pragma once

#include "app/screenkit/KeyRecordScreen.h"
#include "app/screenkit/QuestionStep.h"

// Form11, Form12, Form13: page through an exam's answer key outside an exam. The question number
// is the screen's own; End goes back to question 1 and the main window.
class StudyReview final : public KeyRecordScreen
{
    Q_OBJECT

public:
    StudyReview(const ExamEntry &exam, ScreenContext &context);

    void nextQuestion();
    void previousQuestion();
    void end();

    // The place of the current record; 0 while the exam has no question to show.
    int reviewQuestionNumber() const { return m_reviewQuestionNumber; }

protected:
    void load() override;
    QList<QWidget *> addButtons(QWidget *window) override;

private:
    void step(QuestionStep::Direction direction);
    void setNumber(int number);
    void tellUnread();

    int m_reviewQuestionNumber = 0;
};
