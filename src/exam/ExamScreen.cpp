#include "ExamScreen.h"

#include "app/screenkit/AppVersion.h"
#include "app/access/Announcer.h"
#include "app/widgets/ClickableLabel.h"
#include "app/screenkit/ExamAttempts.h"
#include "app/widgets/ExhibitButton.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/QuestionPanel.h"
#include "app/screenkit/ScreenClock.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/RecordView.h"
#include "bank/Statements.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The small differences in look between the three exam screens.
struct ExamLook
{
    int questionHeight;
    int exhibitTop;
    int answersTop;
    QColor answer4Colour;
    QColor bestChoiceColour;
};

ExamLook lookOf(int exam)
{
    switch (exam) {
    case 1:
        return {2175, 960, 2895, QColor(64, 0, 0), QColor(192, 0, 0)};
    case 2:
        return {2055, 720, 2775, QColor(), QColor(192, 0, 0)};
    default:
        return {2055, 720, 2715, QColor(), QColor(255, 0, 0)};
    }
}

constexpr int RowPitch = 960;
constexpr int AnswerHeight = 850;

} // namespace

ExamScreen::ExamScreen(const ExamEntry &exam, ScreenContext &context)
    : Screen(ExamScreenNames::of(exam.exam).examScreen, context), m_exam(exam)
{
}

QWidget *ExamScreen::buildWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(tr("Exam #%1").arg(m_exam.exam));
    Look::setBackground(window, Look::LightGrey);
    buildControls(window);
    window->resize(Look::pixels(12400), Look::pixels(8600));
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

void ExamScreen::buildControls(QWidget *window)
{
    const ExamLook look = lookOf(m_exam.exam);

    m_panel = new QuestionPanel(window, values());
    m_panel->addHeader(QStringLiteral("LblRec_Count"));

    m_pauseLabel = new ClickableLabel(tr("Pause Timer"), window);
    m_pauseLabel->setObjectName(QStringLiteral("LblPause"));
    m_pauseLabel->setGeometry(Look::twips(5400, 90, 1695, 375));
    m_pauseLabel->setFont(Look::sansSerif(12));
    m_pauseLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pauseLabel->setAlignment(Qt::AlignCenter);
    m_pauseLabel->setCursor(Qt::PointingHandCursor);
    connect(m_pauseLabel, &ClickableLabel::clicked, this, &ExamScreen::togglePause);

    auto *timeLeft = Look::label(window, "Label1", tr("Time Left:"), Look::twips(7320, 150, 1215, 255), Look::sansSerif(8.25, true));
    timeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_clock = m_panel->addClock(ScreenClock::Direction::Countdown);
    connect(m_clock, &ScreenClock::timeUp, this, [this] { endExam(AttemptEnding::TimeOut); });

    m_panel->addQuestion(QStringLiteral("text2(0)"), Look::twips(120, 600, 10200, look.questionHeight));
    connect(m_panel->addExhibitButton(Look::twips(10440, look.exhibitTop, 1455, 495)), &QPushButton::clicked, this,
            &ExamScreen::showExhibit);
    m_panel->addAnswerRows({{"text2(1)", "text2(2)", "text2(4)", "text2(5)"},
                            look.answersTop, RowPitch, 600, 9700, AnswerHeight,
                            {120, {"Check1", "Check2", "Check3", "Check4"}, QuestionPanel::MarkRole::Tick, {}}, {}});
    if (look.answer4Colour.isValid())
        Look::setTextColour(m_panel->answer(3), look.answer4Colour);

    const int below = look.answersTop + 4 * RowPitch;
    auto *best = Look::label(window, "lblBestChoice", tr("Select the best Choice(s)"), Look::twips(600, below, 3000, 285), Look::sansSerif());
    Look::setTextColour(best, look.bestChoiceColour);

    auto *endExam = Look::button(window, "cmdEndExam", tr("&End Exam"), Look::twips(600, below + 360, 5200, 495));
    auto *showAnswer = Look::button(window, "Command1", tr("Show Answer Now!"), Look::twips(6000, below + 360, 2655, 495));
    auto *previous = Look::button(window, "cmdPrevQ", tr("&Previous Question"), Look::twips(600, below + 960, 2535, 495));
    auto *next = Look::button(window, "cmdNextQ", tr("&Next Question"), Look::twips(3265, below + 960, 2535, 495));
    connect(endExam, &QPushButton::clicked, this, [this] { this->endExam(); });
    connect(showAnswer, &QPushButton::clicked, this, &ExamScreen::showAnswer);
    connect(previous, &QPushButton::clicked, this, &ExamScreen::previousQuestion);
    connect(next, &QPushButton::clicked, this, &ExamScreen::nextQuestion);

    // The ticks come first, so that the space bar ticks answer 1 as the screen opens; the rest
    // of the panel follows the buttons.
    QList<QWidget *> chain;
    for (int k = 0; k < 4; ++k)
        chain << m_panel->mark(k);
    chain << next << previous << endExam << showAnswer;
    for (QWidget *w : m_panel->tabChain()) {
        if (!chain.contains(w))
            chain << w;
    }
    Look::setTabChain(chain);

    m_view = new RecordView(window);
    m_view->setObjectName(QStringLiteral("iis"));
    m_panel->bind(m_view);
}

