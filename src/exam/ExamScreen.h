#pragma once

#include "app/QuestionStep.h"
#include "app/Screen.h"

#include "bank/ExamCatalogue.h"

class ClickableLabel;
class QuestionPanel;
class RecordView;
class ScreenClock;

// Form211, Form212, Form213: one question of the exam's response table at a time, the
// candidate's ticks, the countdown, and the ways to the answer, the exhibit and the score.
class ExamScreen final : public Screen
{
    Q_OBJECT

public:
    ExamScreen(const ExamEntry &exam, ScreenContext &context);

    void nextQuestion();
    void previousQuestion();
    void endExam();
    void showAnswer();
    void showExhibit();
    void togglePause();

    ScreenClock *clock() const { return m_clock; }
    RecordView *recordView() const { return m_view; }
    // End Exam has brought up the score sheet: the exam is over for this run.
    bool hasEnded() const { return m_ended; }

protected:
    QWidget *buildWindow() override;
    void load() override;
    bool closeRequested() override;
    void closingWithTheRun() override;
    // Once the exam has ended, every way back leads to the score sheet: its score is counted.
    std::optional<ScreenName> shownInstead() const override;
    void unloading() override;

private:
    void step(QuestionStep::Direction direction);
    bool openBank(QString *error);
    // Tells the candidate why a move failed (`target` is the question it was going to).
    void reportFailedMove(int target);
    // The 1-based place of the question on show in the response table.
    int place() const;
    void setCounter(int number);
    void setClockRunning(bool running);
    void reportUnsaved();
    void report(const QString &text);
    void buildControls(QWidget *window);

    const ExamEntry &m_exam;
    RecordView *m_view = nullptr;
    QuestionPanel *m_panel = nullptr;
    ScreenClock *m_clock = nullptr;
    ClickableLabel *m_pauseLabel = nullptr;
    bool m_reporting = false;
    bool m_ended = false;
};
