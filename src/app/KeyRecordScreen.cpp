/*
 * Builds a read-only record screen with an ID box, the question number, a count-up clock, the
 * question text, four answer boxes each with its mark, and an explanation. The right-hand column
 * holds the exhibit button and the buttons that addButtons supplies. The registry calls
 * buildWindow before load, so every control is bound before load opens the key table. unloading
 * drops the widget pointers before the window goes. showExhibit opens the viewer screen named in
 * the setup and hides this one.
 */
#include "KeyRecordScreen.h"

#include "AppVersion.h"
#include "ExhibitButton.h"
#include "Look.h"
#include "QuestionBinding.h"
#include "MarkBox.h"
#include "ProgramValues.h"
#include "ScreenClock.h"
#include "ScreenRegistry.h"
#include "UserPrompts.h"

#include "bank/RecordView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The right-hand column holds the exhibit button and each screen's own buttons.
constexpr int ColumnLeft = 10440;
constexpr int ColumnWidth = 1695;
constexpr int ButtonHeight = 495;
constexpr int QuestionTop = 600;
constexpr int AnswersTop = 2520;
constexpr int RowPitch = 840;
constexpr int AnswerHeight = 780;
// The answer rows start at 2520, 3360, 4200 and 5040 twips, and the last row ends at 5820. The
// explanation label therefore starts at 2520 + 4 * 840 + 60 = 5940.
constexpr int ExplanationTop = AnswersTop + 4 * RowPitch + 60;
// These names only label the boxes. bindQuestion binds by position, so answers[k] shows field
// answer(k+1).
const char *const AnswerBoxNames[4] = {"text2(1)", "text2(2)", "text2(4)", "text2(5)"};

} // namespace

KeyRecordScreen::KeyRecordScreen(ScreenName name, const ExamEntry &exam, const Setup &setup,
                                 ScreenContext &context)
    : Screen(name, context), m_exam(exam), m_setup(setup)
{
}

QWidget *KeyRecordScreen::buildWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(m_setup.caption);
    Look::setBackground(window, m_setup.background);

    Look::label(window, "lblID", tr("ID"), Look::twips(120, 150, 300, 285), Look::sansSerif());
    auto *id = new QLineEdit(window);
    id->setObjectName(QStringLiteral("Text1"));
    id->setEnabled(false);
    id->setGeometry(Look::twips(480, 120, 1215, 345));
    Look::label(window, "Label2", tr("Question No."), Look::twips(2400, 150, 1335, 285), Look::sansSerif(9.75, true));
    // The label's object name carries the study selector: a selector of 2 gives "LblRec_Count2".
    const QByteArray numberName = "LblRec_Count" + QByteArray::number(m_exam.studySelector);
    m_number = Look::label(window, numberName.constData(), QString(), Look::twips(3840, 120, 735, 345),
                           Look::sansSerif(12, true));

    auto *clockLabel = Look::label(window, "lblClock", QString(), Look::twips(8640, 90, 1575, 375), Look::sansSerif(12, true));
    clockLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    clockLabel->setAlignment(Qt::AlignCenter);
    Look::setBackground(clockLabel, Look::ScrollBarGrey);
    Look::setTextColour(clockLabel, Look::ClockRed);
    m_clock = new ScreenClock(ScreenClock::Direction::CountUp, clockLabel, values(), window);

    m_question = Look::lockedTextBox(window, QStringLiteral("text2(0)"), Look::twips(120, QuestionTop, 10200, 1800));
    m_exhibitButton = new ExhibitButton(window, Look::twips(ColumnLeft, QuestionTop, ColumnWidth, ButtonHeight));
    connect(m_exhibitButton, &QPushButton::clicked, this, &KeyRecordScreen::showExhibit);

    std::array<MarkBox *, 4> checks{};
    std::array<QPlainTextEdit *, 4> answers{};
    for (int k = 0; k < 4; ++k) {
        const int top = AnswersTop + k * RowPitch;
        checks[k] = new MarkBox(window, QStringLiteral("Check%1").arg(k + 1),
                                Look::twips(120, top + (AnswerHeight - 255) / 2, 375, 255));
        answers[k] = Look::lockedTextBox(window, QString::fromLatin1(AnswerBoxNames[k]),
                                         Look::twips(600, top, 9720, AnswerHeight));
    }
    Look::label(window, "Label1", tr("Explanation"), Look::twips(600, ExplanationTop, 3000, 285), Look::sansSerif(9.75, true));
    auto *explanation = Look::lockedTextBox(window, QStringLiteral("Text3"), Look::twips(600, ExplanationTop + 300, 9720, 1800));
    explanation->setFont(Look::sansSerif(9.75));

    // Tab order runs through the column buttons first, then the exhibit button, the question, the
    // four answers in order, and last the explanation.
    QList<QWidget *> chain = addButtons(window);
    chain << m_exhibitButton << m_question << answers[0] << answers[1] << answers[2] << answers[3] << explanation;
    Look::setTabChain(chain);

    m_view = new RecordView(window);
    m_view->setObjectName(QStringLiteral("iis"));
    bindQuestion(*m_view, id, m_question, answers, checks);
    m_view->bindText(explanation, "plainText", QStringLiteral("explanation"));

    window->resize(Look::pixels(12400), Look::pixels(8500));
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

