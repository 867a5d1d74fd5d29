/*
 * Builds and runs the history window: a candidate chooser, a chart and table of scores, the chosen
 * attempt's share right per topic and its missed questions, and the questions missed most often,
 * with buttons to save CSV, print, clear and return. buildWindow makes the widgets; load opens the
 * source, reload reads the candidates, showCandidate fills the attempt table and the summary, and
 * showAttempt fills what depends on the chosen row. Font changes of the page and resizes of the
 * viewport reach fitToFont and arrange through eventFilter, which also starts the deferred
 * most-missed count after a paint. unloading forgets the source and every widget pointer, and
 * reload and chooseCandidate return at once while m_candidateBox is null.
 */
#include "HistoryScreen.h"

#include "AttemptCsv.h"
#include "FigureTable.h"
#include "HistoryFigures.h"
#include "ScoreChart.h"
#include "TopicChart.h"

#include "app/access/Announcer.h"
#include "app/screenkit/AppVersion.h"
#include "app/access/ArrangementScale.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include "results/WindowPrinter.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {


// The locale's short date and time, without seconds.
QString timeFormat()
{
    const QLocale locale;
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // Removes a seconds field together with the colon or dot before it, so a format such as
    // h:mm:ss AP becomes h:mm AP.
    time.remove(QRegularExpression(QStringLiteral("[:.]ss")));
    return locale.dateFormat(QLocale::ShortFormat) + u' ' + time;
}

// The default format is worked out anew on each call that leaves it out.
QString shownTime(const QDateTime &moment, const QString &format = timeFormat())
{
    return QLocale().toString(moment.toLocalTime(), format);
}

// The first paragraph of a reason: enough beside a table, the rest is advice for a dialog.
QString firstParagraph(const QString &text)
{
    // For "Cannot open the file.\n\nCheck the folder." this gives "Cannot open the file.".
    return text.section(QStringLiteral("\n\n"), 0, 0).simplified();
}

// A file name made of the candidate's name: letters, digits and a few marks; nothing that
// names a folder.
QString fileNamePart(const QString &candidate)
{
    QString part;
    // Spaces and dots become hyphens and every other mark is dropped, so "a.b c/d" gives "a-b-cd";
    // a slash never survives.
    for (const QChar c : candidate.simplified()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            part += c;
        else if (c.isSpace() || c == u'.')
            part += u'-';
    }
    // A name with nothing kept, such as one made only of marks, gives "candidate".
    return part.isEmpty() ? QStringLiteral("candidate") : part;
}

QFont boldFont()
{
    // Only the weight is set, so the size follows the window's (and the zoom).
    QFont font;
    font.setBold(true);
    return font;
}

} // namespace

HistoryScreen::HistoryScreen(SourceOpener opener, ScreenContext &context)
    : Screen(ScreenNames::History, context), m_opener(std::move(opener))
{
}

HistoryScreen::~HistoryScreen() = default;

QString HistoryScreen::shownName(const QString &candidate)
{
    // Only a name that is blank after trimming is replaced; any other name is shown as given,
    // spaces and all.
    return candidate.trimmed().isEmpty() ? tr("(no name)") : candidate;
}

