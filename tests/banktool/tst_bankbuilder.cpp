/*
 * Tests BankBuilder, which turns the YAML question sources into the bank file. The shipped sources
 * are built once into a temporary folder and checked with BankChecker. SourceFixture sources are
 * built and their stored rows read back through BankConnection and StoredQuestion. Each
 * broken-source row breaks one thing, then the test checks the single problem's file, line and
 * reason prefix, and that an older bank is left byte for byte. Listing the output folder after
 * each build shows that no temporary file is left.
 */
#include "SourceFixture.h"

#include "BankBuilder.h"
#include "BankChecker.h"
#include "ExhibitFolder.h"
#include "StoredQuestion.h"

#include "bank/BankConnection.h"

#include <QtTest>

namespace {

// The builder must expect as many questions per exam as the fixture wrote, which is 3 by default.
BankBuildOptions smallExams(const SourceFixture &fixture)
{
    BankBuildOptions options;
    options.questionsPerExam = fixture.questionsPerExam();
    return options;
}

// Gives an empty array when the file cannot be opened.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bank built from questions/ into a folder with its pictures beside it, and its check.
struct ShippedBank
{
    QString failure;
    std::optional<BankCheckReport> report;
};

// Any failed step returns its message with no report. The steps are the temporary folder, the
// build (all problems joined one per line), copying the pictures and the check. A check that runs
// returns its error text along with its report.
ShippedBank checkShippedBank(const QTemporaryDir &run)
{
    if (!run.isValid())
        return {QStringLiteral("no temporary folder"), {}};
    const QDir questions(QStringLiteral(QUORVANE_QUESTIONS_DIR));
    const QString bank = run.filePath(QStringLiteral("orvex09.mdb"));
    BankBuilder builder(questions.path(), bank, BankBuildOptions{});
    if (!builder.build()) {
        QStringList problems;
        for (const SourceProblem &problem : builder.problems())
            problems << problem.toString();
        return {problems.join(u'\n'), {}};
    }
    int pictures = 0;
    QString error;
    // The pictures are copied next to the bank because the checker looks up exhibit paths relative
    // to the bank's folder.
    if (!ExhibitFolder::copyPictures(questions.filePath(QStringLiteral("exhibits")), run.filePath(QStringLiteral("exhibits")),
                                     &pictures, &error))
        return {error, {}};
    std::optional<BankCheckReport> report = BankChecker(BankCheckOptions{}).check(bank, &error);
    return {error, std::move(report)};
}

} // namespace

class TestBankBuilder final : public QObject
{
    Q_OBJECT

private slots:
    void shippedSourcesBuildAndCheckClean();
    void shippedSourcesGiveNoKeyAway();
    void bankHoldsEachQuestionInBothTables();
    void textIsStoredAsTheSourceMeansIt_data();
    void textIsStoredAsTheSourceMeansIt();
    void rebuildReplacesTheOldBank();
    void brokenSource_data();
    void brokenSource();
    void problemsOfEveryFileAreReportedTogether();
    void failedRenameLeavesNoTemporaryFile();

private:
    // Built and checked once for the tests that look at the shipped sources; `report` stays null
    // when the test failed here.
    void shippedReport(const BankCheckReport **report);

    // Kept for the object's lifetime so the shipped bank stays on disk for both tests that share
    // it.
    QTemporaryDir m_shippedRun;
    std::optional<ShippedBank> m_shipped;
};

// The first call builds and checks, and later calls reuse m_shipped. QVERIFY2 returns only from
// this helper, leaving *report untouched, so callers start from nullptr and test it before use.
void TestBankBuilder::shippedReport(const BankCheckReport **report)
{
    if (!m_shipped)
        m_shipped = checkShippedBank(m_shippedRun);
    QVERIFY2(m_shipped->report, qPrintable(m_shipped->failure));
    *report = &*m_shipped->report;
}

