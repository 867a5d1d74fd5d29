/*
 * Scores the last ended attempt and shows it as a centred sheet with name, date, time, pass mark,
 * score and verdict. showing picks up a newly ended attempt. present then counts its missed
 * questions through Data1, builds the ExamScore, stamps the current date and time, fills the
 * labels and queues the history record so that the sheet comes first. The labels are filled only
 * while the window exists, and buildWindow reads the same stored texts, so the sheet is right
 * whether it is built before or after present runs. viewAnswers hands over to the exam's
 * missed-question review, and exitExam clears the marks of each ended exam before ending the run.
 */
#include "ScoreSheet.h"

#include "WindowPrinter.h"

#include "app/screenkit/AppVersion.h"
#include "app/screenkit/ExamAttempts.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"
#include "bank/RecordView.h"
#include "bank/Statements.h"

#include "history/AttemptRecorder.h"
#include "history/HistoryStore.h"
#include "history/HistoryWriter.h"

#include "scoring/ExamScore.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const QColor LabelGrey{192, 192, 192};
const QColor DarkRed{192, 0, 0};

// The sheet's block, drawn in twips and kept in the middle of the window.
constexpr int BlockWidth = 7200;
// 4455 twips holds the title, the five 480-twip rows from 720, and the two button rows at 3360 and
// 3960, each 495 high (3960 + 495 = 4455).
constexpr int BlockHeight = 4455;
constexpr int RowHeight = 375;

// Every sheet cell is a framed, grey, left-aligned label; the callers recentre those that need it.
QLabel *boxedLabel(QWidget *parent, const char *name, const QString &text, const QRect &place,
                   const QFont &font = Look::sansSerif())
{
    QLabel *label = Look::label(parent, name, text, place, font);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Look::setBackground(label, LabelGrey);
    return label;
}

} // namespace

ScoreSheet::ScoreSheet(ScreenContext &context)
    : Screen(ScreenNames::ScoreSheet, context)
{
}

void ScoreSheet::showing()
{
    // The same attempt is never presented twice, so coming back to the sheet neither rescores nor
    // re-records it.
    ExamAttempt *ended = attempts().lastEnded();
    if (ended && ended != m_attempt)
        present(*ended);
}

void ScoreSheet::present(ExamAttempt &attempt)
{
    m_attempt = &attempt;
    m_scoreText.clear();
    m_verdict.clear();
    QString error;
    const ExamEntry *exam = ExamCatalogue::find(attempt.exam);
    int missed = 0;
    // An attempt whose exam is not in the catalogue gets no score and is reported below.
    if (!exam) {
        error = tr("no exam was chosen");
    } else if (countMissed(*exam, &missed, &error)) {
        // The score is kept on the attempt itself, where recordInHistory looks for it.
        attempt.score = ExamScore::of(attempt.questions, missed, values().PassScore);
        m_scoreText = attempt.score->pointsText();
        m_verdict = attempt.score->verdict(attempt.exam);
    }
    // Name, date and time are set even when scoring failed, so the sheet still shows who sat the
    // exam and when.
    m_name = attempt.candidate;
    const QDateTime now = QDateTime::currentDateTime();
    m_date = QLocale::system().toString(now.date(), QLocale::ShortFormat);
    m_time = QLocale::system().toString(now.time(), QLocale::ShortFormat);
    fillLabels();

    // A count that failed must not read as a perfect score.
    if (m_scoreText.isEmpty()) {
        prompts().tell(nullptr, AppVersion::title(), tr("The exam could not be scored: %1").arg(error),
                       UserPrompts::Icon::Warning);
        return;
    }
    // The sheet first; the history's disk never holds it up.
    if (historyWriter())
        QTimer::singleShot(0, this, [this, &attempt] { recordInHistory(attempt); });
}

// Runs from the zero-time timer queued by present. An attempt without a score returns at once and
// is not recorded.
void ScoreSheet::recordInHistory(ExamAttempt &attempt)
{
    if (!attempt.score)
        return;
    // Copies the attempt into a FinishedAttempt; readQuestions then adds the questions from the
    // bank before the writer takes the record.
    FinishedAttempt finished;
    finished.candidate = attempt.candidate;
    finished.exam = attempt.exam;
    finished.startedAt = attempt.startedAt;
    finished.endedAt = attempt.endedAt;
    finished.minutesUsed = attempt.minutesUsed();
    finished.score = attempt.score->points;
    finished.passMark = attempt.score->passMark;
    finished.passed = attempt.score->passed;
    finished.ending = attempt.ending;
    // The bank is read here, on the screens' own connection; the file is written on the writer's thread.
    QString error;
    const std::shared_ptr<BankConnection> bank = BankConnection::shared(BankConnection::Access::ReadOnly, &error);
    if (bank && AttemptRecorder::readQuestions(*bank, finished, &error)) {
        historyWriter()->record(finished);
        return;
    }
    // A bank that cannot be opened, or questions that cannot be read, are told to the candidate;
    // the sheet itself is left as it is.
    prompts().tell(window(), AppVersion::title(), HistoryStore::recordingFailed(error), UserPrompts::Icon::Warning);
}