QLabel *HistoryScreen::heading(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(boldFont());
    // The buddy lets the label's & shortcut move the focus to that widget.
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QWidget *HistoryScreen::buildWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(tr("History"));
    // The children inherit this font, so the zoom changes it here and every control follows.
    window->setFont(Look::sansSerif(9));

    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("page"));
    auto *pageLayout = new QVBoxLayout(m_page);

    auto *top = new QHBoxLayout;
    m_candidateBox = new QComboBox(m_page);
    m_candidateBox->setObjectName(QStringLiteral("candidateBox"));
    m_candidateBox->setAccessibleName(tr("Candidate"));
    // As wide as a long name in the window's text: it grows with the zoom, not with the names.
    m_candidateBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_candidateBox->setMinimumContentsLength(24);
    m_candidateLabel = heading(tr("&Candidate:"), m_candidateBox, m_page);
    m_candidateLabel->setObjectName(QStringLiteral("candidateLabel"));
    // Clearing the box signals index -1, which is ignored. The item's data is the stored name,
    // while its shown text may be "(no name)".
    connect(m_candidateBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            chooseCandidate(m_candidateBox->itemData(index).toString());
    });
    m_summary = new QLabel(m_page);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    top->addWidget(m_candidateLabel);
    top->addWidget(m_candidateBox);
    top->addSpacing(16);
    top->addWidget(m_summary, 1);
    pageLayout->addLayout(top);

    m_content = new QStackedWidget(m_page);
    m_content->setObjectName(QStringLiteral("content"));
    // The order sets the indexes showPage relies on: 0 is the history page, 1 the empty page.
    m_content->addWidget(buildHistoryPage());
    m_content->addWidget(buildEmptyPage());
    pageLayout->addWidget(m_content, 1);

    auto *scroll = new QScrollArea(window);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setWidget(m_page);
    // A resizable widget takes the viewport's width, which is the width arrange measures.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);

    // A column at the right, as on the other screens: it keeps its room at any zoom.
    auto *bar = new QWidget(window);
    bar->setObjectName(QStringLiteral("buttonColumn"));
    auto *buttons = new QVBoxLayout(bar);
    // With autoDefault off, no button becomes the default one that Enter presses.
    const auto addButton = [&](const char *name, const QString &caption, void (HistoryScreen::*action)()) {
        auto *b = new QPushButton(caption, bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    m_saveAttempts = addButton("cmdSaveAttempts", tr("Save &attempts as CSV..."), &HistoryScreen::saveAttempts);
    m_saveQuestions = addButton("cmdSaveQuestions", tr("Save &questions as CSV..."), &HistoryScreen::saveQuestions);
    m_print = addButton("cmdPrint", tr("&Print"), &HistoryScreen::printPage);
    m_clear = addButton("cmdClear", tr("C&lear history..."), &HistoryScreen::clearHistory);
    // The stretch keeps Return at the foot of the column, apart from the other buttons.
    buttons->addStretch(1);
    QPushButton *back = addButton("cmdReturn", tr("&Return"), &HistoryScreen::returnToMain);

    // What was saved or cleared last, below the page, where a long file name has the width.
    m_status = new QLabel(window);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setContentsMargins(8, 0, 8, 4);

    // Only column 0 and row 0 stretch, so the button column and the status line keep their own
    // sizes while the scroll area takes the rest.
    auto *layout = new QGridLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 0, 0);
    layout->addWidget(bar, 0, 1);
    layout->addWidget(m_status, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(0, 1);
    // Laid out by their layouts, which follow the window's font: the zoom's fixed places are not theirs.
    for (QWidget *part : {static_cast<QWidget *>(scroll), bar, static_cast<QWidget *>(m_status)})
        ArrangementScale::keepOut(part);
    // The page's font changes and paints, and the viewport's resizes, reach eventFilter from here.
    m_page->installEventFilter(this);
    scroll->viewport()->installEventFilter(this);
    // These run after every widget they touch exists: fitToFont needs the tables and the empty
    // title, and arrange needs the five blocks and the empty text.
    fitToFont();
    arrange();

    // Escape leaves the screen as Return does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(escape, &QShortcut::activated, this, &HistoryScreen::returnToMain);

    Look::setTabChain({m_candidateBox, m_attemptTable, m_topicTable, m_missedTable, m_oftenTable, m_saveAttempts,
                       m_saveQuestions, m_print, m_clear, back});

    // The size set first is the one the window takes when it is no longer maximized.
    window->resize(Look::pixels(12400), Look::pixels(8600));
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

// Reparents the title and parts into one widget, with stretch for the parts only. The block is
// appended to m_blocks, whose order arrange reads as scores, attempts, breakdown, missed and
// often.
QWidget *HistoryScreen::block(const char *name, QLabel *title, const QList<QWidget *> &parts, QWidget *parent)
{
    auto *b = new QWidget(parent);
    b->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(b);
    layout->setContentsMargins(0, 0, 0, 0);
    title->setParent(b);
    layout->addWidget(title);
    for (QWidget *part : parts) {
        part->setParent(b);
        layout->addWidget(part, 1);
    }
    m_blocks.append(b);
    return b;
}

QWidget *HistoryScreen::buildHistoryPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("historyPage"));
    m_grid = new QGridLayout(page);
    m_grid->setContentsMargins(0, 4, 0, 0);
    m_grid->setHorizontalSpacing(16);

    m_scoreChart = new ScoreChart(page);
    m_attemptTable = new FigureTable(QStringLiteral("attemptTable"), tr("Attempts"),
                                     {tr("Date"), tr("Exam"), tr("Score"), tr("Pass mark"), tr("Minutes"), tr("Verdict")}, page);
    m_attemptTable->setAccessibleDescription(tr("Every attempt with its score: the figures of the chart of scores. "
                                                "The attempt chosen here is broken down below."));
    // The sample date has a two-digit day and month and a late hour, so each field takes two
    // digits even where the locale pads none.
    m_attemptTable->setColumnSamples({shownTime(QDateTime(QDate(2000, 12, 28), QTime(23, 59))), QStringLiteral("3"),
                                      QStringLiteral("1000"), QStringLiteral("1000"), QStringLiteral("90"), tr("Not passed")});
    m_attemptTable->setMinimumRows(8);
    // Sorting is on, and begins with the newest attempt first; the rows stay in m_attempts order
    // and only their view is sorted.
    m_attemptTable->setSortingEnabled(true);
    m_attemptTable->sortByColumn(0, Qt::DescendingOrder);
    connect(m_attemptTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &HistoryScreen::attemptRowChanged);

    // The heading starts empty; showAttempt gives it its text.
    m_breakdownHeading = heading(QString(), nullptr, page);
    m_breakdownHeading->setObjectName(QStringLiteral("breakdownHeading"));
    m_breakdownHeading->setWordWrap(true);
    // Page 0 holds the chart and the table, page 1 the note that the bank names no topics.
    m_topicArea = new QStackedWidget(page);
    m_topicArea->setObjectName(QStringLiteral("topicArea"));
    auto *topics = new QWidget;
    auto *topicsLayout = new QVBoxLayout(topics);
    topicsLayout->setContentsMargins(0, 0, 0, 0);
    m_topicChart = new TopicChart(topics);
    m_topicTable = new FigureTable(QStringLiteral("topicTable"), tr("Share right per topic"),
                                   {tr("Topic"), tr("Right"), tr("Share")}, topics);
    m_topicTable->setAccessibleDescription(tr("The figures of the bar chart, the weakest topic first."));
    // The last column, Share, takes no sample: setColumnSamples covers every column but the last.
    m_topicTable->setColumnSamples({QStringLiteral("Networking and security basics"), tr("%1 of %2").arg(58).arg(58)});
    topicsLayout->addWidget(m_topicChart, 3);
    topicsLayout->addWidget(m_topicTable, 2);
    m_topicArea->addWidget(topics);
    m_noTopics = new QLabel(tr("This question bank names no topics, so there is no breakdown by topic."));
    m_noTopics->setObjectName(QStringLiteral("noTopics"));
    m_noTopics->setTextFormat(Qt::PlainText);
    m_noTopics->setWordWrap(true);
    m_noTopics->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_topicArea->addWidget(m_noTopics);

    m_missedTable = new FigureTable(QStringLiteral("missedTable"), tr("Missed in this attempt"),
                                    {tr("No."), tr("Question")}, page);
    m_missedTable->setAccessibleDescription(tr("The questions of the chosen attempt that were not answered right."));
    m_missedTable->setColumnSamples({QStringLiteral("58")});
    m_missedTable->setMinimumRows(5);
    m_oftenTable = new FigureTable(QStringLiteral("oftenTable"), tr("Missed most often"),
                                   {tr("Exam"), tr("No."), tr("Missed"), tr("Question")}, page);
    m_oftenTable->setAccessibleDescription(tr("Across every attempt shown, the questions missed most often."));
    m_oftenTable->setColumnSamples({QStringLiteral("3"), QStringLiteral("58"), tr("%1 of %2").arg(888).arg(888)});
    m_oftenTable->setMinimumRows(6);

    // These five calls must stay in this order for arrange, which reads m_blocks by index.
    block("scoresBlock", heading(tr("Scores over time"), nullptr, page), {m_scoreChart}, page);
    block("attemptsBlock", heading(tr("Attempts"), m_attemptTable, page), {m_attemptTable}, page);
    block("breakdownBlock", m_breakdownHeading, {m_topicArea}, page);
    block("missedBlock", heading(tr("Missed in this attempt"), m_missedTable, page), {m_missedTable}, page);
    block("oftenBlock", heading(tr("Missed most often, across all attempts"), m_oftenTable, page), {m_oftenTable}, page);

    m_textsNote = new QLabel(page);
    m_textsNote->setObjectName(QStringLiteral("textsNote"));
    m_textsNote->setTextFormat(Qt::PlainText);
    m_textsNote->setWordWrap(true);
    // The note stays hidden until noteUnreadTexts has a reason to show.
    m_textsNote->hide();
    return page;
}

