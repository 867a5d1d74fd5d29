/*
 * Checks the figures HistoryFigures derives without any window: the share of right answers per
 * topic, the questions missed most often across attempts, and the shortening of a question's text
 * to its opening words. Each case is written as a compact text pattern that the helpers in the
 * anonymous namespace turn into AttemptQuestion lists or FinishedAttempt values. The results are
 * then turned back into strings, so one QCOMPARE checks both the order and the numbers.
 * missedMostOften is always fed the output of HistoryFigures::tally, so those two are tested
 * together.
 */
#include "historyview/HistoryFigures.h"

#include <QtTest>

namespace {

// "servers:1 servers:0 web:1": one question per word, its topic and whether it was right.
QList<AttemptQuestion> questions(const QString &pattern)
{
    QList<AttemptQuestion> list;
    // The pre-increment makes the first word question 101, the next 102, and so on.
    int id = 100;
    for (const QString &word : pattern.split(u' ', Qt::SkipEmptyParts)) {
        AttemptQuestion q;
        q.id = ++id;
        // The text before the first colon is the topic, so a word such as ":1" gives an empty
        // topic, which the cases use for questions without one.
        q.topic = word.section(u':', 0, 0);
        // Only an exact "1" counts as right; any other text, or none, is a wrong answer.
        q.right = word.section(u':', 1, 1) == QLatin1String("1");
        list.append(q);
    }
    return list;
}

// "title right/asked percent" per topic, in the order given.
QStringList shown(const QList<TopicShare> &shares)
{
    QStringList out;
    for (const TopicShare &s : shares)
        out << QStringLiteral("%1 %2/%3 %4").arg(s.title).arg(s.right).arg(s.asked).arg(s.percent());
    return out;
}

// An attempt of `exam`, ended `day` days after a fixed date, with these questions: "id:right".
FinishedAttempt attempt(int exam, int day, const QString &pattern)
{
    FinishedAttempt a;
    // A fresh UUID per attempt keeps two attempts with the same contents apart.
    a.id = QUuid::createUuid();
    a.exam = exam;
    // Each step of `day` ends the attempt one day later at noon UTC, so a larger day is a more
    // recent attempt.
    a.endedAt = QDateTime(QDate(2026, 1, 1).addDays(day), QTime(12, 0), Qt::UTC);
    for (const QString &word : pattern.split(u' ', Qt::SkipEmptyParts)) {
        AttemptQuestion q;
        // The ID comes from the word itself; the cases expect a question's number to be its place
        // in the word list, counting from 1.
        q.id = word.section(u':', 0, 0).toInt();
        q.right = word.section(u':', 1, 1) == QLatin1String("1");
        a.questions.append(q);
    }
    return a;
}

// "exam/number(id) missed/asked" per question.
QStringList shown(const QList<QuestionMisses> &list)
{
    QStringList out;
    for (const QuestionMisses &m : list)
        out << QStringLiteral("%1/%2(%3) %4/%5").arg(m.exam).arg(m.number).arg(m.id).arg(m.missed).arg(m.asked);
    return out;
}

} // namespace

// Data-driven tests: each `_data` slot lists named rows and the slot of the same name runs once
// per row.
class TestHistoryFigures final : public QObject
{
    Q_OBJECT

private slots:
    void topicBreakdown_data()
    {
        QTest::addColumn<QString>("questions");
        QTest::addColumn<QStringList>("expected");

        // Mail, with none right, is the weakest and comes first; titles come from the hash, so the
        // topic "web" shows as "Web".
        QTest::newRow("weakest first")
            << "servers:1 servers:1 web:0 web:1 mail:0 mail:0"
            << QStringList{"mail 0/2 0", "Web 1/2 50", "Servers 2/2 100"};
        // 1/3 and 2/6 are the same share: the title decides, letter case aside.
        QTest::newRow("equal shares by title")
            << "web:1 web:0 web:0 servers:1 servers:1 servers:0 servers:0 servers:0 servers:0 mail:0 mail:1 mail:0"
            << QStringList{"mail 1/3 33", "Servers 2/6 33", "Web 1/3 33"};
        // When every question has an empty topic there is no breakdown at all, not a single
        // untitled row.
        QTest::newRow("a bank without topics") << ":1 :0 :0" << QStringList{};
        QTest::newRow("no questions") << "" << QStringList{};
        // A topic missing from the titles hash is shown by its ID and sorted among the others by
        // its share.
        QTest::newRow("a topic the bank has no title for")
            << "servers:0 dns:1" << QStringList{"Servers 0/1 0", "dns 1/1 100"};
        // Questions without a topic are gathered under their own title and sorted by share like
        // any topic, so 1/2 comes before 2/2.
        QTest::newRow("questions without a topic among others")
            << "servers:1 :0 :1 servers:1" << QStringList{"Without a topic 1/2 50", "Servers 2/2 100"};
        // Two thirds round to 67, one sixth to 17; halves go up.
        QTest::newRow("rounding") << "web:1 web:1 web:0 mail:1 mail:0 mail:0 mail:0 mail:0 mail:0 servers:1 servers:0"
                                  << QStringList{"mail 1/6 17", "Servers 1/2 50", "Web 2/3 67"};
    }