// Opens a fresh Data1 on the exam's missed questions and counts them. A nonzero first count is
// taken only as a sign that rows exist: the view is moved to its first and last record and counted
// again, and that second count is the one returned. A negative count or a failed move returns
// false with the view's last error.
bool ScoreSheet::countMissed(const ExamEntry &exam, int *missed, QString *error)
{
    // Each scoring gets its own view; the earlier one, if any, is deleted first.
    delete m_data1;
    m_data1 = new RecordView(this);
    m_data1->setObjectName(QStringLiteral("Data1"));
    if (!m_data1->openMissed(exam.exam, error))
        return false;
    const int rows = m_data1->recordCount();
    if (rows < 0) {
        *error = m_data1->lastError();
        return false;
    }
    *missed = 0;
    if (rows != 0) {
        if (!m_data1->moveFirst() || !m_data1->moveLast()) {
            *error = m_data1->lastError();
            return false;
        }
        *missed = m_data1->recordCount();
    }
    return true;
}

void ScoreSheet::fillLabels()
{
    // Before the window is built there are no labels to fill; buildWindow reads the stored texts
    // instead.
    if (!isLoaded())
        return;
    const QList<std::pair<QLabel *, QString>> figures = {
        {m_candidate, m_name}, {m_dateLabel, m_date}, {m_timeLabel, m_time}, {m_obtained, m_scoreText},
        {m_verdictLabel, m_verdict}};
    for (const auto &[label, text] : figures) {
        label->setText(text);
        // The description follows the text so that a screen reader reads the new figure.
        label->setAccessibleDescription(text);
    }
}

QWidget *ScoreSheet::buildWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(tr("Score Sheet"));
    Look::setBackground(window, Look::LightGrey);

    auto *block = new QWidget(window);
    block->setObjectName(QStringLiteral("block"));
    // The block keeps its twip size, and the grid layout centres it however large the window is.
    block->setFixedSize(Look::pixels(BlockWidth), Look::pixels(BlockHeight));
    auto *centre = new QGridLayout(window);
    centre->addWidget(block, 0, 0, Qt::AlignCenter);

    QFont titleFont = Look::sansSerif(13.5, true);
    titleFont.setUnderline(true);
    QLabel *title = boxedLabel(block, "lblScoreReport", tr("Examination Score Report"),
                               Look::twips(0, 0, BlockWidth, 495), titleFont);
    title->setAlignment(Qt::AlignCenter);

    // Row tops are 720, 1200, 1680, 2160 and 2640 twips for rows 0 to 4.
    const auto row = [](int index) { return 720 + index * 480; };
    boxedLabel(block, "lblname", tr("Name"), Look::twips(0, row(0), 1800, RowHeight));
    QLabel *candidate = m_candidate = boxedLabel(block, "lblCandName", m_name, Look::twips(1920, row(0), 5280, RowHeight));
    boxedLabel(block, "lblDate", tr("Date"), Look::twips(0, row(1), 1800, RowHeight));
    QLabel *date = m_dateLabel = boxedLabel(block, "lblExamDate", m_date, Look::twips(1920, row(1), 2580, RowHeight));
    QLabel *time = m_timeLabel = boxedLabel(block, "lblExamTime", m_time, Look::twips(4620, row(1), 2580, RowHeight));
    boxedLabel(block, "lblExamination", tr("Examination:"), Look::twips(0, row(2), 1800, RowHeight));
    QLabel *examTitle = boxedLabel(block, "lblExamTitle", tr("Tamsorel ORVEX Practice Exam"),
                                   Look::twips(1920, row(2), 5280, RowHeight));
    boxedLabel(block, "lblPassingScore", tr("Pass Score:"), Look::twips(0, row(3), 1800, RowHeight));
    // The pass mark is taken from an empty score with the configured pass score, so it shows
    // before any attempt is scored.
    QLabel *pass = boxedLabel(block, "lblPassScore", ExamScore::of(0, 0, values().PassScore).passMarkText(),
                              Look::twips(1920, row(3), 1620, RowHeight), Look::sansSerif(12));
    boxedLabel(block, "lblYourScore", tr("Your Score:"), Look::twips(3660, row(3), 1800, RowHeight));
    QLabel *obtained = m_obtained = boxedLabel(block, "lblScoreObtained", m_scoreText, Look::twips(5580, row(3), 1620, RowHeight),
                                  Look::sansSerif(12));
    QLabel *verdictLabel = m_verdictLabel = boxedLabel(block, "Label1", m_verdict, Look::twips(0, row(4), BlockWidth, RowHeight));
    verdictLabel->setAlignment(Qt::AlignCenter);
    for (QLabel *red : {pass, obtained, verdictLabel})
        Look::setTextColour(red, DarkRed);
    // A screen reader reads each figure under its caption.
    const QList<std::pair<QLabel *, QString>> figures = {
        {candidate, tr("Name")}, {date, tr("Date")}, {time, tr("Time")}, {examTitle, tr("Examination")},
        {pass, tr("Pass Score")}, {obtained, tr("Your Score")}, {verdictLabel, tr("Result")}};
    // Each figure gets its caption as its accessible name and its current text as its description;
    // fillLabels keeps the description up to date later.
    for (const auto &[figure, caption] : figures) {
        figure->setAccessibleName(caption);
        figure->setAccessibleDescription(figure->text());
    }

    auto *print = Look::button(block, "cmdPrint", tr("&Print"), Look::twips(0, 3360, 3540, 495));
    auto *answers = Look::button(block, "CmdAnswers", tr("&View Answers"), Look::twips(3660, 3360, 3540, 495));
    auto *exit = Look::button(block, "CmdExit", tr("&Exit "), Look::twips(0, 3960, BlockWidth, 495));
    connect(print, &QPushButton::clicked, this, &ScoreSheet::printSheet);
    connect(answers, &QPushButton::clicked, this, &ScoreSheet::viewAnswers);
    connect(exit, &QPushButton::clicked, this, &ScoreSheet::exitExam);
    Look::setTabChain({print, answers, exit});

    window->resize(Look::pixels(12400), Look::pixels(8600));
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