void HistoryScreen::arrange()
{
    // Nothing is arranged before the window is built or after unloading.
    if (!m_scroll || m_blocks.size() != 5)
        return;
    // Two columns where a line of about 105 characters fits, one below another elsewhere (a
    // small screen, a large zoom); a margin either side of the mark keeps a scroll bar that
    // comes and goes from switching them back and forth.
    const int character = QFontMetrics(m_page->font()).averageCharWidth();
    const int needed = 105 * character;
    const int width = m_scroll->viewport()->width();
    // The empty page's text: lines of 80 characters at most, never wider than the page.
    m_emptyText->setFixedWidth(std::clamp(width - 4 * character, 20 * character, 80 * character));
    // The fixed width may just have changed, so the fixed height is worked out again for it.
    fitEmptyText();
    const bool wide = m_wide ? width >= needed - 24 : width >= needed + 24;
    // m_arranged forces the first call to lay the blocks out even though m_wide starts as one of
    // the two answers.
    if (wide == m_wide && m_arranged)
        return;
    m_wide = wide;
    m_arranged = true;
    // Every block is taken out and the stretches of rows and columns 0 to 7 are reset, so no place
    // or stretch from the other arrangement lingers.
    for (QWidget *b : std::as_const(m_blocks))
        m_grid->removeWidget(b);
    m_grid->removeWidget(m_textsNote);
    for (int i = 0; i < 8; ++i) {
        m_grid->setRowStretch(i, 0);
        m_grid->setColumnStretch(i, 0);
    }
    QWidget *scores = m_blocks[0], *attempts = m_blocks[1], *breakdown = m_blocks[2], *missed = m_blocks[3],
            *often = m_blocks[4];
    // Two columns: scores beside attempts, the breakdown down the left over two rows beside missed
    // and often, and the note across both.
    if (wide) {
        m_grid->addWidget(scores, 0, 0);
        m_grid->addWidget(attempts, 0, 1);
        m_grid->addWidget(breakdown, 1, 0, 2, 1);
        m_grid->addWidget(missed, 1, 1);
        m_grid->addWidget(often, 2, 1);
        m_grid->addWidget(m_textsNote, 3, 0, 1, 2);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
        for (int row : {0, 1, 2})
            m_grid->setRowStretch(row, 1);
    } else {
        // One column, with the note after the last block.
        int row = 0;
        for (QWidget *b : {scores, attempts, breakdown, missed, often})
            m_grid->addWidget(b, row++, 0);
        m_grid->addWidget(m_textsNote, row, 0);
        m_grid->setColumnStretch(0, 1);
    }
}

