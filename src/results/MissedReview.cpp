/*
 * Builds the missed-question review for one exam and steps through its records. buildControls lays
 * out a question panel whose answer rows carry the key's marks on the left and the candidate's
 * ticks on the right, binds it to a RecordView, and collects the question widgets in
 * m_questionArea. load then opens the exam's missed-question query and either shows the first
 * record or hides that area behind a single message. Moves go through QuestionStep, and each
 * successful move re-applies the panel's exhibit rule. unloading clears every widget pointer so
 * that none is kept past the window.
 */
#include "MissedReview.h"

#include "WindowPrinter.h"

#include "app/screenkit/AppVersion.h"
#include "app/widgets/ExhibitButton.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/QuestionPanel.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include "bank/ExamCatalogue.h"
#include "bank/RecordView.h"
#include "bank/Statements.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The names and captions that differ between the three reviews.
struct ReviewLook
{
    const char *choiceCaptionName;
    const char *choiceCaption;
    bool keyCaption; // "Correct Choice(s):" above the key's column
    const char *explanationCaptionName;
    std::array<QString, 4> choiceBoxes; // the candidate's ticks, answer rows 1 to 4
};

// Exam 1 has its own captions and its key caption. Exam 2 ticks rows 2 to 4 with Check3, Check2
// and Check1 in that order. Any other exam number takes the third layout.
ReviewLook lookOf(int exam)
{
    switch (exam) {
    case 1:
        return {"LblYourChoice", QT_TRANSLATE_NOOP("MissedReview", "Your Choice(s):"), true, "Label2",
                {"ChkYourChoice1", "ChkYourChoice2", "ChkYourChoice3", "ChkYourChoice4"}};
    case 2:
        return {"Label2", QT_TRANSLATE_NOOP("MissedReview", "Your Choice"), false, "Label3", {"ChkYourChoice1", "Check3", "Check2", "Check1"}};
    default:
        return {"Label2", QT_TRANSLATE_NOOP("MissedReview", "Your Choice"), false, "Label3", {"ChkYourChoice1", "Check1", "Check2", "Check3"}};
    }
}

const QColor TitleRed{64, 0, 0};
const QColor CaptionRed{255, 0, 0};

// Positions and sizes are in twips and turned into pixels by Look::twips. Row k's top is RowsTop +
// k·RowPitch, so the rows start at 2820, 3690, 4560 and 5430.
constexpr int TextLeft = 120;
constexpr int TextWidth = 9015;
constexpr int AnswerLeft = 600;
constexpr int AnswerWidth = 7695;
constexpr int ChoiceLeft = 8415;
constexpr int RowsTop = 2820;
constexpr int RowPitch = 870;
constexpr int AnswerHeight = 795;
constexpr int ColumnLeft = 9360;

// A locked text box in the panel's 9.75-point face, used for the explanation.
QPlainTextEdit *textBox(QWidget *parent, const char *name, const QRect &place)
{
    QPlainTextEdit *box = Look::lockedTextBox(parent, QString::fromLatin1(name), place);
    box->setFont(Look::sansSerif(9.75));
    return box;
}

// Every column button shares the left edge and a 2415 by 495 twip size; only the top differs, 600
// twips apart in buildControls.
QPushButton *columnButton(QWidget *parent, const char *name, const QString &caption, int top)
{
    return Look::button(parent, name, caption, Look::twips(ColumnLeft, top, 2415, 495));
}

} // namespace

// Keeps a reference to the catalogue entry, so the entry must outlive the screen.
MissedReview::MissedReview(const ExamEntry &exam, ScreenContext &context)
    : Screen(ExamScreenNames::of(exam.exam).missedReview, context), m_exam(exam)
{
}

QWidget *MissedReview::buildWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(tr("Correct Answers"));
    Look::setBackground(window, Look::LightGrey);
    buildControls(window);
    // The resize gives the window its restored size; the maximised state then covers the screen.
    window->resize(Look::pixels(12000), Look::pixels(8700));
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