void ExamScreen::load()
{
    // An attempt goes on where it was; one that ended gives way to a new one of its own.
    ExamAttempt *attempt = attempts().running(m_exam.exam);
    if (!attempt)
        attempt = attempts().begin(m_exam.exam, values().CandidateName);
    // The exam starts only on a bank that can hold the candidate's answers.
    QString error;
    if ((attempt->clearTicksFirst && !clearEarlierTicks(&error)) || !openBank(&error)) {
        prompts().tell(window(), AppVersion::title(), error, UserPrompts::Icon::Warning);
        refuseToOpen();
        return;
    }
    attempt->clearTicksFirst = false;
    attempt->state = ExamAttempt::State::Running;
    m_attempt = attempt;
    m_clock->resumeFrom(attempt->elapsedSeconds);
    m_clock->start();
    // A screen loaded afresh stands on its first question, whatever number another exam screen
    // of the run left in the shared value.
    setCounter(place());
    m_panel->applyExhibitRule();
}

bool ExamScreen::clearEarlierTicks(QString *error)
{
    std::unique_ptr<BankConnection> bank = BankConnection::open(BankConnection::Access::ReadWrite, error);
    if (bank && bank->execute(Statements::ResetMarksStatement(m_exam.exam), error))
        return true;
    *error = tr("The answers of your earlier attempt at exam %1 could not be cleared, so this exam cannot start: %2")
                 .arg(m_exam.exam)
                 .arg(*error);
    return false;
}

bool ExamScreen::hasEnded() const
{
    return m_attempt && m_attempt->hasEnded();
}

bool ExamScreen::openBank(QString *error)
{
    if (!m_view->openTable(m_exam.responseTable, RecordView::Access::Editable, error)) {
        if (m_view->lastFailure() == RecordView::Failure::NotWritable)
            *error = tr("The question bank cannot be written, so your answers could not be saved: %1").arg(*error);
        return false;
    }
    if (m_view->isEmpty()) {
        *error = BankConnection::describe(QString::fromLatin1(BankConnection::FileName),
                                          tr("is damaged: its table \"%1\" holds no questions.").arg(m_exam.responseTable), 0);
        return false;
    }
    // The ticks are scored against the key; a key mark that is neither Yes nor No would make
    // the question a miss whatever the candidate does.
    RecordView key;
    return key.openTable(m_exam.keyTable, RecordView::Access::ReadOnly, error)
           && key.checkMarks(BankSchema::markFields(), error);
}

void ExamScreen::unloading()
{
    // A window closed while its exam runs keeps the time used: it opens again with what is left.
    if (m_attempt && !m_attempt->hasEnded())
        m_attempt->elapsedSeconds = m_clock->elapsedSeconds();
    m_view = nullptr;
    m_panel = nullptr;
    m_clock = nullptr;
    m_pauseLabel = nullptr;
}

int ExamScreen::place() const
{
    return m_view->position() + 1;
}

void ExamScreen::setCounter(int number)
{
    m_number = number;
    values().QuestionCounter = number;
    values().AnswerViewPosition = number;
    m_panel->numberLabel()->setText(QString::number(number));
}

