#pragma once

#include "history/FinishedAttempt.h"

#include <QHash>
#include <QList>
#include <QString>

// How one topic went in one attempt.
struct TopicShare final
{
    QString topic; // the bank's ID of the topic; empty for the questions that name none
    QString title;
    int right = 0;
    int asked = 0;

    // The share right in whole percent, halves rounded up.
    int percent() const;
};

// One question as it went across a candidate's attempts.
struct QuestionMisses final
{
    int exam = 0;
    int id = 0;
    int number = 0; // its place in the exam (from 1), as the most recent attempt met it
    int missed = 0;
    int asked = 0;
};

// The figures the history window shows beside the attempts themselves. Pure rules over values,
// so that what the charts draw and the tables read is decided in one place.
class HistoryFigures final
{
public:
    // Share right per topic, weakest first; equal shares by title, then by topic ID. Empty
    // where no question names a topic (the bank names none). A topic the titles lack is shown by
    // its ID; questions without a topic among others that have one make a group of their own.
    static QList<TopicShare> topicBreakdown(const QList<AttemptQuestion> &questions,
                                            const QHash<QString, QString> &titles);

    // How often each question of the attempts was asked and missed, and its place in the most
    // recent attempt that asked it.
    static QList<QuestionMisses> tally(const QList<FinishedAttempt> &attempts);
    // The questions missed in the most attempts, at most `limit` of them (all for 0): the most
    // misses first, then the greater share of misses, then by exam and number. A question never
    // missed is not among them.
    static QList<QuestionMisses> missedMostOften(QList<QuestionMisses> tallies, int limit);

    // The start of a question's text on one line: whole words up to `length` characters, with an
    // ellipsis where words were left out; a first word longer than that is cut.
    static QString openingWords(const QString &text, int length);

    // The title of the group of questions that name no topic.
    static QString withoutTopicTitle();
};
