/*
 * Exercises the history window end to end: empty and damaged history files, the summary, charts
 * and tables built from recorded attempts, sorting, choosing an attempt, the often-missed count,
 * banks without topics or gone, CSV saving, clearing, the keyboard, screen-reader names, zoom,
 * layout at several zooms, refreshing and printing. init gives each test a fresh history folder
 * through HistoryViewFixture. makeProgram builds a ShellFixture over a bank with topics and
 * records Ana's and Bo's attempts, and open shows the screen through the registry. Prompts go to
 * ScriptedPrompts, whose queued answers and recorded questions let tests check what would have
 * been asked and answer it.
 */
#include "HistoryViewFixture.h"
#include "MissingService.h"
#include "PrivateCups.h"
#include "ShellFixture.h"

#include "app/access/ArrangementScale.h"
#include "app/screenkit/Zoom.h"
#include "history/HistoryStore.h"
#include "historyview/FigureTable.h"
#include "historyview/HistoryScreen.h"
#include "historyview/ScoreChart.h"
#include "historyview/TopicChart.h"

#include <QAccessible>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QComboBox>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

namespace {

const ScreenName History = ScreenNames::History;

// A trailing Z in the text makes the parsed time UTC.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QSet<int> numbers(std::initializer_list<int> list)
{
    return QSet<int>(list.begin(), list.end());
}

// Every question of 58 but these.
QSet<int> allBut(std::initializer_list<int> right)
{
    // Starts from every number from 1 to 58 and removes the right ones, so the five numbers of A2
    // leave 53 missed.
    QSet<int> missed;
    for (int n = 1; n <= 58; ++n)
        missed.insert(n);
    for (int n : right)
        missed.remove(n);
    return missed;
}

// As the window shows a time: the locale's short date and time, without seconds.
QString shownTime(const QDateTime &moment)
{
    const QLocale locale;
    // Removes the seconds from the locale's short time format, whether written ":ss" or ".ss".
    QString time = locale.timeFormat(QLocale::ShortFormat);
    time.remove(QRegularExpression(QStringLiteral("[:.]ss")));
    // The moment is turned into local time before it is formatted.
    return locale.toString(moment.toLocalTime(), locale.dateFormat(QLocale::ShortFormat) + u' ' + time);
}

// The rows of a table as "cell|cell|...".
QStringList rows(FigureTable *table, int columns = -1)
{
    QStringList out;
    // A negative column count means every column of the model.
    const int n = columns < 0 ? table->model()->columnCount() : columns;
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < n; ++c)
            cells << table->text(r, c);
        out << cells.join(u'|');
    }
    return out;
}

QStringList columnTexts(FigureTable *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        out << table->text(r, c);
    return out;
}

QString readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker text, so the comparison fails instead of
    // matching an empty file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
}

} // namespace

// Ana has three attempts, Bo one without topics (made later than Ana's first, earlier than her last).
//   A1 exam 1, 30 Dec 2025, 14 missed: 758, 61 minutes
//   A3 exam 1, 15 Jan 2026, questions 1, 3 and 4 missed: 948, 45 minutes
//   A2 exam 2, 1 Mar 2026, all but 1 to 5 missed: 86, time ran out after 90 minutes
class TestHistoryWindow final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyHistory();
    void unreadableHistory();
    void chartsAndTables();
    void sorting_data();
    void sorting();
    void choosingAnAttempt();
    void missedMostOften();
    void bankWithoutTopics();
    void bankUnreadable();
    void csvFiles();
    void csvNotSaved_data();
    void csvNotSaved();
    void clearHistory_data();
    void clearHistory();
    void keyboard();
    void accessibleNames();
    void zoom();
    void noOverlaps_data();
    void noOverlaps();
    void newAttemptsAppear();
    void printsThePage();

private:
    // The program over a fixture bank with topics, and a history holding Ana's and Bo's attempts.
    bool makeProgram(bool withAttempts = true);
    HistoryScreen *open();
    QWidget *window() const { return m_shell->window(History); }
    // The default argument captures the calling line and passes it on with the lookup.
    template<typename T>
    T *control(const char *name, const std::source_location &where = std::source_location::current())
    {
        return m_shell->control<T>(History, QString::fromLatin1(name), where);
    }
    FigureTable *table(const char *name) { return control<FigureTable>(name); }

    std::unique_ptr<ShellFixture> m_shell;
    std::unique_ptr<HistoryViewFixture> m_history;
    QList<FinishedAttempt> m_attempts; // A1, A2, A3, Bo's
    // A temporary folder for files the tests write, such as CSV output, zoom settings and a bank
    // path that is never created.
    QTemporaryDir m_files;
};

void TestHistoryWindow::initTestCase()
{
    // Accessibility is switched on once, before any window is built, so accessibleNames can query
    // the interfaces.
    QAccessible::setActive(true);
    QVERIFY(m_files.isValid());
}

void TestHistoryWindow::init()
{
    // Each test starts with a new, empty history folder.
    m_history = std::make_unique<HistoryViewFixture>();
    QVERIFY(m_history->isValid());
}

void TestHistoryWindow::cleanup()
{
    // The shell is released before the history fixture, whose destructor puts XDG_DATA_HOME back.
    m_shell.reset();
    m_history.reset();
    m_attempts.clear();
}

