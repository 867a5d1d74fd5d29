/*
 * Builds the shared question controls of a question screen as children of that screen's window,
 * keeps a pointer to each, and later binds them to a record view's fields. A screen calls the add
 * methods for the parts it needs, optionally after setTextFont(), and then calls bind() once its
 * view exists. tabChain() and the exhibit methods work from the pointers those calls left, and
 * parts never made stay null. The exhibit path is written into the shared ProgramValues, so other
 * screens see the value the panel last read.
 */
#include "app/screenkit/QuestionPanel.h"

#include "app/access/AccessibleRoles.h"
#include "app/widgets/ExhibitButton.h"
#include "app/widgets/Look.h"
#include "app/widgets/MarkBox.h"
#include "app/screenkit/ProgramValues.h"

#include "bank/RecordView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Mark box size in twips; addMark centres the box in its row, so a 345-high row puts the box's top
// (345 - 255) / 2 = 45 below the row's top.
constexpr int MarkWidth = 375;
constexpr int MarkHeight = 255;

// The row is 0-based and the field number 1-based: row 2 with table "a" gives "a.correctanswer3",
// and an empty table gives the bare "correctanswer3".
QString markField(const QString &table, int row)
{
    const QString field = QStringLiteral("correctanswer%1").arg(row + 1);
    return table.isEmpty() ? field : table + u'.' + field;
}

} // namespace

// The panel is a child of the window and is deleted with it; the values are held by reference, so
// they must outlive the window.
QuestionPanel::QuestionPanel(QWidget *window, ProgramValues &values)
    : QObject(window), m_window(window), m_values(values)
{
}

void QuestionPanel::addHeader(const QString &numberName)
{
    Look::label(m_window, "lblID", tr("ID"), Look::twips(120, 150, 300, 285), Look::sansSerif());
    m_id = new QLineEdit(m_window);
    m_id->setObjectName(QStringLiteral("Text1"));
    // The ID box only shows the bound ID, so the candidate cannot edit it.
    m_id->setEnabled(false);
    m_id->setGeometry(Look::twips(480, 120, 1215, 345));
    m_id->setAccessibleName(tr("Question ID"));
    Look::label(m_window, "Label2", tr("Question No."), Look::twips(2400, 150, 1335, 285), Look::sansSerif(9.75, true));
    // The number label starts empty and the panel never sets its text; the screen reaches it
    // through numberLabel().
    m_number = Look::label(m_window, numberName.toLatin1().constData(), QString(), Look::twips(3840, 120, 735, 345),
                           Look::sansSerif(12, true));
    AccessibleRoles::valueLabel(m_number, tr("Question number"));
}

ScreenClock *QuestionPanel::addClock(ScreenClock::Direction direction)
{
    auto *label = Look::label(m_window, "lblClock", QString(), Look::twips(8640, 90, 1575, 375), Look::sansSerif(12, true));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    Look::setBackground(label, Look::ScrollBarGrey);
    Look::setTextColour(label, Look::ClockRed);
    AccessibleRoles::valueLabel(label, direction == ScreenClock::Direction::Countdown ? tr("Time left") : tr("Time elapsed"));
    // The clock is parented to the window and not kept by the panel, so the caller must start and
    // stop it.
    return new ScreenClock(direction, label, m_values, m_window);
}

QPlainTextEdit *QuestionPanel::addQuestion(const QString &name, const QRect &place)
{
    m_question = Look::lockedTextBox(m_window, name, place);
    // The font applies only if setTextFont() ran before this call.
    useTextFont(m_question);
    m_question->setAccessibleName(tr("Question"));
    return m_question;
}

ExhibitButton *QuestionPanel::addExhibitButton(const QRect &place)
{
    // applyExhibitRule() uses this pointer, so the button must exist before that rule runs.
    m_exhibitButton = new ExhibitButton(m_window, place);
    // The caption is spaced out for the eye; a screen reader would spell it.
    m_exhibitButton->setAccessibleName(tr("Exhibit"));
    return m_exhibitButton;
}