void ScoreSheet::printSheet()
{
    WindowPrinter::printOrReport(window(), prompts());
}

void ScoreSheet::unloading()
{
    // All five label pointers are cleared so that none is kept after the window goes.
    m_candidate = m_dateLabel = m_timeLabel = m_obtained = m_verdictLabel = nullptr;
}

void ScoreSheet::viewAnswers()
{
    // Does nothing until an attempt has been presented.
    if (!m_attempt)
        return;
    const ScreenName review = ExamScreenNames::of(m_attempt->exam).missedReview;
    // A review opened for an earlier attempt of the exam shows that attempt's misses: load anew.
    const auto reviewed = m_reviewedAttempt.constFind(m_attempt->exam);
    // The review is unloaded only when it was last opened for another attempt of the same exam.
    // Example: exam 2 was reviewed for serial 4 and serial 5 then ends, so the review is unloaded
    // and shown fresh; asking again for serial 5 keeps its place.
    if (reviewed != m_reviewedAttempt.constEnd() && *reviewed != m_attempt->serial)
        screens().unload(review);
    m_reviewedAttempt.insert(m_attempt->exam, m_attempt->serial);
    screens().hide(name());
    screens().show(review);
}

void ScoreSheet::exitExam()
{
    if (m_data1)
        m_data1->close();
    // Every exam whose results the candidate has seen is cleared; a running one keeps its ticks.
    QList<int> exams = attempts().endedExams();
    // Sorting clears the exams, and reports any failure, in ascending exam order.
    std::sort(exams.begin(), exams.end());
    for (const int exam : std::as_const(exams)) {
        QString error;
        // Each exam gets its own read-write connection, so a failure on one does not stop the
        // others.
        std::unique_ptr<BankConnection> bank = BankConnection::open(BankConnection::Access::ReadWrite, &error);
        if (bank && bank->execute(Statements::ResetMarksStatement(exam), &error))
            continue;
        // Trailing full stops are chopped because the message puts its own after the error.
        while (error.endsWith(u'.'))
            error.chop(1);
        prompts().tell(window(), AppVersion::title(),
                       tr("The answers of this exam could not be cleared: %1. They will be shown again the "
                          "next time exam %2 is taken.")
                           .arg(error)
                           .arg(exam),
                       UserPrompts::Icon::Warning);
    }
    // The run ends even when some marks could not be cleared.
    screens().end();
}