bool TestHistoryWindow::makeProgram(bool withAttempts)
{
    m_shell = std::make_unique<ShellFixture>();
    if (!m_shell->isValid()) {
        // A shell fixture that is not valid reports through its bank's error text.
        qWarning("%s", qPrintable(m_shell->bank().error()));
        return false;
    }
    QString error;
    // The topics are written into the bank file before any attempt is built from it.
    if (!HistoryViewFixture::addTopics(m_shell->bank().path(), 58, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    if (!withAttempts)
        return true;
    const QString bank = m_shell->bank().path();
    using F = HistoryViewFixture;
    // Recorded in this order, which is not time order: A2 is the most recent, and Bo's attempt
    // ends between A3 and A2. A1's misses are listed out of order, and the missed table is
    // expected to sort them.
    m_attempts = {F::attempt(QStringLiteral("Ana"), 1, utc("2025-12-30T09:00:00Z"), 61,
                             numbers({1, 4, 7, 10, 13, 16, 19, 22, 2, 5, 8, 11, 3, 6}), bank),
                  F::attempt(QStringLiteral("Ana"), 2, utc("2026-03-01T10:00:00Z"), 90, allBut({1, 2, 3, 4, 5}), bank),
                  F::attempt(QStringLiteral("Ana"), 1, utc("2026-01-15T12:00:00Z"), 45, numbers({1, 3, 4}), bank),
                  F::attempt(QStringLiteral("Bo"), 3, utc("2026-02-01T08:30:00Z"), 50, numbers({2, 9}), bank, false)};
    // record fills in each attempt's id, which later tests compare with the window's choice.
    if (!m_history->record(m_attempts)) {
        qWarning("%s", qPrintable(m_history->error()));
        return false;
    }
    return true;
}

HistoryScreen *TestHistoryWindow::open()
{
    // The screen is looked up only after show, so the test receives the HistoryScreen that show
    // loaded.
    m_shell->screens().show(History);
    return m_shell->screens().find<HistoryScreen>(History);
}

// No file yet: a friendly page instead of empty charts, nothing to save, print or clear, and
// looking makes no file.
void TestHistoryWindow::emptyHistory()
{
    QVERIFY(makeProgram(false));
    QVERIFY(open());
    QCOMPARE(control<QStackedWidget>("content")->currentWidget()->objectName(), QStringLiteral("emptyPage"));
    QCOMPARE(control<QLabel>("emptyTitle")->text(), QStringLiteral("No exams in your history yet"));
    QVERIFY(control<QLabel>("emptyText")->text().contains(QStringLiteral("Exam menu")));
    QVERIFY(!control<QComboBox>("candidateBox")->isEnabled());
    for (const char *b : {"cmdSaveAttempts", "cmdSaveQuestions", "cmdPrint", "cmdClear"})
        QVERIFY2(!control<QPushButton>(b)->isEnabled(), b);
    // Looking at an empty history must create neither the file nor its folder.
    QVERIFY(!QFileInfo::exists(m_history->path()));
    QVERIFY(!QFileInfo::exists(QFileInfo(m_history->path()).path()));

    control<QPushButton>("cmdReturn")->click();
    QVERIFY(m_shell->isVisible(ScreenNames::MainWindow));
    // Returning unloads the history screen.
    QVERIFY(!m_shell->screens().find(History)->isLoaded());
}

// A damaged file: the reason on the page, and the file as it was.
void TestHistoryWindow::unreadableHistory()
{
    QVERIFY(makeProgram(false));
    QVERIFY(QDir().mkpath(QFileInfo(m_history->path()).path()));
    // 8192 bytes of a single repeated value, which do not make an SQLite database.
    const QByteArray garbage(8192, '\x5a');
    {
        QFile file(m_history->path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(garbage), garbage.size());
    }
    QVERIFY(open());
    QCOMPARE(control<QStackedWidget>("content")->currentWidget()->objectName(), QStringLiteral("emptyPage"));
    QCOMPARE(control<QLabel>("emptyTitle")->text(), QStringLiteral("Your history could not be read"));
    QVERIFY(!control<QLabel>("emptyText")->text().trimmed().isEmpty());
    // A history that cannot be read cannot be cleared.
    QVERIFY(!control<QPushButton>("cmdClear")->isEnabled());
    QFile file(m_history->path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The damaged file is left byte for byte as it was written.
    QCOMPARE(file.readAll(), garbage);
}

// The candidates, the summary, the line chart and the table that holds its figures.
void TestHistoryWindow::chartsAndTables()
{
    QVERIFY(makeProgram());
    QVERIFY(open());
    auto *box = control<QComboBox>("candidateBox");
    // Both candidates are listed, and Ana is chosen first.
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("Ana"));
    QCOMPARE(box->itemText(1), QStringLiteral("Bo"));
    QCOMPARE(box->currentText(), QStringLiteral("Ana"));
    // Of Ana's three attempts, 758 and 948 reach the pass mark of 700 and 86 does not. The last
    // score is 86, from A2, the latest by end time, even though A3 was recorded after it.
    QCOMPARE(control<QLabel>("summary")->text(), QStringLiteral("3 attempts, 2 passed; best score 948, last score 86."));

    const FinishedAttempt &a1 = m_attempts.at(0);
    const FinishedAttempt &a2 = m_attempts.at(1);
    const FinishedAttempt &a3 = m_attempts.at(2);
    // Rows run newest first: A2, A3, A1. The columns are time, exam, score, pass mark, minutes and
    // result.
    QCOMPARE(rows(table("attemptTable")),
             QStringList({shownTime(a2.endedAt) + "|2|86|700|90|Not passed (time ran out)",
                          shownTime(a3.endedAt) + "|1|948|700|45|Passed",
                          shownTime(a1.endedAt) + "|1|758|700|61|Passed"}));

    QChart *chart = control<ScoreChart>("scoreChart")->chart();
    QMap<QString, QList<QPointF>> series;
    for (QAbstractSeries *s : chart->series()) {
        // Hidden series are left out of the comparison.
        if (s->isVisible())
            series.insert(s->name(), qobject_cast<QLineSeries *>(s)->points());
    }
    // QMap keeps its keys sorted, so the names are compared in alphabetical order.
    QCOMPARE(series.keys(), QStringList({"Exam 1", "Exam 2", "Pass mark (700)"}));
    // A point's x value is the end time in milliseconds since the epoch, as a double.
    const auto at = [](const FinishedAttempt &a, int score) { return QPointF(double(a.endedAt.toMSecsSinceEpoch()), score); };
    // Each exam's line runs in time order: A1's 758 comes before A3's 948.
    QCOMPARE(series.value("Exam 1"), QList<QPointF>({at(a1, 758), at(a3, 948)}));
    QCOMPARE(series.value("Exam 2"), QList<QPointF>({at(a2, 86)}));
    const QList<QPointF> pass = series.value("Pass mark (700)");
    QCOMPARE(pass.size(), 2);
    QCOMPARE(pass.first().y(), 700.0);
    QCOMPARE(pass.last().y(), 700.0);
    // The pass-mark line has two points and reaches beyond the first and the last attempt on the
    // time axis.
    QVERIFY(pass.first().x() < at(a1, 0).x() && pass.last().x() > at(a2, 0).x());
}

void TestHistoryWindow::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("scores");
    // As text, "86" would come between "948" and "758", and dates would sort by day of the month.
    QTest::newRow("score, highest first") << 2 << int(Qt::DescendingOrder) << QStringList{"948", "758", "86"};
    QTest::newRow("score, lowest first") << 2 << int(Qt::AscendingOrder) << QStringList{"86", "758", "948"};
    // Oldest first: A1 with 758, A3 with 948, then A2 with 86.
    QTest::newRow("date, oldest first") << 0 << int(Qt::AscendingOrder) << QStringList{"758", "948", "86"};
    // Minutes 45, 61 and 90 belong to A3, A1 and A2.
    QTest::newRow("minutes, fewest first") << 4 << int(Qt::AscendingOrder) << QStringList{"948", "758", "86"};
}

// Sorting by a heading orders the rows by the figure itself and keeps the attempt chosen.
void TestHistoryWindow::sorting()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, scores);
    QVERIFY(makeProgram());
    HistoryScreen *screen = open();
    const QUuid chosen = screen->chosenAttempt();
    // The most recent attempt, A2, is chosen when the window opens.
    QCOMPARE(chosen, m_attempts.at(1).id);
    FigureTable *attempts = table("attemptTable");
    // Setting the sort indicator is enough to reorder the rows.
    attempts->horizontalHeader()->setSortIndicator(column, Qt::SortOrder(order));
    QCOMPARE(columnTexts(attempts, 2), scores);
    QCOMPARE(screen->chosenAttempt(), chosen);
    // The current row still holds A2's 86, wherever the sort has moved it.
    QCOMPARE(attempts->text(attempts->currentIndex().row(), 2), QStringLiteral("86"));

    // A click on a heading sorts by it too.
    const QHeaderView *header = attempts->horizontalHeader();
    // The middle of column 3's heading, the pass-mark column.
    const int x = header->sectionViewportPosition(3) + header->sectionSize(3) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), 3);
}

