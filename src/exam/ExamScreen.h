#pragma once

#include "app/screenkit/QuestionStep.h"
#include "app/screenkit/Screen.h"

#include "history/FinishedAttempt.h"

#include "bank/ExamCatalogue.h"

class ClickableLabel;
class QuestionPanel;
class RecordView;
class ScreenClock;
struct ExamAttempt;

// Form211, Form212, Form213: one question of the exam's response table at a time, the
// candidate's ticks, the countdown, and the ways to the answer, the exhibit and the score.
class ExamScreen final : public Screen
{
    Q_OBJECT

public:
    ExamScreen(const ExamEntry &exam, ScreenContext &context);

    void nextQuestion();
    void previousQuestion();
    // The candidate's End Exam; the countdown ends it with AttemptEnding::TimeOut.
    void endExam(AttemptEnding ending = AttemptEnding::EndExam);
    void showAnswer();
    void showExhibit();
    void togglePause();

    ScreenClock *clock() const { return m_clock; }
    RecordView *recordView() const { return m_view; }
    // The attempt on this screen has ended: every way back leads to its score sheet.
    bool hasEnded() const;
    // The question number on show, which the answer view opens on.
    int questionNumber() const { return m_number; }
    ExamAttempt *attempt() const { return m_attempt; }

protected:
    QWidget *buildWindow() override;
    void load() override;
    bool closeRequested() override;
    void closingWithTheRun() override;
    // Once the exam's newest attempt has ended, every way back leads to the score sheet.
    std::optional<ScreenName> shownInstead() const override;
    void unloading() override;

private:
    void step(QuestionStep::Direction direction);
    bool openBank(QString *error);
    bool clearEarlierTicks(QString *error);
    // Tells the candidate why a move failed (`target` is the question it was going to).
    void reportFailedMove(int target);
    // The 1-based place of the question on show in the response table.
    int place() const;
    void setCounter(int number);
    void setClockRunning(bool running);
    void reportUnsaved();
    // The pending answer could not be stored and the exam goes on without it.
    void reportLost();
    void report(const QString &text);
    void buildControls(QWidget *window);

    const ExamEntry &m_exam;
    RecordView *m_view = nullptr;
    QuestionPanel *m_panel = nullptr;
    ScreenClock *m_clock = nullptr;
    ClickableLabel *m_pauseLabel = nullptr;
    ExamAttempt *m_attempt = nullptr;
    int m_number = 0;
    bool m_reporting = false;
};