void TestBankBuilder::shippedSourcesBuildAndCheckClean()
{
    const BankCheckReport *report = nullptr;
    shippedReport(&report);
    if (!report)
        return;
    QVERIFY2(report->isClean(), qPrintable(report->violations.join(u'\n')));
    // Each of the three exams holds the full TotalQuestions.
    QCOMPARE(report->questions, 3 * BankSchema::TotalQuestions);
    QVERIFY(report->exhibits > 0);
}

void TestBankBuilder::shippedSourcesGiveNoKeyAway()
{
    const BankCheckReport *report = nullptr;
    shippedReport(&report);
    if (!report)
        return;
    // The answers of the shipped exams must not give the key away.
    QVERIFY2(report->warnings.isEmpty(), qPrintable(report->warnings.join(u'\n')));
}

void TestBankBuilder::bankHoldsEachQuestionInBothTables()
{
    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    BankBuilder builder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture));
    QVERIFY(builder.build());
    // Only the bank is in the output folder: no temporary file remains.
    QCOMPARE(fixture.outputEntries(), QStringList{QStringLiteral("orvex09.mdb")});

    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.outputPath());
    QVERIFY2(bank, qPrintable(error));
    // IIS_Exam11 is exam 1's key table and IIS_Exam1 its response table. The key carries the
    // correct marks, while the response table starts with none.
    const auto key = StoredQuestion::readTable(*bank, QStringLiteral("IIS_Exam11"), &error);
    const auto response = StoredQuestion::readTable(*bank, QStringLiteral("IIS_Exam1"), &error);
    QVERIFY2(key && response, qPrintable(error));
    QCOMPARE(key->size(), 3);
    QCOMPARE(response->size(), 3);

    // Row index 1 is question 2, the only question with an exhibit.
    const StoredQuestion &withExhibit = key->at(1);
    QCOMPARE(withExhibit.id, 2);
    // The literal block's closing line break is not part of the text.
    QCOMPARE(withExhibit.text(QStringLiteral("question")), QStringLiteral("Exam 1 question 2? (Choose one.)"));
    QCOMPARE(withExhibit.text(QStringLiteral("answer4")), QStringLiteral("Exam 1 question 2 answer 4"));
    QCOMPARE(withExhibit.text(QStringLiteral("explanation")), QStringLiteral("Explanation of Exam 1 question 2."));
    QCOMPARE(withExhibit.text(QStringLiteral("diagram1")), QString::fromLatin1(SourceFixture::ExhibitPath));
    // All texts, exhibit included, are the same in both tables. Only the marks differ.
    QCOMPARE(response->at(1).texts, withExhibit.texts);
    for (int k = 0; k < 4; ++k) {
        // Answer 1 is correct in the source, so the key marks it 1. The response table holds 0 for
        // every answer.
        QCOMPARE(withExhibit.marks[k].toInt(), k == 0 ? 1 : 0);
        QCOMPARE(response->at(1).marks[k].toInt(), 0);
    }

    SqlStatement info = bank->prepare(QStringLiteral("SELECT test_description, number_of_questions FROM \"Test Information\""), &error);
    QVERIFY2(info.isValid(), qPrintable(error));
    QCOMPARE(info.step(), SqlStatement::Step::Row);
    // The literal block keeps its inner line break and drops the final one.
    QCOMPARE(info.value(0).toString(), QStringLiteral("Sources written by a test.\nTwo lines of them."));
    QCOMPARE(info.value(1).toInt(), 3);
}