// The breakdown follows the attempt chosen in the table, by the keyboard too; the bar chart and
// its table hold the same figures.
void TestHistoryWindow::choosingAnAttempt()
{
    QVERIFY(makeProgram());
    HistoryScreen *screen = open();
    FigureTable *topics = table("topicTable");
    FigureTable *missed = table("missedTable");
    // The most recent attempt at first.
    QVERIFY(control<QLabel>("breakdownHeading")->text().contains(QStringLiteral("exam 2")));
    // A2's five right answers, weakest topic first: Servers 1/19 rounds to 5, Networks 2/20 is 10,
    // and Security 2/19 is 10.5, which rounds up to 11.
    QCOMPARE(rows(topics), QStringList({"Servers|1 of 19|5 %", "Networks|2 of 20|10 %", "Security|2 of 19|11 %"}));
    // 58 questions less the 5 answered right.
    QCOMPARE(missed->model()->rowCount(), 53);
    // Each missed row holds the number and then the question text; 6 comes first because 1 to 5
    // were right.
    QCOMPARE(rows(missed).first(), QStringLiteral("6|Exam 2 question 6"));
    QCOMPARE(rows(missed).last(), QStringLiteral("58|Exam 2 question 58"));

    const auto chartFigures = [this] {
        QChart *chart = control<TopicChart>("topicChart")->chart();
        QStringList out;
        // The first series is read as horizontal bars; if the chart has none, the lambda returns
        // an empty list.
        auto *bars = chart->series().isEmpty() ? nullptr : qobject_cast<QHorizontalBarSeries *>(chart->series().first());
        // The vertical axis holds the topic categories in the order they are drawn.
        auto *axis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Vertical).value(0));
        if (!bars || !axis)
            return out;
        // Drawn from the bottom up: the weakest is the last category, at the top.
        for (int i = int(axis->count()) - 1; i >= 0; --i)
            out << QStringLiteral("%1|%2 %").arg(axis->at(i)).arg(bars->barSets().first()->at(i));
        return out;
    };
    QCOMPARE(chartFigures(), QStringList({"Servers|5 %", "Networks|10 %", "Security|11 %"}));

    // Down twice: newest first, so the oldest attempt.
    FigureTable *attempts = table("attemptTable");
    attempts->setFocus();
    QTest::keyClick(attempts, Qt::Key_Down);
    QTest::keyClick(attempts, Qt::Key_Down);
    // Two Down presses reach A1, the third row.
    QCOMPARE(screen->chosenAttempt(), m_attempts.at(0).id);
    QVERIFY(control<QLabel>("breakdownHeading")->text().contains(QStringLiteral("score 758")));
    // A1's shares: Networks 12/20 is 60, Security 15/19 rounds to 79, and Servers 17/19 rounds to
    // 89. The 44 right answers are 58 less the 14 missed.
    QCOMPARE(rows(topics), QStringList({"Networks|12 of 20|60 %", "Security|15 of 19|79 %", "Servers|17 of 19|89 %"}));
    QCOMPARE(chartFigures(), QStringList({"Networks|60 %", "Security|79 %", "Servers|89 %"}));
    // The 14 missed numbers appear in ascending order, not in the order they were given.
    QCOMPARE(columnTexts(missed, 0), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "10", "11", "13", "16", "19", "22"}));
    // Row 2 is question 3, the third missed.
    QCOMPARE(missed->text(2, 1), QStringLiteral("Exam 1 question 3"));
}

