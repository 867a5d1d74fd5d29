/*
 * Checks that TextBoxFit's line counts for the exam screen's question and answer boxes match how
 * the real QPlainTextEdit lays out the same text, and tests its helpers longestRun and
 * breaksInsideSentences. One ShellFixture for the whole case shows the exam screen in
 * initTestCase, and box() looks up the two edits by their control names there. Each wrapping row
 * compares the figure's count with the lines counted from the edit's own text layout.
 * cleanupTestCase destroys the shell.
 */
#include "ShellFixture.h"

#include "TextBoxFit.h"

#include "app/widgets/Look.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

const ScreenName ExamScreen = ScreenNames::ExamScreen1;

// The exam screen's box that the tool's figures stand for.
const TextBoxFit &figures(const QString &box)
{
    // Only "answer" selects AnswerBoxFit; any other string selects the question box, and boxName
    // maps names the same way.
    return box == QLatin1String("answer") ? AnswerBoxFit : QuestionBoxFit;
}

QString boxName(const QString &box)
{
    return box == QLatin1String("answer") ? QStringLiteral("text2(1)") : QStringLiteral("text2(0)");
}

// The lines the box really lays the text out in.
int shownLines(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
    // Lines are summed over every block, so hard line breaks and empty lines count; an empty text
    // still has one block with one line, which gives the "empty" row its 1.
    int lines = 0;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        box->document()->documentLayout()->blockBoundingRect(block); // lays the block out
        lines += block.layout()->lineCount();
    }
    return lines;
}

} // namespace

class TestTextBoxFit final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wrapsAsTheBoxDoes_data();
    void wrapsAsTheBoxDoes();
    void answerBoxShowsItsLinesWithoutScrolling();
    void longestRun_data();
    void longestRun();
    void breaksInsideSentences_data();
    void breaksInsideSentences();

private:
    QPlainTextEdit *box(const QString &which) const
    {
        return m_shell->control<QPlainTextEdit>(ExamScreen, boxName(which));
    }

    // Held through a pointer so cleanupTestCase can destroy the shell, and the widgets it made, at
    // a chosen point.
    std::unique_ptr<ShellFixture> m_shell;
};

void TestTextBoxFit::initTestCase()
{
    // As the program does before it shows a screen: Courier New is drawn with Liberation Mono.
    Look::installFontSubstitutes();
    m_shell = std::make_unique<ShellFixture>(4);
    QVERIFY2(m_shell->isValid(), qPrintable(m_shell->bank().error()));
    // The exam selection is set before the screen is shown.
    m_shell->values().ExamSelector = 1;
    m_shell->screens().show(ExamScreen);
    QVERIFY(box(QStringLiteral("answer")) && box(QStringLiteral("question")));
    QCoreApplication::sendPostedEvents(); // the boxes take their size
}

void TestTextBoxFit::cleanupTestCase()
{
    m_shell.reset();
}

void TestTextBoxFit::wrapsAsTheBoxDoes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    // Makes a string of `length` copies of c, 'x' unless given.
    const auto run = [](int length, char c = 'x') { return QString(length, QLatin1Char(c)); };
    // 79 characters fill an answer line and 80 wrap; the question box holds 84.
    QTest::newRow("answer: a full line") << "answer" << run(79) << 1;
    QTest::newRow("answer: one character more") << "answer" << run(80) << 2;
    QTest::newRow("question: a full line") << "question" << run(84) << 1;
    QTest::newRow("question: one character more") << "question" << run(85) << 2;
    QTest::newRow("words wrap at the blank, not anywhere")
        << "answer" << run(40, 'a') + u' ' + run(70, 'b') + u' ' + run(40, 'c') << 3;
    // 77 + 1 + 1 = 79 characters fit; with 78 a's the b needs column 80 and wraps.
    QTest::newRow("last word ends at the edge") << "answer" << run(77, 'a') + u' ' + u'b' << 1;
    QTest::newRow("last word one past the edge") << "answer" << run(78, 'a') + u' ' + u'b' << 2;
    QTest::newRow("blank at the edge hangs") << "answer" << run(79, 'a') + u' ' + u'b' << 2;
    QTest::newRow("long run moves to a line of its own, then breaks")
        << "answer" << QStringLiteral("ab ") + run(100) << 3;
    QTest::newRow("line breaks and an empty line") << "answer" << QStringLiteral("one\ntwo\n\nfour") << 4;
    QTest::newRow("prose") << "question"
        << QStringLiteral("Refer to the exhibit. Host A and Host B can ping each other, and Host A can reach the "
                          "remote server. Host B cannot reach any address outside its own subnet. What is the "
                          "most likely cause? (Choose one.)")
        << 3;
    QTest::newRow("empty") << "answer" << QString() << 1;
}