void TestBankBuilder::textIsStoredAsTheSourceMeansIt_data()
{
    // `source` follows "question: " in exam 1's first question.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("stored");

    // Each row swaps exam 1's first question text for another YAML scalar style. The folded style
    // turns single line breaks into spaces and a blank line into a break. Lines indented deeper
    // keep their breaks and their extra indentation. Even "|+", which keeps trailing breaks in
    // YAML, is stored with no trailing break.
    QTest::newRow("literal block") << QByteArray("|\n      Line one\n      line two\n") << "Line one\nline two";
    QTest::newRow("literal block keeping its end") << QByteArray("|+\n      Kept.\n\n") << "Kept.";
    QTest::newRow("folded paragraph")
        << QByteArray(">\n      A paragraph written\n      over three\n      lines.\n") << "A paragraph written over three lines.";
    QTest::newRow("folded paragraphs") << QByteArray(">\n      First.\n\n      Second.\n") << "First.\nSecond.";
    QTest::newRow("folded, an empty line between")
        << QByteArray(">\n      First.\n\n\n      Second.\n") << "First.\n\nSecond.";
    QTest::newRow("folded around a listing")
        << QByteArray(">\n      It runs:\n        rm -rf /tmp/x\n        ls -l\n      Why?\n") << "It runs:\n  rm -rf /tmp/x\n  ls -l\nWhy?";
    QTest::newRow("folded, stripped") << QByteArray(">-\n      No end.\n") << "No end.";
    QTest::newRow("plain text over two lines") << QByteArray("A plain text\n      over two lines.\n") << "A plain text over two lines.";
    QTest::newRow("quoted with a line break") << QByteArray("\"Line one\\nline two\"\n") << "Line one\nline two";
}

void TestBankBuilder::textIsStoredAsTheSourceMeansIt()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, stored);

    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    // That question text appears only once in exam1.yaml, so edit accepts it.
    QVERIFY(fixture.edit(QStringLiteral("exam1.yaml"), "question: |\n      Exam 1 question 1? (Choose one.)\n",
                         "question: " + source));
    BankBuilder builder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture));
    QVERIFY2(builder.build(), qPrintable(builder.problems().value(0).toString()));

    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.outputPath());
    QVERIFY2(bank, qPrintable(error));
    const auto key = StoredQuestion::readTable(*bank, QStringLiteral("IIS_Exam11"), &error);
    const auto response = StoredQuestion::readTable(*bank, QStringLiteral("IIS_Exam1"), &error);
    QVERIFY2(key && response, qPrintable(error));
    // Both tables must store the same decoded text.
    QCOMPARE(key->at(0).text(QStringLiteral("question")), stored);
    QCOMPARE(response->at(0).text(QStringLiteral("question")), stored);
}

void TestBankBuilder::rebuildReplacesTheOldBank()
{
    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    // The second build runs over the bank that the first one wrote.
    QVERIFY(BankBuilder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture)).build());
    QVERIFY(fixture.edit(QStringLiteral("exam3.yaml"), "Explanation of Exam 3 question 3.", "A better explanation."));
    QVERIFY(BankBuilder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture)).build());
    QCOMPARE(fixture.outputEntries(), QStringList{QStringLiteral("orvex09.mdb")});

    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.outputPath());
    QVERIFY2(bank, qPrintable(error));
    // IIS_Exam33 is exam 3's key table, and index 2 is question 3, whose explanation was edited.
    const auto key = StoredQuestion::readTable(*bank, QStringLiteral("IIS_Exam33"), &error);
    QVERIFY2(key, qPrintable(error));
    QCOMPARE(key->at(2).text(QStringLiteral("explanation")), QStringLiteral("A better explanation."));
}