// Across Ana's attempts: three questions of exam 1 missed twice, then those missed once of one;
// counted once the window has been painted.
void TestHistoryWindow::missedMostOften()
{
    QVERIFY(makeProgram());
    QVERIFY(open());
    FigureTable *often = table("oftenTable");
    // Before the window is painted, the table holds a single row whose fourth column reads
    // Counting....
    QCOMPARE(rows(often), QStringList({"|||Counting..."}));
    // The count waits until the window is exposed, so the test waits for that and then retries
    // until ten rows are there.
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QTRY_COMPARE(often->model()->rowCount(), 10);
    // Questions 1, 3 and 4 were missed in both of Ana's exam 1 attempts, so they lead at 2 of 2.
    // Exam 2's questions at 1 of 1 come next. Question 2 of exam 1, missed once in two attempts,
    // has the smaller share and falls outside the ten.
    QCOMPARE(rows(often),
             QStringList({"1|1|2 of 2|Exam 1 question 1", "1|3|2 of 2|Exam 1 question 3", "1|4|2 of 2|Exam 1 question 4",
                          "2|6|1 of 1|Exam 2 question 6", "2|7|1 of 1|Exam 2 question 7", "2|8|1 of 1|Exam 2 question 8",
                          "2|9|1 of 1|Exam 2 question 9", "2|10|1 of 1|Exam 2 question 10",
                          "2|11|1 of 1|Exam 2 question 11", "2|12|1 of 1|Exam 2 question 12"}));
}

// Bo's attempt came from a bank that names no topics: the breakdown says so.
void TestHistoryWindow::bankWithoutTopics()
{
    QVERIFY(makeProgram());
    HistoryScreen *screen = open();
    auto *box = control<QComboBox>("candidateBox");
    box->setFocus();
    // Down in the combo box moves the choice from Ana to Bo.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(screen->chosenCandidate(), QStringLiteral("Bo"));
    // Choosing Bo also chooses his only attempt.
    QCOMPARE(screen->chosenAttempt(), m_attempts.at(3).id);
    QCOMPARE(control<QStackedWidget>("topicArea")->currentWidget()->objectName(), QStringLiteral("noTopics"));
    QCOMPARE(control<QLabel>("noTopics")->text(),
             QStringLiteral("This question bank names no topics, so there is no breakdown by topic."));
    // The topic table is empty rather than holding rows without topics.
    QCOMPARE(table("topicTable")->model()->rowCount(), 0);
    QCOMPARE(rows(table("missedTable")), QStringList({"2|Exam 3 question 2", "9|Exam 3 question 9"}));
    QCOMPARE(control<QLabel>("summary")->text(), QStringLiteral("1 attempt, 1 passed; best score 965, last score 965."));
}

// An attempt whose bank is gone: numbers without texts, topics by their IDs, and a note why.
void TestHistoryWindow::bankUnreadable()
{
    QVERIFY(makeProgram(false));
    QList<FinishedAttempt> attempts{HistoryViewFixture::attempt(QStringLiteral("Cy"), 1, utc("2026-02-02T10:00:00Z"), 30,
                                                                numbers({3, 4}), m_files.filePath(QStringLiteral("gone/orvex09.mdb")))};
    QVERIFY(m_history->record(attempts));
    QVERIFY(open());
    // Missed questions keep their numbers but have empty texts.
    QCOMPARE(rows(table("missedTable")), QStringList({"3|", "4|"}));
    // With no titles to read, the topics show by their IDs.
    QCOMPARE(columnTexts(table("topicTable"), 0), QStringList({"srv", "net", "sec"}));
    auto *note = control<QLabel>("textsNote");
    QVERIFY(note->isVisibleTo(window()));
    QVERIFY2(note->text().startsWith(QStringLiteral("The question texts could not be read from the bank, so only their "
                                                    "numbers are shown: ")),
             qPrintable(note->text()));
    // The count is started directly, without waiting for the window to be painted.
    m_shell->screens().find<HistoryScreen>(History)->countOftenMissed();
    QCOMPARE(rows(table("oftenTable")), QStringList({"1|3|1 of 1|", "1|4|1 of 1|"}));
}