void ExamScreen::reportFailedMove(int target)
{
    if (m_view->lastFailure() == RecordView::Failure::Write)
        reportUnsaved();
    else
        report(tr("Question %1 could not be read.\n\n%2\n\nQuestion %3 stays on the screen with your answers; "
                  "please try again.")
                   .arg(target)
                   .arg(m_view->lastError())
                   .arg(place()));
}

void ExamScreen::reportUnsaved()
{
    report(tr("Your answer to question %1 was not saved.\n\n%2\n\nThe question stays on the screen; "
              "please try again.")
               .arg(place())
               .arg(m_view->lastError()));
}

void ExamScreen::reportLost()
{
    report(tr("Your answer to question %1 could not be saved.\n\n%2\n\nThe exam goes on without it.")
               .arg(place())
               .arg(m_view->lastError()));
}

void ExamScreen::report(const QString &text)
{
    m_reporting = true;
    prompts().tell(window(), AppVersion::title(), text, UserPrompts::Icon::Warning);
    m_reporting = false;
}

void ExamScreen::nextQuestion()
{
    step(QuestionStep::Direction::Next);
}

void ExamScreen::previousQuestion()
{
    step(QuestionStep::Direction::Previous);
}

void ExamScreen::step(QuestionStep::Direction direction)
{
    if (m_reporting || !QuestionStep::step(*m_view, direction, [this](int target) { reportFailedMove(target); }))
        return;
    setCounter(place());
    m_panel->applyExhibitRule();
    Announcer::say(m_panel->numberLabel(), tr("Question %1").arg(place()));
}

void ExamScreen::endExam(AttemptEnding ending)
{
    if (m_reporting)
        return;
    m_clock->stop();
    // Moving to the first record stores the ticks of the question on show before scoring. An
    // answer that cannot be stored (the bank gone) is told once; the exam ends all the same.
    if (m_view->hasCurrent() && !m_view->moveFirst() && m_view->lastFailure() == RecordView::Failure::Write) {
        reportLost();
        m_view->discardPending();
    }
    if (m_view->hasCurrent())
        m_view->moveLast();
    // An attempt is scored once: ended again, it only stores its ticks and shows its sheet.
    if (!hasEnded()) {
        m_attempt->elapsedSeconds = m_clock->elapsedSeconds();
        attempts().end(*m_attempt, ending, m_view->recordCount());
    }
    screens().show(ScreenNames::ScoreSheet);
    screens().hide(name());
}

void ExamScreen::showAnswer()
{
    // The screens' shared number follows the question on show, as the answer view opens.
    if (m_view->hasCurrent())
        setCounter(place());
    screens().hide(name());
    screens().show(ExamScreenNames::of(m_exam.exam).answerView);
}

void ExamScreen::showExhibit()
{
    if (m_panel->takeExhibit())
        openExhibit(ScreenNames::QuestionExhibit, values().ExhibitPath);
}

void ExamScreen::togglePause()
{
    setClockRunning(!m_clock->isRunning());
    Announcer::say(m_pauseLabel, m_clock->isRunning() ? tr("The countdown runs again.") : tr("The countdown is paused."));
}

void ExamScreen::setClockRunning(bool running)
{
    if (running)
        m_clock->start();
    else
        m_clock->stop();
    m_pauseLabel->setText(running ? tr("Pause Timer") : tr("Restart Timer"));
    m_attempt->state = running ? ExamAttempt::State::Running : ExamAttempt::State::Paused;
}

std::optional<ScreenName> ExamScreen::shownInstead() const
{
    const ExamAttempt *newest = attempts().latest(m_exam.exam);
    return newest && newest->hasEnded() ? std::optional(ScreenNames::ScoreSheet) : std::nullopt;
}

void ExamScreen::closingWithTheRun()
{
    // The close box keeps the last ticks too. One that cannot be stored now cannot be told
    // either: nothing may hold up the end of the session.
    if (!hasEnded()) {
        const bool stored = m_view->writePending();
        Q_UNUSED(stored)
    }
}

bool ExamScreen::closeRequested()
{
    // A window closed by its close box keeps the candidate's last ticks too; one that cannot be
    // stored is told once, and the window closes all the same.
    if (!hasEnded() && !m_view->writePending()) {
        reportLost();
        m_view->discardPending();
    }
    return true;
}
