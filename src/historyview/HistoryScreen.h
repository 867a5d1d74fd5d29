#pragma once

#include "AttemptSource.h"
#include "BankTexts.h"

#include "app/screenkit/Screen.h"

#include <functional>
#include <memory>

class FigureTable;
class QComboBox;
class QGridLayout;
class QScrollArea;
class QLabel;
class QPushButton;
class QStackedWidget;
class ScoreChart;
class TopicChart;

// frmHistory: a candidate's finished exams. The scores over time per exam with the pass mark,
// the attempts in a sortable table, and for the attempt chosen there the share right per topic
// and the questions missed; across all attempts, the questions missed most often. Each chart
// has a table beside it with the same figures. The attempts can be saved as CSV, the page
// printed, and a candidate's history cleared.
class HistoryScreen final : public Screen
{
    Q_OBJECT

public:
    // Opens the history each time the screen loads; the window holds it until it unloads.
    using SourceOpener = std::function<std::unique_ptr<AttemptSource>()>;

    static constexpr int OftenMissedCount = 10;
    static constexpr int OpeningLength = 70;

    HistoryScreen(SourceOpener opener, ScreenContext &context);
    ~HistoryScreen() override;

    // Reads the history again and shows the candidate chosen before, or the most recent one.
    void reload();
    void chooseCandidate(const QString &name);
    QString chosenCandidate() const { return m_chosen; }
    // The attempt the breakdown shows; null while there is none.
    QUuid chosenAttempt() const { return m_chosenAttempt; }
    // The questions missed most often are counted after the window's first frame; this counts
    // them now if they are still to be counted.
    void countOftenMissed()
    {
        if (m_oftenPending)
            showOftenMissed();
    }

    void saveAttempts();
    void saveQuestions();
    void printPage();
    void clearHistory();
    void returnToMain();

    // "(no name)" for the empty name a candidate may have typed.
    static QString shownName(const QString &candidate);

protected:
    QWidget *buildWindow() override;
    void load() override;
    void activate() override;
    void unloading() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class CsvKind { Attempts, Questions };

    QWidget *buildHistoryPage();
    // A section of the page: its heading above its parts.
    QWidget *block(const char *name, QLabel *title, const QList<QWidget *> &parts, QWidget *parent);
    // Puts the sections side by side where the page is wide enough for them, else one below another.
    void arrange();
    QWidget *buildEmptyPage();
    QLabel *heading(const QString &text, QWidget *buddy, QWidget *parent);
    // Sizes given in lines and characters of the window's text, again at each zoom.
    void fitToFont();
    void fitEmptyText();
    void showPage(int index);

    void showNothing(const QString &title, const QString &text);
    void showCandidate();
    void showAttempt(const QUuid &id);
    void showOftenMissed();
    void attemptRowChanged();
    // Gives each attempt all its questions; false with the reason.
    bool withQuestions(QList<FinishedAttempt> *attempts, QString *error);
    // Texts by ID of the exam's questions in the bank the attempt came from; empty where it
    // cannot be read, and the page says so.
    const QHash<int, QString> &questionTexts(const QString &bank, int exam);
    void noteUnreadTexts(const QString &reason);
    void saveCsv(CsvKind kind);
    void setActionsEnabled(bool enabled);
    void tellStatus(const QString &text);

    SourceOpener m_opener;
    std::unique_ptr<AttemptSource> m_source;
    BankTexts m_texts;
    QString m_revision;

    // Kept over an unload: the window comes back to the same candidate.
    QString m_chosen;
    QUuid m_chosenAttempt;
    bool m_chosenIsLatest = true;
    // The chosen candidate's attempts, oldest first, while the window is loaded.
    QList<FinishedAttempt> m_attempts;
    bool m_oftenPending = false;
    QStringList m_unreadTexts;

    QWidget *m_page = nullptr;
    QScrollArea *m_scroll = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_blocks;
    bool m_wide = false;
    bool m_arranged = false;
    QLabel *m_candidateLabel = nullptr;
    QComboBox *m_candidateBox = nullptr;
    QLabel *m_summary = nullptr;
    QStackedWidget *m_content = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyText = nullptr;
    ScoreChart *m_scoreChart = nullptr;
    FigureTable *m_attemptTable = nullptr;
    QLabel *m_breakdownHeading = nullptr;
    QStackedWidget *m_topicArea = nullptr;
    TopicChart *m_topicChart = nullptr;
    FigureTable *m_topicTable = nullptr;
    QLabel *m_noTopics = nullptr;
    FigureTable *m_missedTable = nullptr;
    FigureTable *m_oftenTable = nullptr;
    QLabel *m_textsNote = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_saveAttempts = nullptr;
    QPushButton *m_saveQuestions = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_clear = nullptr;
};