// One file with a line per attempt, one with a line per question: the chosen candidate's only,
// quoted where a field needs it.
void TestHistoryWindow::csvFiles()
{
    QVERIFY(makeProgram(false));
    const QString bank = m_shell->bank().path();
    // A name with a comma and quotes tests CSV quoting; the default file names are expected to
    // drop those characters.
    const QString lee = QStringLiteral("Lee, \"Jo\"");
    QList<FinishedAttempt> attempts{
        HistoryViewFixture::attempt(lee, 1, utc("2026-02-01T10:00:00Z"), 45, numbers({2}), bank),
        HistoryViewFixture::attempt(QStringLiteral("Other"), 2, utc("2026-01-01T10:00:00Z"), 45, numbers({2}), bank)};
    QVERIFY(m_history->record(attempts));
    HistoryScreen *screen = open();
    QCOMPARE(screen->chosenCandidate(), lee);

    const QString attemptsFile = m_files.filePath(QStringLiteral("a.csv"));
    const QString questionsFile = m_files.filePath(QStringLiteral("q.csv"));
    // The two save dialogs are answered with these paths, in turn.
    m_shell->prompts().saveFileAnswers = {attemptsFile, questionsFile};
    control<QPushButton>("cmdSaveAttempts")->click();
    control<QPushButton>("cmdSaveQuestions")->click();
    const QList<ScriptedPrompts::Asked> asked = m_shell->prompts().asked;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).kind, QStringLiteral("savefile"));
    // Each default file name holds the candidate's name reduced to "Lee-Jo".
    QVERIFY2(asked.at(0).defaultText.endsWith(QStringLiteral("/history-Lee-Jo-attempts.csv")), qPrintable(asked.at(0).defaultText));
    QVERIFY2(asked.at(1).defaultText.endsWith(QStringLiteral("/history-Lee-Jo-questions.csv")), qPrintable(asked.at(1).defaultText));

    const QString id = attempts.at(0).id.toString(QUuid::WithoutBraces);
    // A field with a comma or a quote is wrapped in quotes, with its inner quotes doubled, and
    // each line ends in CRLF. The start is the end less the 45 minutes used; the score is 982 with
    // one question missed.
    QCOMPARE(readFile(attemptsFile),
             QStringLiteral("attempt,candidate,exam,started_at,ended_at,minutes_used,score,pass_mark,passed,ending,"
                            "questions,missed,bank\r\n")
                 + id + QStringLiteral(",\"Lee, \"\"Jo\"\"\",1,2026-02-01T09:15:00Z,2026-02-01T10:00:00Z,45,982,700,yes,"
                                       "end-exam,58,1,")
                 + bank + QStringLiteral("\r\n"));

    const QStringList lines = readFile(questionsFile).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 1 + 58 + 1); // the header, the questions, and nothing after the last line end
    QCOMPARE(lines.at(0), QStringLiteral("attempt,candidate,exam,ended_at,number,question_id,topic,answers_ticked,right"));
    const QString start = id + QStringLiteral(",\"Lee, \"\"Jo\"\"\",1,2026-02-01T10:00:00Z,");
    QCOMPARE(lines.at(1), start + QStringLiteral("1,101,net,1,yes"));
    // Question 2 was missed with answer 4 ticked alone, as the fixture's attempt builds it.
    QCOMPARE(lines.at(2), start + QStringLiteral("2,102,sec,4,no"));
    QCOMPARE(lines.at(58), start + QStringLiteral("58,158,net,2,yes"));
    QCOMPARE(lines.last(), QString());
    // The status line names the questions file, the second one saved, with native separators.
    QVERIFY(control<QLabel>("status")->text().contains(QDir::toNativeSeparators(questionsFile)));
}

void TestHistoryWindow::csvNotSaved_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("a folder that is not there") << false;
}

// Cancelling writes nothing and says nothing; a file that cannot be written is told, and nothing is left.
void TestHistoryWindow::csvNotSaved()
{
    QFETCH(bool, cancel);
    QVERIFY(makeProgram());
    QVERIFY(open());
    const QString file = m_files.filePath(QStringLiteral("missing/a.csv"));
    // Only the failing case queues a path; the cancelled case relies on the empty answer list.
    if (!cancel)
        m_shell->prompts().saveFileAnswers = {file};
    control<QPushButton>("cmdSaveAttempts")->click();
    const QList<ScriptedPrompts::Asked> asked = m_shell->prompts().asked;
    // Cancelling leaves only the save question; a failed write adds a message telling the
    // candidate.
    QCOMPARE(asked.size(), cancel ? 1 : 2);
    if (!cancel) {
        QCOMPARE(asked.at(1).kind, QStringLiteral("tell"));
        QVERIFY2(asked.at(1).text.startsWith(QStringLiteral("Nothing was saved to ") + QDir::toNativeSeparators(file)),
                 qPrintable(asked.at(1).text));
    }
    // A failed write leaves no file, not even a partial one.
    QVERIFY(!QFileInfo::exists(file));
    // Neither case reports anything in the status line.
    QVERIFY(control<QLabel>("status")->text().isEmpty());
}

void TestHistoryWindow::clearHistory_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes clears") << true;
    QTest::newRow("No keeps everything") << false;
}