void MissedReview::buildControls(QWidget *window)
{
    const ReviewLook look = lookOf(m_exam.exam);

    QLabel *title = Look::label(window, "lblAnsEspl", tr("Correct Answers With Explanations"),
                                Look::twips(TextLeft, 120, 6255, 375), Look::sansSerif(12, true));
    title->setAlignment(Qt::AlignCenter);
    Look::setTextColour(title, TitleRed);

    m_panel = new QuestionPanel(window, values());
    m_panel->setTextFont(Look::sansSerif(9.75));
    m_questionArea << m_panel->addQuestion(QStringLiteral("Text1"), Look::twips(TextLeft, 600, TextWidth, 1815));

    // Both column captions sit 300 twips above the first row, at 2520.
    const int captionTop = RowsTop - 300;
    if (look.keyCaption)
        m_questionArea << Look::label(window, "LblCorrect", tr("Correct Choice(s):"),
                                      Look::twips(TextLeft, captionTop, 1800, 255), Look::sansSerif());
    // Right-aligned in an 1800-twip box ending at ChoiceLeft + 375 = 8790, so the caption's right
    // edge meets the tick column.
    QLabel *choiceCaption = Look::label(window, look.choiceCaptionName, tr(look.choiceCaption),
                                        Look::twips(ChoiceLeft + 375 - 1800, captionTop, 1800, 255), Look::sansSerif());
    choiceCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Look::setTextColour(choiceCaption, CaptionRed);
    m_questionArea << choiceCaption;

    // Four answer rows. The key's column at TextLeft reads keyTable in the CorrectChoice role. The
    // candidate's column at ChoiceLeft reads responseTable in the YourChoice role, with the box
    // names of this exam.
    m_panel->addAnswerRows({{"Text2", "Text3", "Text4", "Text5"},
                            RowsTop, RowPitch, AnswerLeft, AnswerWidth, AnswerHeight,
                            {TextLeft, {"Chk1", "chk2", "ch3", "Ch4"}, QuestionPanel::MarkRole::CorrectChoice, m_exam.keyTable},
                            QuestionPanel::MarkColumn{ChoiceLeft, look.choiceBoxes, QuestionPanel::MarkRole::YourChoice,
                                                      m_exam.responseTable}});
    // Each row's key mark, answer text and tick join the area that is hidden when there is nothing
    // to show.
    for (int k = 0; k < 4; ++k)
        m_questionArea << m_panel->mark(k) << m_panel->answer(k) << m_panel->choiceMark(k);

    // The bottom of the fourth row is 2820 + 3·870 + 795 = 6225 twips; the explanation caption
    // goes 120 below it and its box 420 below it.
    const int below = RowsTop + 3 * RowPitch + AnswerHeight;
    QLabel *caption = Look::label(window, look.explanationCaptionName, tr("Explanation:"),
                                  Look::twips(TextLeft, below + 120, 1500, 255), Look::sansSerif());
    QPlainTextEdit *explanation = textBox(window, "Text6", Look::twips(TextLeft, below + 420, TextWidth, 1815));
    caption->setBuddy(explanation); // names the box for a screen reader
    m_questionArea << caption << explanation;

    // The message takes the question text's place and stays hidden until showNothingToReview fills
    // it.
    m_nothing = Look::label(window, "lblNothing", QString(), Look::twips(TextLeft, 600, TextWidth, 1815),
                            Look::sansSerif(12));
    m_nothing->setAlignment(Qt::AlignCenter);
    m_nothing->setWordWrap(true);
    m_nothing->hide();

    ExhibitButton *exhibit = m_panel->addExhibitButton(Look::twips(ColumnLeft, 600, 1455, 495));
    m_previous = columnButton(window, "cmdPrevQ", tr("&Previous Question"), 3000);
    m_next = columnButton(window, "cmdNextQ", tr("&Next Question"), 3600);
    auto *print = columnButton(window, "cmdPrintQ", tr("&Print Question"), 4200);
    auto *scoreReport = columnButton(window, "cmdScoreRep", tr("&Score Report"), 4800);
    connect(exhibit, &QPushButton::clicked, this, &MissedReview::showExhibit);
    connect(m_previous, &QPushButton::clicked, this, &MissedReview::previousQuestion);
    connect(m_next, &QPushButton::clicked, this, &MissedReview::nextQuestion);
    connect(print, &QPushButton::clicked, this, &MissedReview::printQuestion);
    connect(scoreReport, &QPushButton::clicked, this, &MissedReview::showScoreReport);

    // The tab order starts at Next, runs through the panel's own chain and ends on the
    // explanation.
    Look::setTabChain(QList<QWidget *>{m_next, m_previous, print, scoreReport} << m_panel->tabChain() << explanation);

    m_view = new RecordView(window);
    m_view->setObjectName(QStringLiteral("iis"));
    // The panel binds after all its rows exist, so every answer and mark is tied to the view; the
    // explanation shows the record's explanation field through its plainText property.
    m_panel->bind(m_view);
    m_view->bindText(explanation, "plainText", QStringLiteral("explanation"));
}

