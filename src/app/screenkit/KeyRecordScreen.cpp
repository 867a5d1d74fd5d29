/*
 * Builds a read-only answer-key screen and drives it through the Screen life cycle. buildWindow()
 * lays out the question panel, the explanation box and the subclass's buttons, then binds them to
 * a RecordView. load() starts the clock, opens the key table and sets the exhibit button.
 * unloading() forgets the widget pointers. The protected helpers let subclasses change the number,
 * the note and the exhibit as they move between records.
 */
#include "app/screenkit/KeyRecordScreen.h"

#include "app/screenkit/AppVersion.h"
#include "app/widgets/ExhibitButton.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/QuestionPanel.h"
#include "app/screenkit/ScreenClock.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include "bank/RecordView.h"

#include <QLabel>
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
// The explanation sits 60 twips below the four answer rows: 2520 + 4 × 840 + 60 = 5940.
constexpr int ExplanationTop = AnswersTop + 4 * RowPitch + 60;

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

    m_panel = new QuestionPanel(window, values());
    // Each exam's study selector picks its own header counter name.
    m_panel->addHeader(QStringLiteral("LblRec_Count%1").arg(m_exam.studySelector));
    m_clock = m_panel->addClock(ScreenClock::Direction::CountUp);
    m_panel->addQuestion(QStringLiteral("text2(0)"), Look::twips(120, QuestionTop, 10200, 1800));
    connect(m_panel->addExhibitButton(Look::twips(ColumnLeft, QuestionTop, ColumnWidth, ButtonHeight)), &QPushButton::clicked,
            this, &KeyRecordScreen::showExhibit);
    // The four rows start at 2520 and are 840 twips apart; their check boxes are marked with the
    // Key role, which ticks the correct answers.
    m_panel->addAnswerRows({{"text2(1)", "text2(2)", "text2(4)", "text2(5)"},
                            AnswersTop, RowPitch, 600, 9720, AnswerHeight,
                            {120, {"Check1", "Check2", "Check3", "Check4"}, QuestionPanel::MarkRole::Key, {}}, {}});
    QLabel *caption = Look::label(window, "Label1", tr("Explanation"), Look::twips(600, ExplanationTop, 3000, 285),
                                  Look::sansSerif(9.75, true));
    auto *explanation = Look::lockedTextBox(window, QStringLiteral("Text3"), Look::twips(600, ExplanationTop + 300, 9720, 1800));
    caption->setBuddy(explanation); // names the box for a screen reader
    explanation->setFont(Look::sansSerif(9.75));

    // Tab order runs through the subclass's buttons first, then the panel's controls, and ends on
    // the explanation.
    QList<QWidget *> chain = addButtons(window);
    chain << m_panel->tabChain() << explanation;
    Look::setTabChain(chain);

    m_view = new RecordView(window);
    m_view->setObjectName(QStringLiteral("iis"));
    // The view is bound after every control exists, so the panel and the explanation box both
    // follow its current record.
    m_panel->bind(m_view);
    m_view->bindText(explanation, "plainText", QStringLiteral("explanation"));

    // The resize sets the size the window returns to when it is un-maximised; maximising comes
    // afterwards.
    window->resize(Look::pixels(12400), Look::pixels(8500));
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

QPushButton *KeyRecordScreen::button(QWidget *window, const char *name, const QString &caption, int top)
{
    return Look::button(window, name, caption, Look::twips(ColumnLeft, top, ColumnWidth, ButtonHeight));
}

void KeyRecordScreen::load()
{
    // The clock starts even when the table fails to open.
    m_clock->start();
    QString error;
    // As with every view, a bank that cannot be opened is told once, when the screen loads.
    if (!m_view->openTable(m_exam.keyTable, RecordView::Access::ReadOnly, &error))
        prompts().tell(window(), AppVersion::title(), error, UserPrompts::Icon::Warning);
    // The exhibit button follows the first question from the start, as it follows every other;
    // with no question there is nothing it could open.
    if (m_view->hasCurrent())
        applyExhibitRule();
    else
        m_panel->exhibitButton()->hide();
}

void KeyRecordScreen::unloading()
{
    // These widgets were created inside the window, so the screen stops holding pointers to them
    // once it unloads; the methods that use them need a fresh buildWindow() first.
    m_view = nullptr;
    m_panel = nullptr;
    m_clock = nullptr;
}

void KeyRecordScreen::showNumber(int number)
{
    // A number of 0 or below leaves the label empty.
    m_panel->numberLabel()->setText(number > 0 ? QString::number(number) : QString());
}

void KeyRecordScreen::applyExhibitRule()
{
    m_panel->applyExhibitRule();
}

void KeyRecordScreen::showNote(const QString &note)
{
    m_panel->question()->setPlainText(note);
}

void KeyRecordScreen::showExhibit()
{
    // Only opens the viewer when the panel hands over an exhibit; the viewer named in the setup
    // shows the path last stored in ExhibitPath.
    if (m_panel->takeExhibit())
        openExhibit(m_setup.viewer, values().ExhibitPath);
}