QWidget *HistoryScreen::buildEmptyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("emptyPage"));
    auto *layout = new QVBoxLayout(page);
    m_emptyTitle = new QLabel(page);
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setTextFormat(Qt::PlainText);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyText = new QLabel(page);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The stretches of 1 above and 2 below put the text a little above the middle.
    layout->addStretch(1);
    layout->addWidget(m_emptyTitle);
    layout->addSpacing(12);
    layout->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return page;
}

bool HistoryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::FontChange) {
        fitToFont();
        arrange();
    } else if (watched == m_page && event->type() == QEvent::Paint && m_oftenPending) {
        m_oftenPending = false;
        QMetaObject::invokeMethod(this, &HistoryScreen::showOftenMissed, Qt::QueuedConnection);
    } else if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        arrange();
    }
    // Every event goes on to the base class; none is filtered out.
    return Screen::eventFilter(watched, event);
}

void HistoryScreen::fitToFont()
{
    const QFont text = m_page->font();
    QFont large = boldFont();
    large.setPointSizeF(text.pointSizeF() * 1.5);
    m_emptyTitle->setFont(large);
    // The tables never grow narrower than their columns.
    m_attemptTable->setMinimumWidth(m_attemptTable->columnsWidth());
    m_topicTable->setMinimumWidth(m_topicTable->columnsWidth());
}

void HistoryScreen::showPage(int index)
{
    // The page not on show asks for no room: the empty page does not scroll for the history's sake.
    for (int i = 0; i < m_content->count(); ++i) {
        // The Ignored policy makes the stack's size follow only the page on show.
        const QSizePolicy::Policy policy = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_content->widget(i)->setSizePolicy(policy, policy);
    }
    m_content->setCurrentIndex(index);
}

void HistoryScreen::fitEmptyText()
{
    // A wrapped label in a centred place is not asked for its height at its width: it is told.
    const int height = m_emptyText->heightForWidth(m_emptyText->width());
    m_emptyText->setFixedHeight(std::max(height, 0));
}

void HistoryScreen::load()
{
    // The opener runs on each load, and its source replaces any earlier one.
    m_source = m_opener();
    reload();
}

void HistoryScreen::activate()
{
    // Another screen (or another program) may have recorded an attempt since.
    if (m_source && m_source->revision() != m_revision)
        reload();
}

void HistoryScreen::unloading()
{
    // m_chosen and m_chosenAttempt are kept, so the next load comes back to the same candidate
    // and, unless the newest was on show, the same attempt. m_arranged is reset so the next window
    // is laid out afresh.
    m_source.reset();
    m_attempts.clear();
    m_oftenPending = false;
    m_texts = BankTexts();
    m_page = nullptr;
    m_scroll = nullptr;
    m_grid = nullptr;
    m_blocks.clear();
    m_arranged = false;
    m_candidateLabel = nullptr;
    m_candidateBox = nullptr;
    m_summary = nullptr;
    m_content = nullptr;
    m_emptyTitle = nullptr;
    m_emptyText = nullptr;
    m_scoreChart = nullptr;
    m_attemptTable = nullptr;
    m_breakdownHeading = nullptr;
    m_topicArea = nullptr;
    m_topicChart = nullptr;
    m_topicTable = nullptr;
    m_noTopics = nullptr;
    m_missedTable = nullptr;
    m_oftenTable = nullptr;
    m_textsNote = nullptr;
    m_status = nullptr;
    m_saveAttempts = nullptr;
    m_saveQuestions = nullptr;
    m_print = nullptr;
    m_clear = nullptr;
}

