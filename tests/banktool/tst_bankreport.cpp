/*
 * Tests the figures ExamFigures reports for one exam's keys. Each row of figures_data describes
 * ten questions as Entry values. figures writes them with examSource as exam1.yaml, builds a bank
 * with BankBuilder and reads exam 1's key table IIS_Exam11 back. reportLines must then equal the
 * expected lines exactly. The warnings it must return are the expected lines that start with "
 * warning: ", without that prefix, so other report lines such as the text-layout notes are not
 * warnings.
 */
#include "SourceFixture.h"

#include "BankBuilder.h"
#include "ExamFigures.h"
#include "StoredQuestion.h"

#include "bank/BankConnection.h"

#include <QtTest>

namespace {

// Used both as the fixture's question count and as questionsPerExam, so the builder accepts an
// exam of ten questions.
constexpr int Questions = 10;

// One question of exam 1's source: `keys` holds the correct positions, "13" for answers 1 and 3.
struct Entry
{
    QString question;
    std::array<QString, 4> answers;
    // Digits 1 to 4; examSource marks answer k correct when keys holds the digit k.
    QString keys;
    QString explanation;
};

// Ten single-answer questions keyed 1 2 3 4 1 2 3 4 1 2, with four answers of equal length.
QList<Entry> balanced()
{
    QList<Entry> entries;
    for (int q = 1; q <= Questions; ++q) {
        Entry e;
        e.question = QStringLiteral("Question %1? (Choose one.)").arg(q);
        for (int k = 0; k < 4; ++k)
            e.answers[k] = QStringLiteral("Answer %1 of question %2").arg(k + 1).arg(q);
        // (q - 1) % 4 + 1 cycles 1 2 3 4, so positions 1 and 2 are correct three times and 3 and 4
        // twice, the even line below. Each answer of questions 1 to 9 is 22 characters, as "Answer
        // 1 of question 1".
        e.keys = QString::number((q - 1) % 4 + 1);
        e.explanation = QStringLiteral("Because of %1.").arg(q);
        entries.append(e);
    }
    return entries;
}

// Overwrites the keys of the first keys.size() questions and rewrites their choose phrase to
// match, so "13" gives "(Choose two.)". Each key must hold one to four digits, since its length
// picks the count word.
QList<Entry> keyed(const QStringList &keys)
{
    static const QStringList counts{"one", "two", "three", "four"};
    QList<Entry> entries = balanced();
    for (qsizetype q = 0; q < keys.size(); ++q) {
        entries[q].keys = keys.at(q);
        entries[q].question = QStringLiteral("Question %1? (Choose %2.)").arg(q + 1).arg(counts.at(keys.at(q).size() - 1));
    }
    return entries;
}

// Every text as a literal block, so it reaches the bank line for line.
QByteArray block(const QString &text, int indent)
{
    QByteArray out = "|\n";
    // An empty line gets no indent; every other line is indented past its key: six under question
    // and explanation, ten under an answer's text, which sits at eight.
    for (const QString &line : text.split(u'\n'))
        out += line.isEmpty() ? QByteArray("\n") : QByteArray(indent, ' ') + line.toUtf8() + '\n';
    return out;
}

QByteArray examSource(const QList<Entry> &entries)
{
    QByteArray text = "exam: 1\nquestions:\n";
    for (qsizetype q = 0; q < entries.size(); ++q) {
        const Entry &e = entries.at(q);
        // IDs run from 1 in list order, so entries[q] becomes ID q + 1 in the report.
        text += "  - id: " + QByteArray::number(q + 1) + "\n    question: " + block(e.question, 6) + "    answers:\n";
        for (int k = 0; k < 4; ++k) {
            text += "      - text: " + block(e.answers[k], 10);
            if (e.keys.contains(QString::number(k + 1)))
                text += "        correct: true\n";
        }
        text += "    explanation: " + block(e.explanation, 6);
    }
    return text;
}

const QString NoChooseTwo = QStringLiteral("none (no choose-two questions)");
const QString AllEqual = QStringLiteral("none (every question's answers are equally long)");

// The counting lines that head every exam's report.
QStringList head(int single, int multi, const QString &positions, const QString &longest, const QString &chooseTwo,
                 const QString &unequal = AllEqual)
{
    // The first line fixes the count at ten questions and no exhibits; unequal defaults to the
    // all-equal line.
    return {QStringLiteral("exam 1: 10 questions, %1 single-answer, %2 multi-answer, 0 with an exhibit").arg(single).arg(multi),
            QStringLiteral("  correct answers by position: ") + positions,
            QStringLiteral("  key is the longest answer: ") + longest,
            QStringLiteral("  most frequent choose-two key: ") + chooseTwo,
            QStringLiteral("  answer lengths most unequal (longest / shortest characters): ") + unequal};
}

} // namespace