void MissedReview::load()
{
    values().AnswersReviewSelector = m_exam.exam;
    QString error;
    // A failed query is reported and leaves the empty state with both step buttons off, so no move
    // runs on a view that did not open.
    if (!m_view->openQuery(Statements::MissedReviewQuery(m_exam.exam), &error)) {
        prompts().tell(window(), AppVersion::title(), error, UserPrompts::Icon::Warning);
        showNothingToReview(tr("The missed questions could not be read."));
        return;
    }
    // An empty result is not an error: the candidate gets a message in place of a question.
    if (m_view->isEmpty()) {
        showNothingToReview(tr("You missed no question, so there is nothing to review."));
        return;
    }
    // The view stands on the first missed question already: a move to the last and back would
    // run the whole statement, however many questions the bank holds, for nothing shown.
    m_panel->applyExhibitRule();
}

// Hides every question widget and the exhibit button and turns off stepping; print and score
// report stay usable.
void MissedReview::showNothingToReview(const QString &why)
{
    for (QWidget *w : std::as_const(m_questionArea))
        w->hide();
    m_nothing->setText(why);
    m_nothing->show();
    m_panel->exhibitButton()->hide();
    m_next->setEnabled(false);
    m_previous->setEnabled(false);
}

// Nulls every widget pointer and empties the area list; buildControls fills them again on the next
// build.
void MissedReview::unloading()
{
    m_view = nullptr;
    m_panel = nullptr;
    m_next = nullptr;
    m_previous = nullptr;
    m_nothing = nullptr;
    m_questionArea.clear();
}

void MissedReview::nextQuestion()
{
    step(QuestionStep::Direction::Next);
}

void MissedReview::previousQuestion()
{
    step(QuestionStep::Direction::Previous);
}

// The tell callback ignores its number and shows QuestionStep's own message for the view. The
// exhibit rule is re-applied only when the move succeeded, so a failed move leaves the panel as it
// was.
void MissedReview::step(QuestionStep::Direction direction)
{
    const auto tell = [this](int) {
        prompts().tell(window(), AppVersion::title(), QuestionStep::unreadable(*m_view), UserPrompts::Icon::Warning);
    };
    if (QuestionStep::step(*m_view, direction, tell))
        m_panel->applyExhibitRule();
}

void MissedReview::showExhibit()
{
    // takeExhibit decides whether the current question has an exhibit; the file path is read from
    // the shared program values.
    if (m_panel->takeExhibit())
        openExhibit(ScreenNames::QuestionExhibit, values().ExhibitPath);
}

void MissedReview::printQuestion()
{
    WindowPrinter::printOrReport(window(), prompts());
}

// This screen is only hidden, not unloaded, so its view keeps its place if the sheet sends the
// candidate back.
void MissedReview::showScoreReport()
{
    screens().hide(name());
    screens().show(ScreenNames::ScoreSheet);
}