void HistoryScreen::reload()
{
    // There is nothing to read, or no window to fill.
    if (!m_source || !m_candidateBox)
        return;
    // Taken once read: reading may make the engine's side files, which is no change of the history.
    const auto readDone = qScopeGuard([this] { m_revision = m_source ? m_source->revision() : QString(); });
    // Someone who was looking at the most recent attempt is shown the one that is most recent now.
    if (m_chosenIsLatest)
        m_chosenAttempt = QUuid();
    m_attempts.clear();
    QString error;
    const QStringList candidates = m_source->candidates(&error);
    if (!error.isEmpty()) {
        showNothing(tr("Your history could not be read"), error);
        return;
    }
    if (candidates.isEmpty()) {
        showNothing(tr("No exams in your history yet"),
                    tr("Each exam you finish is kept here: your scores over time, the time each one took, how "
                       "you did in each topic and the questions you missed. Take an exam from the Exam menu; "
                       "once its score sheet appears, it is here too."));
        return;
    }
    // When the chosen candidate is gone, for example after clearing or on a first load, the first
    // candidate is taken.
    if (!candidates.contains(m_chosen)) {
        m_chosen = candidates.constFirst();
        m_chosenAttempt = QUuid();
    }
    {
        // The blocker keeps the clearing and refilling from reaching chooseCandidate at each step;
        // showCandidate runs once below.
        const QSignalBlocker quiet(m_candidateBox);
        m_candidateBox->clear();
        for (const QString &name : candidates)
            m_candidateBox->addItem(shownName(name), name);
        m_candidateBox->setCurrentIndex(int(candidates.indexOf(m_chosen)));
    }
    m_candidateBox->setEnabled(true);
    // These undo what showNothing hid.
    m_candidateLabel->show();
    m_candidateBox->show();
    showPage(0);
    showCandidate();
}

void HistoryScreen::chooseCandidate(const QString &name)
{
    if (!m_candidateBox)
        return;
    // The search is by the stored name, not the shown one.
    const int index = m_candidateBox->findData(name);
    if (index < 0)
        return;
    // The signal calls this method again, this time with the index already current.
    if (m_candidateBox->currentIndex() != index) {
        m_candidateBox->setCurrentIndex(index); // shows the candidate through its signal
        return;
    }
    // Choosing the candidate already on show does nothing.
    if (name != m_chosen) {
        m_chosen = name;
        m_chosenAttempt = QUuid();
        showCandidate();
    }
}

void HistoryScreen::showNothing(const QString &title, const QString &text)
{
    // With the name cleared, the next reload takes the first candidate.
    m_chosen.clear();
    m_chosenAttempt = QUuid();
    {
        const QSignalBlocker quiet(m_candidateBox);
        m_candidateBox->clear();
    }
    m_candidateBox->setEnabled(false);
    m_summary->clear();
    // Nobody to choose: the page says why, without an empty box above it.
    for (QWidget *w : {static_cast<QWidget *>(m_candidateLabel), static_cast<QWidget *>(m_candidateBox)})
        w->hide();
    // The chart and the attempt table are emptied, and the rest of the history page is hidden
    // behind the empty page.
    m_scoreChart->setAttempts({});
    m_attemptTable->clearRows();
    m_emptyTitle->setText(title);
    m_emptyText->setText(text);
    fitEmptyText();
    showPage(1);
    m_page->setWindowTitle(tr("History"));
    setActionsEnabled(false);
}

void HistoryScreen::setActionsEnabled(bool enabled)
{
    for (QPushButton *b : {m_saveAttempts, m_saveQuestions, m_print, m_clear})
        b->setEnabled(enabled);
}