void TestBankBuilder::brokenSource_data()
{
    // `before` is replaced by `after` in `file`; a null `before` replaces the whole file, and a
    // null `after` as well removes it.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QString exam1 = QStringLiteral("exam1.yaml");
    const QString exam2 = QStringLiteral("exam2.yaml");
    const QString exam3 = QStringLiteral("exam3.yaml");
    const QString info = QStringLiteral("test-information.yaml");

    QTest::newRow("answer without text")
        << exam2 << QByteArray("      - text: Exam 2 question 2 answer 3\n") << QByteArray("      - correct: false\n")
        << 21 << "question ID 2, answer 3: text is missing";
    QTest::newRow("three answers")
        << exam2 << QByteArray("      - text: Exam 2 question 2 answer 4\n") << QByteArray()
        << 17 << "question ID 2: needs exactly 4 answers, found 3";
    QTest::newRow("five answers")
        << exam2 << QByteArray("      - text: Exam 2 question 2 answer 4\n")
        << QByteArray("      - text: Exam 2 question 2 answer 4\n      - text: a fifth\n")
        << 17 << "question ID 2: needs exactly 4 answers, found 5";
    QTest::newRow("no correct answer")
        << exam2 << QByteArray("question 2 answer 1\n        correct: true\n") << QByteArray("question 2 answer 1\n")
        << 17 << "question ID 2: no answer is marked correct";
    QTest::newRow("correct is neither true nor false")
        << exam2 << QByteArray("question 2 answer 1\n        correct: true\n")
        << QByteArray("question 2 answer 1\n        correct: perhaps\n")
        << 19 << "question ID 2, answer 1: correct must be true or false";
    QTest::newRow("duplicate ID")
        << exam3 << QByteArray("  - id: 3\n") << QByteArray("  - id: 2\n")
        << 25 << "duplicate ID 2 (first used on line 14)";
    QTest::newRow("ID not ascending")
        << exam3 << QByteArray("  - id: 2\n") << QByteArray("  - id: 5\n")
        << 25 << "ID 3 is not ascending: it follows ID 5";
    // A question whose id can't be read is named by its position (question 2) rather than by an
    // ID.
    QTest::newRow("ID not a number")
        << exam3 << QByteArray("  - id: 2\n") << QByteArray("  - id: two\n")
        << 14 << "question 2: id must be a whole number";
    QTest::newRow("empty question text")
        << exam2 << QByteArray("question: |\n      Exam 2 question 3? (Choose one.)\n") << QByteArray("question: \"\"\n")
        << 26 << "question ID 3: question is empty";
    QTest::newRow("missing explanation")
        << exam2 << QByteArray("    explanation: |\n      Explanation of Exam 2 question 3.\n") << QByteArray()
        << 25 << "question ID 3: explanation is missing";
    QTest::newRow("exhibit missing")
        << exam1 << QByteArray("q02-diagram.png") << QByteArray("q02-missing.png")
        << 17 << "question ID 2: exhibit exhibits/exam1/q02-missing.png does not exist under";
    QTest::newRow("exhibit outside the sources")
        << exam1 << QByteArray("exhibits/exam1/q02-diagram.png") << QByteArray("../q02-diagram.png")
        << 17 << "question ID 2: exhibit ../q02-diagram.png must be a path inside";
    QTest::newRow("exhibit not a png")
        << exam1 << QByteArray("q02-diagram.png") << QByteArray("q02-diagram.gif")
        << 17 << "question ID 2: exhibit exhibits/exam1/q02-diagram.gif is not a .png picture";
    // before is null here, so the whole file is replaced with an exam that has 2 questions.
    QTest::newRow("too few questions")
        << exam3 << QByteArray() << SourceFixture::examText(3, 2)
        << 2 << "exam 3 holds 2 questions; it needs 3";
    QTest::newRow("unknown key in a question")
        << exam2 << QByteArray("  - id: 2\n") << QByteArray("  - id: 2\n    hint: none\n")
        << 15 << "question 2: unknown key \"hint\"";
    QTest::newRow("repeated key")
        << exam2 << QByteArray("  - id: 2\n") << QByteArray("  - id: 2\n    id: 2\n")
        << 15 << "question 2: key \"id\" appears twice";
    QTest::newRow("unknown key in the file")
        << exam1 << QByteArray("exam: 1\n") << QByteArray("exam: 1\ntitle: Exam one\n")
        << 2 << "the file: unknown key \"title\"";
    QTest::newRow("wrong exam number")
        << exam2 << QByteArray("exam: 2\n") << QByteArray("exam: 3\n")
        << 1 << "exam is 3, but exam2.yaml must hold exam 2";
    QTest::newRow("YAML syntax error")
        << exam2 << QByteArray("  - id: 3\n") << QByteArray("  - id: [3\n")
        << 26 << "YAML syntax error: ";
    // Both values are null, so the file is removed. A missing file has no line, which gives 0.
    QTest::newRow("missing exam file")
        << exam3 << QByteArray() << QByteArray()
        << 0 << "the file is missing";
    // number_of_questions is the eighth line of informationText.
    QTest::newRow("wrong question count in the information")
        << info << QByteArray("number_of_questions: 3\n") << QByteArray("number_of_questions: 58\n")
        << 8 << "number_of_questions is 58; every exam holds 3";
    QTest::newRow("missing information field")
        << info << QByteArray("test_disclaimer: No warranty.\n") << QByteArray()
        << 1 << "the file: test_disclaimer is missing";
}

