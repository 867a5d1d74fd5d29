#pragma once

#include "app/Screen.h"

#include "bank/ExamCatalogue.h"

#include <array>

class ClickableLabel;
class ExhibitButton;
class QCheckBox;
class QLabel;
class QPushButton;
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
    enum class Step { Next, Previous };

    void step(Step direction);
    bool openBank(QString *error);
    // Runs a move; when it fails, tells the candidate why (`target` is the question it was going to).
    bool leaveQuestion(bool (RecordView::*move)(), int target);
    // The 1-based place of the question on show in the response table.
    int place() const;
    void setCounter(int number);
    void setClockRunning(bool running);
    void applyExhibitRule();
    void reportUnsaved();
    void report(const QString &text);
    void buildControls(QWidget *window);

    const ExamEntry &m_exam;
    RecordView *m_view = nullptr;
    ScreenClock *m_clock = nullptr;
    QLabel *m_counterLabel = nullptr;
    ClickableLabel *m_pauseLabel = nullptr;
    ExhibitButton *m_exhibitButton = nullptr;
    std::array<QCheckBox *, 4> m_checks{};
    bool m_reporting = false;
    bool m_ended = false;
};
