#pragma once

#include "app/screenkit/ScreenClock.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class ExhibitButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class RecordView;
struct ProgramValues;

// What every question screen shows of a question: the header row ("ID" and the ID box,
// "Question No." and the number, the clock), the question box, four answer rows with their mark
// boxes, and the exhibit button with its rule. Each screen places its instance (all places in
// twips) and asks for the parts in the order its controls are made; the controls are children
// of the screen's window, and so is the panel, which goes with the window.
//
// Every control the panel makes has a name that a screen reader speaks; a mark box's
// description is the text of its answer, kept current as the view moves.
class QuestionPanel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionPanel)

public:
    // Whose mark a column of check boxes shows, and so what a screen reader calls it.
    enum class MarkRole {
        Tick,          // the candidate's own tick, which the candidate can change
        Key,           // the key's mark, shown only
        CorrectChoice, // the key's mark beside the candidate's, shown only
        YourChoice,    // the candidate's stored tick beside the key's, shown only
    };

    struct MarkColumn {
        int left = 0;
        std::array<QString, 4> names; // rows 1 to 4
        MarkRole role = MarkRole::Key;
        QString table; // qualifies the mark fields where the view joins two tables
    };

    struct AnswerRows {
        std::array<QString, 4> names; // the answer boxes, rows 1 to 4
        int top = 0;
        int pitch = 0; // from one row's top to the next
        int left = 0;
        int width = 0;
        int height = 0;
        MarkColumn marks;                       // left of the answer boxes
        std::optional<MarkColumn> choiceMarks;  // right of them, where a row shows two marks
    };

    QuestionPanel(QWidget *window, ProgramValues &values);

    // The parts, each made once, in the order the screen calls for them.
    // "ID" and the ID box, "Question No." and the number label.
    void addHeader(const QString &numberName);
    // The clock at the right of the header row.
    ScreenClock *addClock(ScreenClock::Direction direction);
    QPlainTextEdit *addQuestion(const QString &name, const QRect &place);
    ExhibitButton *addExhibitButton(const QRect &place);
    void addAnswerRows(const AnswerRows &rows);
    // The question and answer boxes made from now on use this font instead of the question
    // screens' fixed-pitch one.
    void setTextFont(const QFont &font) { m_textFont = font; }

    // Binds the made controls to the view's fields: the ID, the question, the answers and the
    // marks (qualified by their column's table where it names one).
    void bind(RecordView *view);

    QLabel *numberLabel() const { return m_number; }
    QPlainTextEdit *question() const { return m_question; }
    QPlainTextEdit *answer(int row) const { return m_answers.at(row); }
    QCheckBox *mark(int row) const { return m_marks.at(row); }
    QCheckBox *choiceMark(int row) const { return m_choiceMarks.at(row); }
    ExhibitButton *exhibitButton() const { return m_exhibitButton; }

    // The question box, each answer row (its focusable marks, then its answer box), the exhibit
    // button: the order in which Tab reads the panel.
    QList<QWidget *> tabChain() const;

    // ExhibitPath := diagram1 of the current record; the exhibit button follows it.
    void applyExhibitRule();
    // The exhibit button was pressed: ExhibitPath := diagram1 of the current record, and true
    // when that question has an exhibit to show. A view without a question has none.
    bool takeExhibit();

    static QString markName(MarkRole role, int row);

private:
    QCheckBox *addMark(const MarkColumn &column, int row, int rowTop, int rowHeight);
    void useTextFont(QPlainTextEdit *box) const;

    QWidget *m_window;
    ProgramValues &m_values;
    std::optional<QFont> m_textFont;
    QPointer<RecordView> m_view;
    QLineEdit *m_id = nullptr;
    QLabel *m_number = nullptr;
    QPlainTextEdit *m_question = nullptr;
    ExhibitButton *m_exhibitButton = nullptr;
    std::array<QPlainTextEdit *, 4> m_answers{};
    std::array<QCheckBox *, 4> m_marks{};
    std::array<QCheckBox *, 4> m_choiceMarks{};
    std::optional<AnswerRows> m_rows;
};