void TestTextBoxFit::wrapsAsTheBoxDoes()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, lines);

    // The figures and the real box must both give the expected count, so they agree with each
    // other.
    QCOMPARE(figures(box).lineCount(text), lines);
    QCOMPARE(shownLines(this->box(box), text), lines);
}

void TestTextBoxFit::answerBoxShowsItsLinesWithoutScrolling()
{
    QPlainTextEdit *answer = box(QStringLiteral("answer"));
    // Exactly visibleLines short lines, each on its own line.
    QStringList lines(AnswerBoxFit.visibleLines, QStringLiteral("line"));
    answer->setPlainText(lines.join(u'\n'));
    // A scroll range of 0 means every line is visible; one more line must create a range.
    QCOMPARE(answer->verticalScrollBar()->maximum(), 0);
    lines.append(QStringLiteral("one more"));
    answer->setPlainText(lines.join(u'\n'));
    QVERIFY(answer->verticalScrollBar()->maximum() > 0);
}

void TestTextBoxFit::longestRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("run");

    // Runs are split at blanks and line breaks; among equal lengths the first wins, and text with
    // only whitespace gives an empty run.
    QTest::newRow("words") << "rm -rf /tmp/build" << "/tmp/build";
    QTest::newRow("first of equal length") << "abc def" << "abc";
    QTest::newRow("across a line break") << "see\nhttps://example.org/a/b\nfor more" << "https://example.org/a/b";
    QTest::newRow("only blanks") << " \n " << "";
}

void TestTextBoxFit::longestRun()
{
    QFETCH(QString, text);
    QFETCH(QString, run);
    QCOMPARE(TextBoxFit::longestRun(text).toString(), run);
}

void TestTextBoxFit::breaksInsideSentences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("breaks");

    // The expected values are offsets of line breaks that fall inside a sentence; breaks that end
    // a sentence, open a listing or list item, or border a blank line are not reported.
    QTest::newRow("one paragraph") << "What is the network address? (Choose one.)" << QList<qsizetype>{};
    // "What is the network" is 19 characters, so its newline is at 19; the next line of 30
    // characters puts the second newline at 20 + 30 = 50.
    QTest::newRow("wrapped by hand") << "What is the network\naddress of its subnet? (Choose\none.)"
                                     << QList<qsizetype>{19, 50};
    // "the request is answered with an immediate" is 41 characters, so the break before the number
    // is at 41.
    QTest::newRow("before a number") << "the request is answered with an immediate\n502." << QList<qsizetype>{41};
    QTest::newRow("after a comma") << "It works,\nbut slowly." << QList<qsizetype>{9};
    QTest::newRow("paragraphs end sentences") << "First point.\nSecond point?\nThird!\n\"Quoted.\"\nLast"
                                              << QList<qsizetype>{};
    QTest::newRow("listing after a colon")
        << "The log shows:\n    connect() failed,\n    upstream: \"http://127.0.0.1:8080/\"\nWhat is the cause?"
        << QList<qsizetype>{};
    QTest::newRow("list items") << "Three steps:\n- stop it\n- copy it\n1. start it\n2) check it" << QList<qsizetype>{};
    QTest::newRow("blank line between") << "A paragraph that stops\n\nhere" << QList<qsizetype>{};
}

void TestTextBoxFit::breaksInsideSentences()
{
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, breaks);
    QCOMPARE(TextBoxFit::breaksInsideSentences(text), breaks);
}

// QTEST_MAIN creates the application object that the widgets of the shell need.
QTEST_MAIN(TestTextBoxFit)
#include "tst_textboxfit.moc"