// Needed for QList<Entry> to serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Entry>)

class TestBankReport final : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
};

void TestBankReport::figures_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QStringList>("expected");

    const QString even = QStringLiteral("1: 3, 2: 3, 3: 2, 4: 2");
    QTest::newRow("no cue") << balanced() << head(10, 0, even, "0 of 10 single-answer questions (0 %)", NoChooseTwo);

    QList<Entry> longest = balanced();
    // Question q + 1 is keyed at position q + 1, so these lengthen the key of IDs 1 to 4 from 22
    // to 30 characters.
    for (int q = 0; q < 4; ++q)
        longest[q].answers[q] += QStringLiteral(" in full");
    longest[4].answers[0] += QStringLiteral(" in full"); // the key ties with a distractor: not the longest
    longest[4].answers[2] += QStringLiteral(" in full");
    QList<Entry> longestAtLimit = longest;
    // Restoring ID 4's key leaves 3 of 10, exactly 30 %, which draws no warning; with ID 4 as well
    // the share is 40 % and a warning follows.
    longestAtLimit[3].answers[3] = balanced()[3].answers[3];
    const QString longerBy8 = QStringLiteral("ID 1 30 / 22 = 1.4, ID 2 30 / 22 = 1.4, ID 3 30 / 22 = 1.4, ID 5 30 / 22 = 1.4");
    QTest::newRow("key longest in 30 %")
        << longestAtLimit << head(10, 0, even, "3 of 10 single-answer questions (30 %)", NoChooseTwo, longerBy8);
    QTest::newRow("key longest in 40 %")
        << longest
        << head(10, 0, even, "4 of 10 single-answer questions (40 %)", NoChooseTwo,
                "ID 1 30 / 22 = 1.4, ID 2 30 / 22 = 1.4, ID 3 30 / 22 = 1.4, ID 4 30 / 22 = 1.4, ID 5 30 / 22 = 1.4")
               + QStringList{"  warning: the key is the longest answer in 4 of 10 single-answer questions (40 %; at most 30 %)"};

    QList<Entry> longestThird = longestAtLimit;
    // ID 10 becomes a three-answer question, so 3 of 9 single-answer questions is 33.3 %, over the
    // limit, and its old key 2 swapped for 2, 3 and 4 makes every position 3.
    longestThird[9].keys = QStringLiteral("234");
    longestThird[9].question = QStringLiteral("Question 10? (Choose three.)");
    QTest::newRow("key longest in a third, shown to a tenth")
        << longestThird
        << head(9, 1, "1: 3, 2: 3, 3: 3, 4: 3", "3 of 9 single-answer questions (33.3 %)", NoChooseTwo, longerBy8)
               + QStringList{"  warning: the key is the longest answer in 3 of 9 single-answer questions (33.3 %; at most 30 %)"};

    QTest::newRow("choose three is multi-answer, not choose-two")
        << keyed({"1", "2", "3", "4", "1", "2", "3", "4", "1", "234"})
        << head(9, 1, "1: 3, 2: 3, 3: 3, 4: 3", "0 of 9 single-answer questions (0 %)", NoChooseTwo);
    // Five "13" and one "24" make six choose-two questions; five is the limit itself, so no
    // warning.
    QTest::newRow("same pair keys 5 choose-two questions")
        << keyed({"13", "13", "13", "13", "13", "24", "2", "4", "2", "4"})
        << head(4, 6, "1: 5, 2: 3, 3: 5, 4: 3", "0 of 4 single-answer questions (0 %)",
                "answers 1 and 3, 5 of 6 choose-two questions");
    // Six of eight exceeds the count of five: the limit is a count, not a share.
    QTest::newRow("same pair keys 6 choose-two questions")
        << keyed({"13", "13", "13", "13", "13", "13", "24", "24", "2", "4"})
        << head(2, 8, "1: 6, 2: 3, 3: 6, 4: 3", "0 of 2 single-answer questions (0 %)",
                "answers 1 and 3, 6 of 8 choose-two questions")
               + QStringList{"  warning: answers 1 and 3 are the key of 6 of 8 choose-two questions (at most 5)"};
    // Tied pairs are both named, joined by " / ".
    QTest::newRow("most frequent pairs tie")
        << keyed({"12", "12", "34", "34", "1", "2", "3", "4", "1", "2"})
        << head(6, 4, "1: 4, 2: 4, 3: 3, 4: 3", "0 of 6 single-answer questions (0 %)",
                "answers 1 and 2 / answers 3 and 4, 2 of 4 choose-two questions");

    // Position 1 correct 4 times against 2 is exactly half and draws nothing; in the next row
    // position 4 correct once is under half of 4 and warns.
    QTest::newRow("a position correct half as often")
        << keyed({"1", "1", "1", "1", "2", "2", "3", "3", "4", "4"})
        << head(10, 0, "1: 4, 2: 2, 3: 2, 4: 2", "0 of 10 single-answer questions (0 %)", NoChooseTwo);
    QTest::newRow("a position correct less than half as often")
        << keyed({"1", "1", "1", "1", "2", "2", "3", "3", "3", "4"})
        << head(10, 0, "1: 4, 2: 2, 3: 3, 4: 1", "0 of 10 single-answer questions (0 %)", NoChooseTwo)
               + QStringList{"  warning: answer 4 is correct once, less than half as often as answer 1 (4 times)"};

    // Answers are 22 characters; the ratio ranks them, the difference breaks a tie, and only five are listed.
    QList<Entry> unequal = balanced();
    unequal[1].answers[3] += QStringLiteral(" and more");   // 31 / 22
    unequal[2].answers[0] = QStringLiteral("Yes");          // 22 / 3
    unequal[3].answers[1] = QString(44, u'x');              // 44 / 22
    unequal[4].answers[2] = QStringLiteral("Answer");       // 22 / 6
    unequal[5].answers[3] = QString(66, u'x');              // 66 / 22
    unequal[6].answers[0] = QStringLiteral("Answer of 7");  // 22 / 11
    // Ranked by ratio 7.3, 3.7, 3.0, then ID 4 and ID 7 tie at 2.0 and ID 4's difference of 22
    // beats ID 7's 11; ID 2 at 31 / 22 = 1.4 is sixth and left out.
    QTest::newRow("answers unequal in length")
        << unequal
        << head(10, 0, even, "0 of 10 single-answer questions (0 %)", NoChooseTwo,
                "ID 3 22 / 3 = 7.3, ID 5 22 / 6 = 3.7, ID 6 66 / 22 = 3.0, ID 4 44 / 22 = 2.0, ID 7 22 / 11 = 2.0");

    // ID 1 keyed once says two, ID 2 keyed twice says one, ID 3 says nothing. The choose-two count
    // follows the keys: ID 2 is the only choose-two question, and ID 3 still counts as
    // single-answer.
    QList<Entry> chooseCounts = keyed({"1", "23", "3", "4", "1", "2", "3", "4", "1", "2"});
    chooseCounts[0].question = QStringLiteral("Question 1? (Choose two.)");
    chooseCounts[1].question = QStringLiteral("Question 2? (Choose one.)");
    chooseCounts[2].question = QStringLiteral("Question 3?");
    QTest::newRow("choose counts that disagree or are missing")
        << chooseCounts
        << head(9, 1, "1: 3, 2: 3, 3: 3, 4: 2", "0 of 9 single-answer questions (0 %)",
                "answers 2 and 3, 1 of 1 choose-two questions")
               + QStringList{"  warning: ID 1, question: says \"(Choose two.)\", but 1 answer is correct",
                             "  warning: ID 2, question: says \"(Choose one.)\", but 2 answers are correct",
                             "  warning: ID 3, question: does not say how many answers to choose; end it with \"(Choose one.)\""};

    QList<Entry> texts = balanced();
    // 5 + 75 = 80 characters without a blank, one over the 79 an answer line holds, so the chopped
    // copy raises nothing. ID 1's longer answer is "Use " plus the run, 84 characters, hence 84 /
    // 22 in the length line.
    const QString answerRun = QStringLiteral("/srv/") + QString(75, u'a');
    texts[0].answers[1] = QStringLiteral("Use ") + answerRun;                        // 80 characters
    texts[0].answers[2] = QStringLiteral("Use ") + answerRun.chopped(1);             // 79: fits
    // 85 unbroken characters exceed the question box's 84 a line; the 84 in ID 3 fit.
    texts[1].question = QStringLiteral("Question 2 reads %1 today? (Choose one.)").arg(QString(85, u'q'));
    texts[2].question = QStringLiteral("Question 3 reads %1 today? (Choose one.)").arg(QString(84, u'q'));
    // 23 + 25 × 10 - 1 = 272 characters, expected to need four lines; answer 2 at 23 + 21 × 10 - 1
    // = 232 must stay within the three shown.
    texts[2].answers[3] = QString(QStringLiteral("Answer 4 of question 3 ") + QStringLiteral("and so on ").repeated(25)).trimmed();
    texts[2].answers[1] = QString(QStringLiteral("Answer 2 of question 3 ") + QStringLiteral("and so on ").repeated(21)).trimmed();
    // Two breaks inside a sentence: the first is quoted and the rest counted as "and 1 more".
    texts[3].question = QStringLiteral("Which of these is the network\naddress of the subnet? (Choose\none.)");
    texts[4].explanation = QStringLiteral("Because the mask\nis /27.");
    // Breaks that set off an indented command line are expected to raise nothing for ID 6.
    texts[5].question = QStringLiteral("A script holds this line:\n    rm -rf /tmp/build\nWhat does it do? (Choose one.)");
    QTest::newRow("texts that sit badly")
        << texts
        << head(10, 0, even, "0 of 10 single-answer questions (0 %)", NoChooseTwo, "ID 3 272 / 22 = 12.4, ID 1 84 / 22 = 3.8")
               + QStringList{
                   "  ID 1, answer2: \"" + answerRun + "\" is 80 characters without a blank; the answer box shows 79 a line",
                   "  ID 2, question: \"" + QString(85, u'q') + "\" is 85 characters without a blank; the question box shows 84 a line",
                   "  ID 3, answer4: takes 4 lines; the answer box shows 3 without scrolling",
                   "  ID 4, question: line break inside a sentence: \"the network / address of\" and 1 more",
                   "  ID 5, explanation: line break inside a sentence: \"the mask / is /27.\""};
}