void QuestionPanel::addAnswerRows(const AnswerRows &rows)
{
    // A copy of the rows is kept; its presence is what tells bind() and tabChain() that the four
    // rows exist.
    m_rows = rows;
    for (int k = 0; k < 4; ++k) {
        // With top 1000 and pitch 500, the third row (k = 2) starts at 2000.
        const int top = rows.top + k * rows.pitch;
        m_marks[k] = addMark(rows.marks, k, top, rows.height);
        m_answers[k] = Look::lockedTextBox(m_window, rows.names[k], Look::twips(rows.left, top, rows.width, rows.height));
        useTextFont(m_answers[k]);
        m_answers[k]->setAccessibleName(tr("Answer %1 text").arg(k + 1));
        if (rows.choiceMarks)
            m_choiceMarks[k] = addMark(*rows.choiceMarks, k, top, rows.height);

        // A mark box has no caption: a screen reader tells it by the answer it marks.
        connect(m_answers[k], &QPlainTextEdit::textChanged, this, [this, k] {
            // k is captured by value, so each row's handler updates only its own row's marks, and
            // a column that was never made (null) is skipped.
            const QString text = m_answers[k]->toPlainText();
            for (QCheckBox *mark : {m_marks[k], m_choiceMarks[k]}) {
                if (mark)
                    mark->setAccessibleDescription(text);
            }
        });
    }
}

QCheckBox *QuestionPanel::addMark(const MarkColumn &column, int row, int rowTop, int rowHeight)
{
    const QRect place = Look::twips(column.left, rowTop + (rowHeight - MarkHeight) / 2, MarkWidth, MarkHeight);
    QCheckBox *mark = nullptr;
    // Only the candidate's own tick is a plain QCheckBox; every other role gets a MarkBox with the
    // same name and place.
    if (column.role == MarkRole::Tick) {
        mark = new QCheckBox(m_window);
        mark->setObjectName(column.names[row]);
        mark->setGeometry(place);
    } else {
        mark = new MarkBox(m_window, column.names[row], place);
    }
    mark->setAccessibleName(markName(column.role, row));
    return mark;
}

QString QuestionPanel::markName(MarkRole role, int row)
{
    // Tick and Key fall through to the plain "Answer N"; the row is 0-based, so row 0 reads
    // "Answer 1".
    switch (role) {
    case MarkRole::CorrectChoice:
        return tr("Answer %1, correct choice").arg(row + 1);
    case MarkRole::YourChoice:
        return tr("Answer %1, your choice").arg(row + 1);
    case MarkRole::Tick:
    case MarkRole::Key:
        break;
    }
    return tr("Answer %1").arg(row + 1);
}

void QuestionPanel::useTextFont(QPlainTextEdit *box) const
{
    if (m_textFont)
        box->setFont(*m_textFont);
}

void QuestionPanel::bind(RecordView *view)
{
    // The view is kept as a QPointer for applyExhibitRule() and takeExhibit(), which read its
    // current record.
    m_view = view;
    if (m_id)
        view->bindText(m_id, "text", QStringLiteral("ID"));
    if (m_question)
        view->bindText(m_question, "plainText", QStringLiteral("question"));
    // Without answer rows, the arrays hold only nulls, so the loop must not run.
    if (!m_rows)
        return;
    for (int k = 0; k < 4; ++k) {
        view->bindText(m_answers[k], "plainText", QStringLiteral("answer%1").arg(k + 1));
        view->bindMark(m_marks[k], markField(m_rows->marks.table, k));
        if (m_rows->choiceMarks)
            view->bindMark(m_choiceMarks[k], markField(m_rows->choiceMarks->table, k));
    }
}

// Within each row the order is the mark, then the answer box, then the choice mark, matching left
// to right on screen.
QList<QWidget *> QuestionPanel::tabChain() const
{
    QList<QWidget *> chain;
    if (m_question)
        chain << m_question;
    // Marks that only show a stored value take no focus and stay out of the chain.
    const auto takesTab = [](QWidget *mark) { return mark && (mark->focusPolicy() & Qt::TabFocus); };
    for (int k = 0; k < 4 && m_rows; ++k) {
        if (takesTab(m_marks[k]))
            chain << m_marks[k];
        chain << m_answers[k];
        if (takesTab(m_choiceMarks[k]))
            chain << m_choiceMarks[k];
    }
    if (m_exhibitButton)
        chain << m_exhibitButton;
    return chain;
}

void QuestionPanel::applyExhibitRule()
{
    // Each call overwrites ExhibitPath with the current record's diagram1 field.
    m_values.ExhibitPath = m_view->text(QStringLiteral("diagram1"));
    m_exhibitButton->follow(m_values.ExhibitPath);
}

bool QuestionPanel::takeExhibit()
{
    // Without a current record, ExhibitPath keeps its old value and no exhibit is offered.
    if (!m_view->hasCurrent())
        return false;
    m_values.ExhibitPath = m_view->text(QStringLiteral("diagram1"));
    return ExhibitButton::hasExhibit(m_values.ExhibitPath);
}
