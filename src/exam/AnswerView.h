#pragma once

#include "app/screenkit/KeyRecordScreen.h"

class QPushButton;

// Form5, Form6, Form7: the answer key of the question on its exam's screen. It finds the
// question by its place in the key table, the number that screen shows, each time it becomes
// active; when it cannot, the exam screen comes straight back.
class AnswerView final : public KeyRecordScreen
{
    Q_OBJECT

public:
    AnswerView(const ExamEntry &exam, ScreenContext &context);

    // Stands on the key record of its exam screen's question, always walking from the first record, so running
    // it again gives the same result. False when it fell back to the exam screen.
    bool positionOnQuestion();
    // Brings the exam screen to the front (the score sheet, once the exam has ended); this
    // screen stays open behind it.
    void returnToExam();

protected:
    void activate() override;
    // While the exam runs, the close box returns the candidate as Return does: closing the
    // window would leave the hidden exam screen, with its countdown, out of reach.
    bool closeRequested() override;
    QList<QWidget *> addButtons(QWidget *window) override;

private:
    int openerPlace();
    bool walkTo(int place);
};