// Clearing asks first; Yes forgets the candidate's attempts and no one else's.
void TestHistoryWindow::clearHistory()
{
    QFETCH(bool, yes);
    QVERIFY(makeProgram());
    HistoryScreen *screen = open();
    // The access key below only works once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window()));
    m_shell->prompts().yesNoAnswers = {yes};
    // The access key presses the button, whose click follows a moment later.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    // QTRY_COMPARE waits for the click that comes after the key press.
    QTRY_COMPARE(m_shell->prompts().asked.size(), 1);
    const ScriptedPrompts::Asked question = m_shell->prompts().asked.first();
    QCOMPARE(question.kind, QStringLiteral("yesno"));
    QCOMPARE(question.icon, UserPrompts::Icon::Warning);
    QCOMPARE(question.text, QStringLiteral("Clear the history of Ana?\n\nTheir 3 recorded attempts will be deleted for good."));

    // A separate store on the same file checks what was really deleted.
    HistoryStore store(m_history->path());
    QString error;
    QCOMPARE(store.attempts(QStringLiteral("Ana"), &error).size(), yes ? 0 : 3);
    QCOMPARE(store.attempts(QStringLiteral("Bo"), &error).size(), 1);
    auto *box = control<QComboBox>("candidateBox");
    QCOMPARE(box->count(), yes ? 1 : 2);
    // Once Ana is gone, Bo, the only candidate left, is chosen.
    QCOMPARE(screen->chosenCandidate(), yes ? QStringLiteral("Bo") : QStringLiteral("Ana"));
    // Bo's single row, or Bo's plus Ana's three when nothing was cleared.
    QCOMPARE(table("attemptTable")->model()->rowCount(), 1 + (yes ? 0 : 2));
    if (!yes)
        return;
    QCOMPARE(control<QLabel>("status")->text(), QStringLiteral("The history of Ana was cleared."));

    // The last candidate gone, the page is the empty one.
    m_shell->prompts().yesNoAnswers = {true};
    control<QPushButton>("cmdClear")->click();
    QCOMPARE(control<QStackedWidget>("content")->currentWidget()->objectName(), QStringLiteral("emptyPage"));
    QCOMPARE(control<QLabel>("emptyTitle")->text(), QStringLiteral("No exams in your history yet"));
    // The file now holds no candidates at all.
    QVERIFY(store.candidates(&error).isEmpty());
}

// From the main window's File menu by its letter, every control by Tab, back with Escape.
void TestHistoryWindow::keyboard()
{
    QVERIFY(makeProgram());
    m_shell->shell().start();
    QWidget *main = m_shell->window(ScreenNames::MainWindow);
    QVERIFY(QTest::qWaitForWindowActive(main));

    // The item's letter is its own in the File menu.
    auto *file = main->findChild<QMenu *>(QStringLiteral("mnuFile"));
    QVERIFY(file);
    QStringList letters;
    for (QAction *action : file->actions()) {
        const QString text = action->text();
        // Takes the letter after each action's ampersand; without an ampersand indexOf gives -1,
        // so the first letter is taken.
        letters << text.mid(text.indexOf(u'&') + 1, 1).toLower();
    }
    // History is the fourth action of the File menu.
    QCOMPARE(file->actions().at(3)->text(), QStringLiteral("&History"));
    QCOMPARE(letters.count(QStringLiteral("h")), 1);

    QTest::keyClick(main, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_H);
    QVERIFY(m_shell->isVisible(History));
    QVERIFY(m_shell->isVisible(ScreenNames::MainWindow)); // the history opens over it
    QVERIFY(QTest::qWaitForWindowActive(window()));

    const QStringList expected{"candidateBox", "attemptTable", "topicTable", "missedTable", "oftenTable",
                               "cmdSaveAttempts", "cmdSaveQuestions", "cmdPrint", "cmdClear", "cmdReturn"};
    // The focus starts on the candidate box.
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());
    QStringList reached{QApplication::focusWidget()->objectName()};
    // One Tab beyond the list checks that the round wraps back to the first control.
    for (int i = 1; i < expected.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(reached, expected + QStringList{expected.first()});
    // Nothing that takes the focus is left out of the round.
    for (QWidget *w : window()->findChildren<QWidget *>()) {
        // Any visible, enabled widget that takes Tab focus must be in the list; separate windows
        // are left out.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window()) && w->isEnabled() && !w->isWindow())
            QVERIFY2(expected.contains(w->objectName()),
                     qPrintable(w->objectName() + u' ' + w->metaObject()->className() + " is not reached by Tab"));
    }

    // Access keys: Alt+A asks where to save the attempts.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(m_shell->prompts().asked.size(), 1);
    QCOMPARE(m_shell->prompts().asked.first().kind, QStringLiteral("savefile"));

    // Escape closes and unloads the history, and the main window becomes the active screen again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_shell->screens().find(History)->isLoaded());
    QCOMPARE(m_shell->screens().activeScreen()->name(), ScreenNames::MainWindow);
}