    void topicBreakdown()
    {
        QFETCH(QString, questions);
        QFETCH(QStringList, expected);
        // Mail keeps a lowercase title so that the equal-shares case shows the title order ignores
        // letter case.
        const QHash<QString, QString> titles{{"servers", "Servers"}, {"web", "Web"}, {"mail", "mail"}};
        // The scope prefix reaches the helper, which the local QString named `questions` hides.
        QCOMPARE(shown(HistoryFigures::topicBreakdown(::questions(questions), titles)), expected);
    }

    void missedMostOften_data()
    {
        QTest::addColumn<QList<FinishedAttempt>>("attempts");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");

        // 101 is missed in all three attempts and 102 in two; 103 is never missed and is left out.
        // With a limit of 0, every missed question is expected.
        QTest::newRow("most misses first")
            << QList<FinishedAttempt>{attempt(1, 0, "101:0 102:0 103:1"), attempt(1, 1, "101:0 102:1 103:1"),
                                      attempt(1, 2, "101:0 102:0 103:1")}
            << 0 << QStringList{"1/1(101) 3/3", "1/2(102) 2/3"};
        // Two misses of two beat two misses of three.
        QTest::newRow("equal misses, the greater share first")
            << QList<FinishedAttempt>{attempt(1, 0, "101:0 102:0"), attempt(1, 1, "101:0 102:0"),
                                      attempt(1, 2, "101:1")}
            << 0 << QStringList{"1/2(102) 2/2", "1/1(101) 2/3"};
        // The same ID in two exams is two questions.
        QTest::newRow("exams apart")
            << QList<FinishedAttempt>{attempt(2, 0, "101:0"), attempt(1, 1, "101:0"), attempt(1, 2, "101:0")}
            << 0 << QStringList{"1/1(101) 2/2", "2/1(101) 1/1"};
        // All three have one miss of one, so exam decides, then number; 101 is number 2 because
        // 102 comes first in its attempt.
        QTest::newRow("equal in all, by exam then number")
            << QList<FinishedAttempt>{attempt(3, 0, "301:0 302:0"), attempt(1, 0, "102:1 101:0")}
            << 0 << QStringList{"1/2(101) 1/1", "3/1(301) 1/1", "3/2(302) 1/1"};
        // 103 leads with two misses; 101 and 102 tie at 1/1, and the limit of 2 keeps only 101,
        // the lower number.
        QTest::newRow("cut at the limit")
            << QList<FinishedAttempt>{attempt(1, 0, "101:0 102:0 103:0"), attempt(1, 1, "103:0")}
            << 2 << QStringList{"1/1(103) 2/2", "1/1(101) 1/1"};
        QTest::newRow("nothing missed") << QList<FinishedAttempt>{attempt(1, 0, "101:1 102:1")} << 0 << QStringList{};
        // The place of a question is where the most recent attempt had it, whatever the list's order.
        QTest::newRow("number from the most recent attempt")
            << QList<FinishedAttempt>{attempt(1, 5, "102:1 101:0"), attempt(1, 0, "101:0 102:1")}
            << 0 << QStringList{"1/2(101) 2/2"};
        // An empty list gives nothing, whatever the limit.
        QTest::newRow("no attempts") << QList<FinishedAttempt>{} << 10 << QStringList{};
    }

    void missedMostOften()
    {
        QFETCH(QList<FinishedAttempt>, attempts);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        // The limit applies to the tally of all attempts, not to each attempt.
        QCOMPARE(shown(HistoryFigures::missedMostOften(HistoryFigures::tally(attempts), limit)), expected);
    }

    void openingWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        // The single ellipsis character marks a cut and counts toward the length.
        const QString dots = QString(QChar(0x2026));
        QTest::newRow("short enough") << "Which port does DNS use?" << 40 << "Which port does DNS use?";
        // A text exactly as long as the limit is kept whole, with no ellipsis.
        QTest::newRow("exactly the length") << "abc def" << 7 << "abc def";
        // "Which port does the" is 19 characters, and with the ellipsis it makes the length of 20.
        QTest::newRow("cut at a word") << "Which port does the service use by default?" << 20 << "Which port does the" + dots;
        // Line breaks, tabs and runs of spaces collapse to single spaces before the length is
        // measured.
        QTest::newRow("line breaks and runs of spaces") << "Which\n\nport   does\tit use?" << 40 << "Which port does it use?";
        // The comma before the cut is dropped: "First, second" is 13 characters plus the ellipsis,
        // 14 of the 15 allowed.
        QTest::newRow("a comma before the cut") << "First, second, third fourth" << 15 << "First, second" + dots;
        // A single word longer than the limit is cut inside it: nine letters and the ellipsis make
        // 10.
        QTest::newRow("one long word") << "Supercalifragilistic" << 10 << "Supercali" + dots;
        QTest::newRow("empty") << "" << 10 << "";
    }

    void openingWords()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, expected);
        const QString words = HistoryFigures::openingWords(text, length);
        QCOMPARE(words, expected);
        // In every case the result, ellipsis included, fits within the length.
        QVERIFY(words.size() <= length);
    }
};

QTEST_APPLESS_MAIN(TestHistoryFigures)
#include "tst_historyfigures.moc"
