#pragma once

#include "history/FinishedAttempt.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

// A history file where the program looks for it ($XDG_DATA_HOME/quorvane/history.sqlite), in a
// temporary folder of its own, and attempts to fill it with. XDG_DATA_HOME is put back as it was
// when the fixture goes.
class HistoryViewFixture final
{
    Q_DISABLE_COPY_MOVE(HistoryViewFixture)

public:
    HistoryViewFixture();
    ~HistoryViewFixture();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const;
    QString error() const { return m_error; }

    // Records the attempts through the history store, in order; each gets its UUID.
    bool record(QList<FinishedAttempt> &attempts);

    // The fixture's topics, in their order: ID and title.
    static QList<QPair<QString, QString>> topics();
    // The topic of question `number` (from 1) of every exam: the topics in turn.
    static QString topicOf(int number);
    // Gives the bank file the topics and each question of the three exams its topic.
    static bool addTopics(const QString &bank, int questions, QString *error);

    // A scored attempt of 58 questions, IDs 101 to 158 as the fixture banks number them: the
    // numbers in `missed` were answered wrong (answer 4 ticked alone), every other one right.
    static FinishedAttempt attempt(const QString &candidate, int exam, const QDateTime &ended, int minutes,
                                   const QSet<int> &missed, const QString &bank, bool withTopics = true);
    // `count` attempts of one candidate over the exams in turn, a few days apart, scores growing
    // with some scatter; the same for the same seed.
    static QList<FinishedAttempt> generated(const QString &candidate, int count, const QString &bank,
                                            const QDateTime &first, quint32 seed);

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
    QString m_error;
};