// What a screen reader finds: named controls, the charts named, the tables read as tables.
void TestHistoryWindow::accessibleNames()
{
    QVERIFY(makeProgram());
    QVERIFY(open());
    QStringList nameless;
    // A std::function lets the lambda call itself for each child.
    const std::function<void(QAccessibleInterface *, const QString &)> walk = [&](QAccessibleInterface *node, const QString &path) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            // Invisible nodes and scroll bars are skipped.
            if (!child || child->state().invisible || child->role() == QAccessible::ScrollBar)
                continue;
            QObject *object = child->object();
            // Each node is recorded as objectName:class with its role in hex, so a failure shows
            // where the nameless control is.
            const QString here = path + u'/' + (object ? object->objectName() + u':' + object->metaObject()->className()
                                                       : QString::number(i))
                                 + QStringLiteral("(0x%1)").arg(int(child->role()), 0, 16);
            // A node counts as a control if it takes focus or is a combo box, a button or a table.
            const bool control = child->state().focusable || child->role() == QAccessible::ComboBox
                                 || child->role() == QAccessible::PushButton || child->role() == QAccessible::Table;
            if (control && child->text(QAccessible::Name).trimmed().isEmpty())
                nameless << here;
            // A table's cells are not walked here; they are checked through the table interface
            // below.
            if (child->role() != QAccessible::Table)
                walk(child, here);
        }
    };
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window());
    QVERIFY(root);
    QCOMPARE(root->text(QAccessible::Name), QStringLiteral("History"));
    walk(root, QStringLiteral("frmHistory"));
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(u' ')));

    const auto named = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    // The combo box reads its choice as its name; its label names it through their relation.
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(control<QComboBox>("candidateBox"));
    // A combo box gives its current choice as its name.
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Ana"));
    const auto labels = box->relations(QAccessible::Label);
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const auto &relation) {
        // The ampersand of the access key is removed before the label's text is compared.
        return relation.first->text(QAccessible::Name).remove(u'&') == QStringLiteral("Candidate:");
    }));
    QCOMPARE(named(control<ScoreChart>("scoreChart")), QStringLiteral("Scores over time"));
    QCOMPARE(named(control<TopicChart>("topicChart")), QStringLiteral("Share right per topic"));

    // The chart's figures, cell by cell under their headings.
    QAccessibleInterface *attempts = QAccessible::queryAccessibleInterface(table("attemptTable"));
    QAccessibleTableInterface *cells = attempts->tableInterface();
    QVERIFY(cells);
    // Three rows for Ana's attempts and six columns, as in the table on screen.
    QCOMPARE(cells->rowCount(), 3);
    QCOMPARE(cells->columnCount(), 6);
    QCOMPARE(cells->columnDescription(2), QStringLiteral("Score"));
    // Row 0 is A2, the newest attempt, with 86.
    QCOMPARE(cells->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("86"));
    QAccessibleTableInterface *topics = QAccessible::queryAccessibleInterface(table("topicTable"))->tableInterface();
    QCOMPARE(topics->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Servers"));
    // Servers, A2's weakest topic, heads the topic table at 5 %.
    QCOMPARE(topics->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("5 %"));
}

// The zoom keys draw the tables and the charts larger, and Ctrl+0 puts them back.
void TestHistoryWindow::zoom()
{
    QVERIFY(makeProgram());
    // A Zoom over the registry, with a settings file that does not exist.
    Zoom zoom(m_shell->screens(), m_files.filePath(QStringLiteral("none.ini")), QString());
    QVERIFY(open());
    QVERIFY(QTest::qWaitForWindowActive(window()));
    FigureTable *attempts = table("attemptTable");
    auto *chart = control<ScoreChart>("scoreChart");
    auto *button = control<QPushButton>("cmdReturn");
    const qreal tableText = attempts->font().pointSizeF();
    const int rowHeight = attempts->rowHeight(0);
    const qreal legendText = chart->chart()->legend()->font().pointSizeF();
    QVERIFY(legendText > 0);
    const int chartHeight = chart->minimumHeight();
    const qreal buttonText = button->font().pointSizeF();

    QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
    // Two Ctrl++ presses give 150 %.
    QCOMPARE(zoom.percent(), 150);
    QCOMPARE(attempts->font().pointSizeF(), tableText * 1.5);
    QCOMPARE(button->font().pointSizeF(), buttonText * 1.5);
    QCOMPARE(chart->chart()->legend()->font().pointSizeF(), legendText * 1.5);
    // Row and chart heights are only required to grow by at least 1.3 times.
    QVERIFY(attempts->rowHeight(0) >= rowHeight * 1.3);
    QVERIFY(chart->minimumHeight() >= chartHeight * 1.3);
    // A row still holds its text.
    QVERIFY(attempts->rowHeight(0) > attempts->fontMetrics().height());

    QTest::keyClick(window(), Qt::Key_0, Qt::ControlModifier);
    // Ctrl+0 puts back the sizes exactly, not just close to them.
    QCOMPARE(attempts->font().pointSizeF(), tableText);
    QCOMPARE(attempts->rowHeight(0), rowHeight);
    QCOMPARE(chart->chart()->legend()->font().pointSizeF(), legendText);
    QCOMPARE(chart->minimumHeight(), chartHeight);

    // Opened while zoomed, it is drawn zoomed from the start.
    control<QPushButton>("cmdReturn")->click();
    // The zoom is set while the window is closed, so the next open must apply it at once.
    zoom.setPercent(150);
    QVERIFY(open());
    QCOMPARE(table("attemptTable")->font().pointSizeF(), tableText * 1.5);
    QCOMPARE(control<ScoreChart>("scoreChart")->chart()->legend()->font().pointSizeF(), legendText * 1.5);
}

void TestHistoryWindow::noOverlaps_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("100 %") << 100;
    QTest::newRow("150 %") << 150;
    QTest::newRow("200 %") << 200;
}