void HistoryScreen::showCandidate()
{
    QString error;
    // The attempts may come without their questions; showAttempt reads those when an attempt is
    // first shown.
    m_attempts = m_source->attempts(m_chosen, &error);
    if (!error.isEmpty()) {
        showNothing(tr("Your history could not be read"), error);
        return;
    }
    m_unreadTexts.clear();
    m_textsNote->hide();
    m_page->setWindowTitle(tr("History of %1").arg(shownName(m_chosen)));
    // With no attempts, saving, printing and clearing are all off.
    setActionsEnabled(!m_attempts.isEmpty());

    const auto passed = std::count_if(m_attempts.begin(), m_attempts.end(), [](const FinishedAttempt &a) { return a.passed; });
    const auto best = std::max_element(m_attempts.begin(), m_attempts.end(),
                                       [](const FinishedAttempt &a, const FinishedAttempt &b) { return a.score < b.score; });
    const auto last = std::max_element(m_attempts.begin(), m_attempts.end(),
                                       [](const FinishedAttempt &a, const FinishedAttempt &b) { return a.endedAt < b.endedAt; });
    QString summary;
    // best and last point past the end of an empty list, so they are read only here. Scores of 60,
    // 80 and 70, the last of them 70 and two passed, give "3 attempts, 2 passed; best score 80,
    // last score 70."
    if (!m_attempts.isEmpty()) {
        const QString count = m_attempts.size() == 1 ? tr("1 attempt") : tr("%1 attempts").arg(m_attempts.size());
        summary = tr("%1, %2 passed; best score %3, last score %4.").arg(count).arg(passed).arg(best->score).arg(last->score);
    }
    m_summary->setText(summary);

    m_scoreChart->setAttempts(m_attempts);

    // Read from the attempts as the table asks, and sorted as the candidate last sorted them
    // (newest first to begin with).
    const QString format = timeFormat();
    const QLocale locale;
    // Row numbers here are places in m_attempts, not sorted places. The lambda reads m_attempts at
    // each call and gives null outside its range.
    const auto attempt = [this](int row) -> const FinishedAttempt * {
        return row >= 0 && row < m_attempts.size() ? &m_attempts.at(row) : nullptr;
    };
    FigureModel::Source source;
    source.rows = int(m_attempts.size());
    source.text = [attempt, format, locale](int row, int column) -> QString {
        const FinishedAttempt *a = attempt(row);
        if (!a)
            return {};
        switch (column) {
        case 0:
            return locale.toString(a->endedAt.toLocalTime(), format);
        case 1:
            return QString::number(a->exam);
        case 2:
            return QString::number(a->score);
        case 3:
            return QString::number(a->passMark);
        case 4:
            return QString::number(a->minutesUsed);
        default: {
            const QString verdict = a->passed ? tr("Passed") : tr("Not passed");
            // A pass by time-out reads "Passed (time ran out)".
            return a->ending == AttemptEnding::TimeOut ? tr("%1 (time ran out)").arg(verdict) : verdict;
        }
        }
    };
    // The sort keys are raw values rather than the shown text. The verdict sorts by passed alone,
    // so a time-out sorts with its verdict.
    source.sortKey = [attempt](int row, int column) -> QVariant {
        const FinishedAttempt *a = attempt(row);
        if (!a)
            return {};
        switch (column) {
        case 0:
            return a->endedAt;
        case 1:
            return a->exam;
        case 2:
            return a->score;
        case 3:
            return a->passMark;
        case 4:
            return a->minutesUsed;
        default:
            return a->passed;
        }
    };
    // Each row's value is the attempt's ID, read back through RowValueRole.
    source.value = [attempt](int row) -> QVariant {
        const FinishedAttempt *a = attempt(row);
        return a ? QVariant(a->id) : QVariant();
    };
    m_attemptTable->setSource(std::move(source));

    // The attempt chosen before, or the most recent one.
    const QUuid wanted = m_chosenAttempt.isNull() && last != m_attempts.end() ? last->id : m_chosenAttempt;
    int row = 0;
    for (int r = 0; r < m_attemptTable->model()->rowCount(); ++r) {
        if (m_attemptTable->model()->index(r, 0).data(FigureModel::RowValueRole).toUuid() == wanted)
            row = r;
    }
    // Reset so the chosen row counts as new. If setCurrentIndex signals, showAttempt runs through
    // it, and the direct call then finds the same ID and does nothing.
    m_chosenAttempt = QUuid();
    if (m_attemptTable->model()->rowCount() > 0) {
        // Shows the attempt through the table's signal, or below where the row was current already.
        m_attemptTable->setCurrentIndex(m_attemptTable->model()->index(row, 0));
        m_attemptTable->scrollTo(m_attemptTable->currentIndex());
        attemptRowChanged();
    } else {
        // An empty table gets a null ID, which clears the breakdown and the missed questions.
        showAttempt(QUuid());
    }
    // Counted once the first frame is on the screen: over a long history the count takes longer
    // than everything else the window shows.
    m_oftenTable->setRows({{{QString(), QString(), QString(), tr("Counting...")}, {}}});
    m_oftenPending = true;
    // The update brings a paint, on which eventFilter queues showOftenMissed.
    m_page->update();
}

void HistoryScreen::attemptRowChanged()
{
    const QModelIndex current = m_attemptTable->currentIndex();
    // The current index may be in any column, so the ID is read from column 0 of its row. No
    // current row gives a null ID and nothing changes.
    const QUuid id = m_attemptTable->model()->index(current.row(), 0).data(FigureModel::RowValueRole).toUuid();
    if (!id.isNull() && id != m_chosenAttempt)
        showAttempt(id);
}

const QHash<int, QString> &HistoryScreen::questionTexts(const QString &bank, int exam)
{
    QString error;
    // The texts come back even with an error, so rows still appear, with their numbers only.
    const QHash<int, QString> &texts = m_texts.questions(bank, exam, &error);
    if (!error.isEmpty())
        noteUnreadTexts(error);
    return texts;
}

void HistoryScreen::noteUnreadTexts(const QString &reason)
{
    const QString line = firstParagraph(reason);
    // Each reason is noted once. Two different reasons show together in the one note, joined by a
    // space.
    if (m_unreadTexts.contains(line))
        return;
    m_unreadTexts.append(line);
    m_textsNote->setText(tr("The question texts could not be read from the bank, so only their numbers are shown: %1")
                             .arg(m_unreadTexts.join(u' ')));
    m_textsNote->show();
}

