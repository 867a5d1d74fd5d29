#pragma once

#include "app/screenkit/Screen.h"

#include "bank/ExamCatalogue.h"

#include <QColor>

class QPushButton;
class QuestionPanel;
class RecordView;
class ScreenClock;

// A screen that shows one record of an exam's answer key: the question, the four answers with
// the correct ones ticked, the explanation, the question number and a count-up clock. Nothing
// on it can change the bank: the key table is opened read-only and the controls take no edits.
// The answer views and the study reviews build on it; each adds its own buttons at the right.
class KeyRecordScreen : public Screen
{
    Q_OBJECT

public:
    struct Setup {
        QString caption;
        QColor background;
        ScreenName viewer; // the exhibit viewer its exhibit button opens
    };

    KeyRecordScreen(ScreenName name, const ExamEntry &exam, const Setup &setup, ScreenContext &context);

    RecordView *recordView() const { return m_view; }
    ScreenClock *clock() const { return m_clock; }
    const ExamEntry &exam() const { return m_exam; }

    // The exhibit button: the current question's picture in the viewer, this screen hidden.
    void showExhibit();

    static inline const QColor MenuColour{240, 240, 240}; // the system's menu colour

protected:
    QWidget *buildWindow() override;
    // Starts the clock and opens the key table on its first record, exhibit rule applied.
    void load() override;
    void unloading() override;

    // Adds the screen's own buttons and returns them in tab order.
    virtual QList<QWidget *> addButtons(QWidget *window) = 0;

    void showNumber(int number);
    // ExhibitPath := diagram1 of the current record; the exhibit button follows it.
    void applyExhibitRule();
    // Puts a plain note in the question box, for a view without questions.
    void showNote(const QString &note);
    // A button in the right-hand column, `top` twips down.
    QPushButton *button(QWidget *window, const char *name, const QString &caption, int top);

private:
    const ExamEntry &m_exam;
    Setup m_setup;
    RecordView *m_view = nullptr;
    QuestionPanel *m_panel = nullptr;
    ScreenClock *m_clock = nullptr;
};