// All column buttons share the column's left edge, width and height, and differ only by `top`.
// Turning off autoDefault stops a button from becoming the default button when it receives focus.
QPushButton *KeyRecordScreen::button(QWidget *window, const char *name, const QString &caption, int top)
{
    auto *b = new QPushButton(caption, window);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(Look::twips(ColumnLeft, top, ColumnWidth, ButtonHeight));
    b->setFont(Look::sansSerif());
    b->setAutoDefault(false);
    return b;
}

void KeyRecordScreen::load()
{
    m_clock->start();
    // Opening read-only means no edits reach the key table. On failure the error text from
    // openTable is shown once as a warning, and the screen stays open with no record.
    QString error;
    // As with every view, a bank that cannot be opened is told once, when the screen loads.
    if (!m_view->openTable(m_exam.keyTable, RecordView::Access::ReadOnly, &error))
        prompts().tell(window(), AppVersion::title(), error, UserPrompts::Icon::Warning);
    // The exhibit button follows the first question from the start, as it follows every other;
    // with no question there is nothing it could open.
    if (m_view->hasCurrent())
        applyExhibitRule();
    else
        m_exhibitButton->hide();
}

// The registry calls this before it deletes the window, so these pointers are cleared while the
// widgets still exist and no later call reaches a deleted widget.
void KeyRecordScreen::unloading()
{
    m_view = nullptr;
    m_clock = nullptr;
    m_number = nullptr;
    m_question = nullptr;
    m_exhibitButton = nullptr;
}

void KeyRecordScreen::showNumber(int number)
{
    // Zero or a negative number clears the label instead of showing a number.
    m_number->setText(number > 0 ? QString::number(number) : QString());
}

void KeyRecordScreen::applyExhibitRule()
{
    // The exhibit path is stored in the program-wide values, where any screen can reach it, and
    // the button follows that value.
    values().ExhibitPath = m_view->text(QStringLiteral("diagram1"));
    m_exhibitButton->follow(values().ExhibitPath);
}

void KeyRecordScreen::showNote(const QString &note)
{
    m_question->setPlainText(note);
}

void KeyRecordScreen::showExhibit()
{
    // The path is read again at click time, so it always matches the current record. With no
    // record, or a path that has no exhibit, the click does nothing.
    if (!m_view->hasCurrent())
        return;
    values().ExhibitPath = m_view->text(QStringLiteral("diagram1"));
    if (!ExhibitButton::hasExhibit(values().ExhibitPath))
        return;
    // The viewer is shown before this screen hides, so at no moment is neither window on screen.
    screens().show(m_setup.viewer);
    screens().hide(name());
}