void TestBankBuilder::brokenSource()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, line);
    QFETCH(QString, reason);

    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    // A null QByteArray() as after still counts as an edit when before is set, so it deletes the
    // matched text.
    if (!before.isNull())
        QVERIFY(fixture.edit(file, before, after));
    else if (!after.isNull())
        QVERIFY(fixture.write(file, after));
    else
        QVERIFY(fixture.remove(file));
    // Arbitrary bytes stand in as the old bank. The failed build must leave them unchanged and add
    // no other entry.
    const QByteArray oldBank("an older bank, kept while the new one fails");
    QFile old(fixture.outputPath());
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write(oldBank) == oldBank.size());
    old.close();

    BankBuilder builder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture));
    QVERIFY(!builder.build());
    // Each row breaks exactly one thing, so it must give exactly one problem.
    QCOMPARE(builder.problems().size(), 1);
    const SourceProblem &problem = builder.problems().first();
    QCOMPARE(problem.file, QDir(fixture.sourcesDir()).filePath(file));
    QCOMPARE(problem.line, line);
    QVERIFY2(problem.reason.startsWith(reason), qPrintable(problem.reason));

    QCOMPARE(fixture.outputEntries(), QStringList{QStringLiteral("orvex09.mdb")});
    QCOMPARE(fileContent(fixture.outputPath()), oldBank);
}

void TestBankBuilder::problemsOfEveryFileAreReportedTogether()
{
    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.edit(QStringLiteral("exam1.yaml"), "  - id: 3\n", "  - id: 1\n"));
    QVERIFY(fixture.edit(QStringLiteral("exam3.yaml"), "question 1 answer 1\n        correct: true\n",
                         "question 1 answer 1\n"));
    QVERIFY(fixture.edit(QStringLiteral("exam3.yaml"), "question 3 answer 1\n        correct: true\n",
                         "question 3 answer 1\n"));

    BankBuilder builder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture));
    QVERIFY(!builder.build());
    QStringList found;
    for (const SourceProblem &problem : builder.problems())
        found << QStringLiteral("%1:%2").arg(QFileInfo(problem.file).fileName()).arg(problem.line);
    // Exam 3's first edit takes a line away, so its third question's answers sit on line 27.
    QCOMPARE(found, (QStringList{QStringLiteral("exam1.yaml:26"), QStringLiteral("exam3.yaml:6"),
                                 QStringLiteral("exam3.yaml:27")}));
    // A failed build with these problems writes nothing at all, not even a temporary file.
    QVERIFY(fixture.outputEntries().isEmpty());
}

void TestBankBuilder::failedRenameLeavesNoTemporaryFile()
{
    SourceFixture fixture;
    QVERIFY(fixture.isValid());
    // A folder in the bank's place lets every row be written and only the last step fail.
    QVERIFY(QDir().mkpath(QDir(fixture.outputPath()).filePath(QStringLiteral("inside"))));

    BankBuilder builder(fixture.sourcesDir(), fixture.outputPath(), smallExams(fixture));
    QVERIFY(!builder.build());
    QCOMPARE(builder.problems().size(), 1);
    QVERIFY2(builder.problems().first().reason.contains(QStringLiteral("could not be put in place")),
             qPrintable(builder.problems().first().reason));
    QCOMPARE(fixture.outputEntries(), QStringList{QStringLiteral("orvex09.mdb")});
    // The folder and its content must be left in place.
    QVERIFY(QFileInfo(QDir(fixture.outputPath()).filePath(QStringLiteral("inside"))).isDir());
}

QTEST_MAIN(TestBankBuilder)
#include "tst_bankbuilder.moc"