void HistoryScreen::showAttempt(const QUuid &id)
{
    m_chosenAttempt = id;
    const auto latest = std::max_element(m_attempts.cbegin(), m_attempts.cend(),
                                         [](const FinishedAttempt &a, const FinishedAttempt &b) { return a.endedAt < b.endedAt; });
    // reload reads this flag to follow the newest attempt when it changes.
    m_chosenIsLatest = id.isNull() || (latest != m_attempts.cend() && latest->id == id);
    FinishedAttempt *attempt = nullptr;
    // The pointer into m_attempts stays valid because the list is not resized while this method
    // runs.
    for (FinishedAttempt &a : m_attempts) {
        if (a.id == id)
            attempt = &a;
    }
    if (!attempt) {
        m_topicTable->clearRows();
        m_missedTable->clearRows();
        m_breakdownHeading->setText(tr("Share right per topic"));
        m_topicChart->setShares({});
        m_topicArea->setCurrentIndex(0);
        return;
    }
    // Questions are read the first time an attempt is shown and kept in m_attempts. After an error
    // the user is warned and the attempt's parts stay empty.
    if (attempt->questions.isEmpty()) {
        QString error;
        attempt->questions = m_source->attemptQuestions(attempt->id, &error);
        if (!error.isEmpty()) {
            prompts().tell(window(), AppVersion::title(),
                           tr("The questions of this attempt could not be read: %1").arg(error), UserPrompts::Icon::Warning);
        }
    }
    m_breakdownHeading->setText(tr("Share right per topic: exam %1 of %2, score %3")
                                    .arg(attempt->exam)
                                    .arg(shownTime(attempt->endedAt))
                                    .arg(attempt->score));

    QString titlesError;
    const QHash<QString, QString> &titles = m_texts.topicTitles(attempt->bank, attempt->exam, &titlesError);
    const QList<TopicShare> shares = HistoryFigures::topicBreakdown(attempt->questions, titles);
    m_topicChart->setShares(shares);
    QList<FigureModel::Row> topicRows;
    for (const TopicShare &share : shares)
        topicRows.append({{share.title, tr("%1 of %2").arg(share.right).arg(share.asked), QStringLiteral("%1 %").arg(share.percent())}, {}});
    m_topicTable->setRows(std::move(topicRows));
    // The no-topics note shows only when the attempt has questions and none names a topic. With no
    // questions, the empty chart stays.
    m_topicArea->setCurrentIndex(shares.isEmpty() && !attempt->questions.isEmpty() ? 1 : 0);

    // The bank's texts are read only where something was missed, so a perfect attempt never opens
    // it.
    bool anyMissed = false;
    for (qsizetype place = 0; place < attempt->questions.size(); ++place)
        anyMissed = anyMissed || !attempt->questions.at(place).right;
    const QHash<int, QString> empty;
    const QHash<int, QString> &texts = anyMissed ? questionTexts(attempt->bank, attempt->exam) : empty;
    QList<FigureModel::Row> missedRows;
    for (qsizetype place = 0; place < attempt->questions.size(); ++place) {
        const AttemptQuestion &q = attempt->questions.at(place);
        if (!q.right)
            missedRows.append({{QString::number(place + 1), HistoryFigures::openingWords(texts.value(q.id), OpeningLength)}, {}});
    }
    m_missedTable->setRows(std::move(missedRows));
}

bool HistoryScreen::withQuestions(QList<FinishedAttempt> *attempts, QString *error)
{
    // One read for all; held only while a file is written, a long history being megabytes of them.
    QHash<QUuid, QList<AttemptQuestion>> questions = m_source->candidateQuestions(m_chosen, error);
    if (!error->isEmpty())
        return false;
    // take moves each attempt's list out of the hash. An attempt missing from it gets an empty
    // list.
    for (FinishedAttempt &a : *attempts)
        a.questions = questions.take(a.id);
    return true;
}