// On a screen of 1024 by 768, at every zoom, no part of the page lies over another and no text
// is cut: what does not fit scrolls.
void TestHistoryWindow::noOverlaps()
{
    QFETCH(int, percent);
    QVERIFY(makeProgram());
    Zoom zoom(m_shell->screens(), m_files.filePath(QStringLiteral("none.ini")), QString());
    zoom.setPercent(percent);
    QVERIFY(open());
    // The window is taken out of any maximised state so that the resize takes effect.
    window()->setWindowState(Qt::WindowNoState);
    window()->resize(1024, 768);
    // Lets the layout settle at the new size before sizes are read.
    QCoreApplication::processEvents();
    const QStringList parts{"candidateLabel", "candidateBox", "summary", "scoreChart", "attemptTable", "breakdownHeading",
                            "topicChart", "topicTable", "missedTable", "oftenTable"};
    QList<QRect> places;
    for (const QString &name : parts) {
        QWidget *w = window()->findChild<QWidget *>(name);
        QVERIFY2(w && w->isVisibleTo(window()), qPrintable(name));
        // Each rectangle is mapped to window coordinates, so widgets with different parents can be
        // compared.
        places << QRect(w->mapTo(window(), QPoint()), w->size());
        QVERIFY2(w->height() >= w->fontMetrics().height(), qPrintable(name + " is lower than a line of its text"));
    }
    // Each pair is checked once.
    for (int i = 0; i < places.size(); ++i) {
        for (int j = i + 1; j < places.size(); ++j)
            QVERIFY2(!places[i].intersects(places[j]), qPrintable(parts[i] + " overlaps " + parts[j]));
    }
    for (QPushButton *b : window()->findChildren<QPushButton *>()) {
        // A button must be wide enough for its text without the access-key ampersand.
        QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text().remove(u'&')), qPrintable(b->objectName()));
        QVERIFY2(b->isVisibleTo(window()) && window()->rect().contains(QRect(b->mapTo(window(), QPoint()), b->size())),
                 qPrintable(b->objectName() + " is not within the window"));
    }
}

// An attempt recorded while the window is open is there when the window comes forward again.
void TestHistoryWindow::newAttemptsAppear()
{
    QVERIFY(makeProgram());
    QVERIFY(open());
    QCOMPARE(table("attemptTable")->model()->rowCount(), 3);
    // An exam 3 attempt that ends after all of Ana's others.
    QList<FinishedAttempt> later{HistoryViewFixture::attempt(QStringLiteral("Ana"), 3, utc("2026-03-05T10:00:00Z"), 70,
                                                             numbers({5}), m_shell->bank().path())};
    QVERIFY(m_history->record(later));
    // Going to the main window and back brings the history forward again.
    m_shell->screens().show(ScreenNames::MainWindow);
    m_shell->screens().show(History);
    QCOMPARE(table("attemptTable")->model()->rowCount(), 4);
    // The new attempt, now the most recent, is the one chosen.
    QCOMPARE(m_shell->screens().find<HistoryScreen>(History)->chosenAttempt(), later.first().id);
}

// Print puts the whole page on paper, the part scrolled out of sight too, through the printing
// service's default printer.
void TestHistoryWindow::printsThePage()
{
    PrivateCups cups;
    QString problem;
    // When no private scheduler starts, its reason goes to QUORVANE_MISSING_SERVICE.
    if (!cups.start(&problem))
        QUORVANE_MISSING_SERVICE(qPrintable(QStringLiteral("no CUPS scheduler of the test's own could be started: %1").arg(problem)));
    QVERIFY2(cups.makeDefaultQueue(&problem), qPrintable(problem));
    QVERIFY(makeProgram());
    QVERIFY(open());
    window()->setWindowState(Qt::WindowNoState);
    window()->resize(900, 480); // the page is taller than that, and scrolls
    QCoreApplication::processEvents();
    QWidget *page = window()->findChild<QWidget *>(QStringLiteral("page"));
    // The page is taller than the 480-pixel window, so part of it lies scrolled out of sight.
    QVERIFY(page->height() > 480);

    control<QPushButton>("cmdPrint")->click();
    // No prompt appears: printing goes straight to the default queue.
    QVERIFY2(m_shell->prompts().asked.isEmpty(), qPrintable(m_shell->prompts().asked.value(0).text));
    // Waits up to 30 seconds for the queue to empty and the output file to hold data.
    QTRY_VERIFY_WITH_TIMEOUT(cups.queueIsEmpty() && QFileInfo(cups.outputFile()).size() > 0, 30000);
    QString info;
    QVERIFY(cups.run(QStringLiteral("pdfinfo"), {cups.outputFile()}, &info));
    // The whole page fits on a single sheet.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("History of Ana")), qPrintable(info));

    const QString prefix = QDir(cups.folder()).filePath(QStringLiteral("page"));
    // Renders the PDF at 50 dpi into a single PNG named from the prefix.
    QVERIFY(cups.run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), cups.outputFile(), prefix}));
    const QImage paper(prefix + QStringLiteral(".png"));
    QVERIFY(!paper.isNull());
    QRect ink;
    for (int y = 0; y < paper.height(); ++y) {
        for (int x = 0; x < paper.width(); ++x) {
            const QColor c = paper.pixelColor(x, y);
            // A pixel counts as ink when any of its channels is below 245; ink ends up as the
            // bounding box of all such pixels.
            if (qMin(c.red(), qMin(c.green(), c.blue())) < 245)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    // The page's proportions, not the window's; a printer may turn a sideways page.
    const double pageRatio = double(page->width()) / page->height();
    const double printed = double(ink.width()) / ink.height();
    // Either the printed shape or its turned form must be within 5 % of the page's ratio.
    QVERIFY2(qAbs(printed - pageRatio) < 0.05 * pageRatio || qAbs(1 / printed - pageRatio) < 0.05 * pageRatio,
             qPrintable(QStringLiteral("printed %1, page %2").arg(printed).arg(pageRatio)));
    cups.stop();
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