void TestBankReport::figures()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QStringList, expected);

    // Builds a source set for ten questions and writes the row's exam into it as exam1.yaml.
    SourceFixture fixture(Questions);
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.write(QStringLiteral("exam1.yaml"), examSource(entries)));
    BankBuildOptions options;
    options.questionsPerExam = Questions;
    BankBuilder builder(fixture.sourcesDir(), fixture.outputPath(), options);
    const bool built = builder.build();
    // On failure the first build problem is shown.
    QVERIFY2(built, qPrintable(builder.problems().isEmpty() ? QString() : builder.problems().first().toString()));

    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.outputPath());
    QVERIFY2(bank, qPrintable(error));
    const auto key = StoredQuestion::readTable(*bank, QStringLiteral("IIS_Exam11"), &error);
    QVERIFY2(key, qPrintable(error));
    const ExamFigures figures = ExamFigures::of(1, *key);
    QCOMPARE(figures.reportLines(), expected);

    // Keeps only the warning lines and strips their prefix, so warnings() must hold the bare texts
    // in report order.
    QStringList warnings = expected.filter(QStringLiteral("  warning: "));
    warnings.replaceInStrings(QStringLiteral("  warning: "), QString());
    QCOMPARE(figures.warnings(), warnings);
}

QTEST_MAIN(TestBankReport)
#include "tst_bankreport.moc"