void HistoryScreen::showOftenMissed()
{
    // Cleared here as well, so a call from anywhere leaves no count pending.
    m_oftenPending = false;
    // The screen may have been unloaded between queuing and running.
    if (!m_source || !m_oftenTable)
        return;
    QString error;
    const QList<QuestionMisses> tallies = m_source->questionTallies(m_chosen, &error);
    if (!error.isEmpty()) {
        m_oftenTable->setRows({{{QString(), QString(), QString(), tr("Could not be read: %1").arg(firstParagraph(error))}, {}}});
        return;
    }
    // Each exam's texts come from the bank its most recent attempt used.
    QHash<int, QString> bankOfExam;
    QHash<int, QDateTime> latest;
    for (const FinishedAttempt &a : std::as_const(m_attempts)) {
        // An exam taken with one bank and later with another takes its texts from the later bank.
        if (!latest.contains(a.exam) || latest.value(a.exam) < a.endedAt) {
            latest.insert(a.exam, a.endedAt);
            bankOfExam.insert(a.exam, a.bank);
        }
    }
    QList<FigureModel::Row> rows;
    for (const QuestionMisses &m : HistoryFigures::missedMostOften(tallies, OftenMissedCount)) {
        const QHash<int, QString> &texts = questionTexts(bankOfExam.value(m.exam), m.exam);
        rows.append({{QString::number(m.exam), QString::number(m.number), tr("%1 of %2").arg(m.missed).arg(m.asked),
                      HistoryFigures::openingWords(texts.value(m.id), OpeningLength)},
                     {}});
    }
    m_oftenTable->setRows(std::move(rows));
}

void HistoryScreen::saveAttempts()
{
    saveCsv(CsvKind::Attempts);
}

void HistoryScreen::saveQuestions()
{
    saveCsv(CsvKind::Questions);
}

void HistoryScreen::saveCsv(CsvKind kind)
{
    if (m_attempts.isEmpty())
        return;
    const bool questions = kind == CsvKind::Questions;
    // The documents folder where there is one; a dialog told of a missing folder would open in
    // the program's own.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    // For a candidate "a.b c" the suggestion is history-a-b-c-attempts.csv in that folder.
    const QString suggested = QDir(folder)
                                  .filePath(QStringLiteral("history-%1-%2.csv")
                                                .arg(fileNamePart(m_chosen), questions ? QStringLiteral("questions")
                                                                                       : QStringLiteral("attempts")));
    const std::optional<QString> file =
        prompts().askSaveFile(window(), questions ? tr("Save the questions as CSV") : tr("Save the attempts as CSV"),
                              suggested, tr("CSV files (*.csv)"));
    // A dismissed dialog or an empty name saves nothing.
    if (!file || file->isEmpty())
        return;
    QString error;
    // The copy takes the questions, so m_attempts stays as the window shows it.
    QList<FinishedAttempt> attempts = m_attempts;
    if (!withQuestions(&attempts, &error)) {
        prompts().tell(window(), AppVersion::title(),
                       tr("Nothing was saved: the questions of the attempts could not be read: %1").arg(error),
                       UserPrompts::Icon::Warning);
        return;
    }
    const QByteArray data = questions ? AttemptCsv::questions(attempts) : AttemptCsv::attempts(attempts);
    // Written aside and put in place whole: a failure leaves an earlier file as it was.
    QSaveFile out(*file);
    // A write shorter than the data fails as surely as a failed open or commit. The message gives
    // the save file's own error.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        prompts().tell(window(), AppVersion::title(),
                       tr("Nothing was saved to %1: %2").arg(QDir::toNativeSeparators(*file), out.errorString()),
                       UserPrompts::Icon::Warning);
        return;
    }
    tellStatus(questions ? tr("The questions were saved to %1.").arg(QDir::toNativeSeparators(*file))
                         : tr("The attempts were saved to %1.").arg(QDir::toNativeSeparators(*file)));
}

void HistoryScreen::tellStatus(const QString &text)
{
    m_status->setText(text);
    // Shown below the page and spoken to screen readers as well.
    Announcer::say(m_status, text);
}

void HistoryScreen::printPage()
{
    // The whole page, also the part scrolled out of sight; the buttons are no part of it.
    WindowPrinter::printOrReport(m_page, prompts());
}

void HistoryScreen::clearHistory()
{
    if (m_attempts.isEmpty())
        return;
    const QString who = shownName(m_chosen);
    const QString question = m_attempts.size() == 1
                                 ? tr("Clear the history of %1?\n\nTheir one recorded attempt will be deleted for good.").arg(who)
                                 : tr("Clear the history of %1?\n\nTheir %2 recorded attempts will be deleted for good.")
                                       .arg(who)
                                       .arg(m_attempts.size());
    // Declining leaves the history as it was.
    if (!prompts().askYesNo(window(), AppVersion::title(), question, UserPrompts::Icon::Warning))
        return;
    QString error;
    if (!m_source->clearCandidate(m_chosen, &error)) {
        prompts().tell(window(), AppVersion::title(), tr("The history of %1 was not cleared: %2").arg(who, error),
                       UserPrompts::Icon::Warning);
        return;
    }
    // reload then takes the first remaining candidate, or shows the empty page if none is left.
    m_chosen.clear();
    m_chosenAttempt = QUuid();
    reload();
    // This uses the name taken before m_chosen was cleared.
    tellStatus(tr("The history of %1 was cleared.").arg(who));
}

void HistoryScreen::returnToMain()
{
    // The main window is shown before this screen is unloaded.
    screens().show(ScreenNames::MainWindow);
    // Unloaded rather than hidden: the next visit reads the history as it is then.
    screens().unload(name());
}
