/*
 * Works out, from plain lists of attempts and their questions, the figures the history window
 * draws and lists. These are the share right per topic in one attempt, how often each question was
 * asked and missed across attempts, the questions missed most among such counts, and a one-line
 * opening of a question's text. Every function takes values and returns values and keeps no state,
 * so each result depends only on its arguments. missedMostOften filters and orders lists of the
 * kind tally returns.
 */
#include "HistoryFigures.h"

#include <QCoreApplication>

#include <algorithm>

int TopicShare::percent() const
{
    // Adding asked before dividing by 2 * asked adds a half, so halves round up. For 1 of 8 this
    // gives (200 + 8) / 16 = 13, which is 12.5 rounded up. For 2 of 3 it gives 403 / 6 = 67.
    // Nothing asked gives 0 rather than a division by zero.
    return asked > 0 ? (200 * right + asked) / (2 * asked) : 0;
}

QString HistoryFigures::withoutTopicTitle()
{
    return QCoreApplication::translate("HistoryFigures", "Without a topic");
}

QList<TopicShare> HistoryFigures::topicBreakdown(const QList<AttemptQuestion> &questions,
                                                 const QHash<QString, QString> &titles)
{
    // An empty list of questions, or one where every topic is empty, gives an empty result.
    const bool anyTopic = std::any_of(questions.begin(), questions.end(),
                                      [](const AttemptQuestion &q) { return !q.topic.isEmpty(); });
    if (!anyTopic)
        return {};
    // Maps each topic to its place in shares, so each topic, the empty one included, has one
    // entry, kept in the order first met.
    QHash<QString, qsizetype> index;
    QList<TopicShare> shares;
    for (const AttemptQuestion &question : questions) {
        auto found = index.constFind(question.topic);
        if (found == index.constEnd()) {
            const QString title = question.topic.isEmpty() ? withoutTopicTitle()
                                                           : titles.value(question.topic, question.topic);
            found = index.insert(question.topic, shares.size());
            shares.append({question.topic, title, 0, 0});
        }
        // The reference stays valid because shares grows only before it is taken, never while it
        // is used.
        TopicShare &share = shares[*found];
        ++share.asked;
        if (question.right)
            ++share.right;
    }
    // The products are taken in 64 bits so large counts cannot overflow an int. For 1 of 3 against
    // 2 of 6, both products are 6, so the order falls to the titles.
    std::sort(shares.begin(), shares.end(), [](const TopicShare &a, const TopicShare &b) {
        // Compared as fractions, so that 1/3 and 2/6 are the tie they are.
        const qint64 left = qint64(a.right) * b.asked;
        const qint64 right = qint64(b.right) * a.asked;
        if (left != right)
            return left < right;
        // Titles are compared without case first, then exactly, then by topic ID, so the order is
        // total even for titles that differ only in case.
        if (const int byTitle = a.title.compare(b.title, Qt::CaseInsensitive); byTitle != 0)
            return byTitle < 0;
        if (const int exact = a.title.compare(b.title); exact != 0)
            return exact < 0;
        return a.topic < b.topic;
    });
    return shares;
}

QList<QuestionMisses> HistoryFigures::tally(const QList<FinishedAttempt> &attempts)
{
    // The most recent attempt names each question's place, so the oldest are counted first.
    QList<const FinishedAttempt *> inOrder;
    inOrder.reserve(attempts.size());
    for (const FinishedAttempt &attempt : attempts)
        inOrder.append(&attempt);
    // The stable sort keeps the given order among attempts that ended at the same moment; the
    // later of them sets the question's place below.
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const FinishedAttempt *a, const FinishedAttempt *b) { return a->endedAt < b->endedAt; });

    // A question is keyed by its exam and its ID, so the same ID in two exams is counted apart.
    QHash<QPair<int, int>, qsizetype> index;
    QList<QuestionMisses> all;
    for (const FinishedAttempt *attempt : std::as_const(inOrder)) {
        for (qsizetype place = 0; place < attempt->questions.size(); ++place) {
            const AttemptQuestion &question = attempt->questions.at(place);
            const QPair<int, int> key(attempt->exam, question.id);
            auto found = index.constFind(key);
            if (found == index.constEnd()) {
                found = index.insert(key, all.size());
                all.append({attempt->exam, question.id, 0, 0, 0});
            }
            QuestionMisses &misses = all[*found];
            // This is overwritten each time the question is met. A question at place 3 in an older
            // attempt and place 7 in a newer one ends with number 7.
            misses.number = int(place) + 1;
            ++misses.asked;
            if (!question.right)
                ++misses.missed;
        }
    }
    return all;
}

QList<QuestionMisses> HistoryFigures::missedMostOften(QList<QuestionMisses> all, int limit)
{
    // Questions with no misses are dropped before sorting.
    all.erase(std::remove_if(all.begin(), all.end(), [](const QuestionMisses &m) { return m.missed == 0; }), all.end());
    // If missed counts are equal, the greater share comes first. For 2 of 4 against 2 of 5, the
    // products are 2 * 5 = 10 and 2 * 4 = 8, so 2 of 4 leads. Exam, number and ID then make the
    // order total.
    std::sort(all.begin(), all.end(), [](const QuestionMisses &a, const QuestionMisses &b) {
        if (a.missed != b.missed)
            return a.missed > b.missed;
        const qint64 left = qint64(a.missed) * b.asked;
        const qint64 right = qint64(b.missed) * a.asked;
        if (left != right)
            return left > right;
        if (a.exam != b.exam)
            return a.exam < b.exam;
        if (a.number != b.number)
            return a.number < b.number;
        return a.id < b.id;
    });
    // A limit of 0 or less keeps every question.
    if (limit > 0 && all.size() > limit)
        all.resize(limit);
    return all;
}

QString HistoryFigures::openingWords(const QString &text, int length)
{
    // Runs of white space, line breaks included, become single spaces, and the ends are trimmed.
    const QString line = text.simplified();
    // A length of 0 or less gives an empty string; a line that fits is returned whole.
    if (line.size() <= length || length <= 0)
        return length <= 0 ? QString() : line;
    const QChar ellipsis(0x2026);
    // The ellipsis takes one of the characters.
    const qsizetype room = length - 1;
    // The text before a space found at or before index room has at most room characters. For
    // "alpha beta gamma" at length 12, room is 11 and the space at index 10 is found, which gives
    // "alpha beta…", 11 characters.
    qsizetype cut = line.lastIndexOf(u' ', room);
    // Where no space is found, the first word is too long and is cut hard: "extraordinary" at
    // length 5 gives "extr…".
    if (cut <= 0)
        return line.left(room) + ellipsis;
    QString start = line.left(cut);
    // A sentence's last mark before the cut would read oddly before the ellipsis.
    while (!start.isEmpty() && QStringLiteral(",;:").contains(start.back()))
        start.chop(1);
    return start + ellipsis;
}
