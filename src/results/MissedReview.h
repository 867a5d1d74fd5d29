#pragma once

#include "app/screenkit/QuestionStep.h"
#include "app/screenkit/Screen.h"

#include <QList>

class QLabel;
class QPushButton;
class QuestionPanel;
class RecordView;
struct ExamEntry;

// Form41, Form42, Form43: the missed questions of an exam, one at a time, with the key's marks
// at the left of each answer and the candidate's ticks at its right. It writes nothing.
class MissedReview final : public Screen
{
    Q_OBJECT

public:
    MissedReview(const ExamEntry &exam, ScreenContext &context);

    void nextQuestion();
    void previousQuestion();
    void printQuestion();
    void showScoreReport();
    void showExhibit();

    RecordView *recordView() const { return m_view; }

protected:
    QWidget *buildWindow() override;
    void load() override;
    void unloading() override;

private:
    void step(QuestionStep::Direction direction);
    void showNothingToReview(const QString &why);
    void buildControls(QWidget *window);

    const ExamEntry &m_exam;
    RecordView *m_view = nullptr;
    QuestionPanel *m_panel = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
    QLabel *m_nothing = nullptr;
    QList<QWidget *> m_questionArea; // hidden when there is nothing to show
};
