/*
 * Exercises RecordView, which walks the rows of a bank table or of a statement's result, against
 * FixtureBank databases on disk. Most slots open a view by table name or by statement and move it
 * with the move methods. They then check its position, the field values and the controls bound to
 * fields. Editable views must write pending ticks only when a move or close succeeds. A failure
 * caused by another connection's lock or change must leave the place, the screen and the pending
 * marks as they were. A small fixture is built once in initTestCase, and the large one is built on
 * first use by largeFixture.
 */
#include "FixtureBank.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"
#include "bank/RecordView.h"
#include "bank/Statements.h"
#include "bank/TableCursor.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

// Qt Test case class: each private slot runs as one test, and each slot with a _data partner runs
// once per row that partner adds.
class TestRecordView final : public QObject
{
    Q_OBJECT

private:
    // Larger than the first key chunk and the first row window, so that walks cross their edges.
    static constexpr int LargeQuestions = 5000;
    // The function-local static is built on the first call and shared by every slot that asks for
    // it, so the large bank is made at most once per run. Callers check isValid and report
    // error(), because the build can fail.
    static const FixtureBank &largeFixture()
    {
        static const FixtureBank fixture(LargeQuestions);
        return fixture;
    }

private slots:
    void initTestCase();
    void movesAndEnds();
    void fieldsByAnyCaseAndEmptyValues();
    void boundControlsFollowTheRecord();
    void writeBackOnMoveAndOnClose();
    void readOnlyViewNeverWrites();
    void failedWriteKeepsThePlace();
    void emptyAndMissingTables();
    void moveIsAllOrNothing_data();
    void moveIsAllOrNothing();
    void writeLockStopsNoReader();
    void largeViewsWalkInOrder_data();
    void largeViewsWalkInOrder();
    void firstThenNextEndsWhereTheStepsEnd_data();
    void firstThenNextEndsWhereTheStepsEnd();
    void failedCountIsNoCount();
    void placesFollowTheBankAsChanged_data();
    void placesFollowTheBankAsChanged();
    void everyTableOfAMadeBankIsCounted();
    void resultStaysAsOpened();
    void badMarkFoundOnTheWay();
    void badMarksFoundThroughTheirIndex_data();
    void badMarksFoundThroughTheirIndex();
    void destructionNeverWrites();
    void viewsShareOneConnectionPerAccess();

private:
    // Bank with five questions per table, built in initTestCase and read by the slots that need no
    // writes of their own. The IDs 101 to 105 seen below come from it.
    std::unique_ptr<FixtureBank> m_fixture;
};

void TestRecordView::initTestCase()
{
    // Build failure is reported with the fixture's own message, so every later slot that uses
    // m_fixture can rely on the path.
    m_fixture = std::make_unique<FixtureBank>(5, QVector<int>{2});
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
}

void TestRecordView::movesAndEnds()
{
    RecordView view;
    QString error;
    QVERIFY2(view.openTable(QStringLiteral("iis_exam11"), RecordView::Access::ReadOnly, &error, m_fixture->path()),
             qPrintable(error));
    QCOMPARE(view.recordCount(), 5);
    QCOMPARE(view.position(), 0);
    // Stepping back from the first record succeeds once and leaves the view before the first,
    // where no record is current and every field reads as null.
    QVERIFY(view.movePrevious());
    QVERIFY(view.isBeforeFirst());
    QVERIFY(!view.hasCurrent());
    QVERIFY(view.value(QStringLiteral("ID")).isNull());
    QVERIFY(!view.movePrevious()); // nothing before "before the first"
    QVERIFY(view.moveNext());
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), 101);
    QVERIFY(view.moveLast());
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), 105);
    // Past the last record the view is after the last, and a further moveNext fails. Stepping back
    // from there lands on position 4, the fifth record.
    QVERIFY(view.moveNext());
    QVERIFY(view.isAfterLast());
    QVERIFY(!view.moveNext());
    QVERIFY(view.movePrevious());
    QCOMPARE(view.position(), 4);
    QVERIFY(view.moveFirst());
    QCOMPARE(view.text(QStringLiteral("question")), QStringLiteral("Exam 1 question 1"));
}

void TestRecordView::fieldsByAnyCaseAndEmptyValues()
{
    RecordView view;
    QString error;
    // The table name is given in upper case as well, so table lookup ignores case just as field
    // lookup does.
    QVERIFY(view.openTable(QStringLiteral("IIS_EXAM1"), RecordView::Access::ReadOnly, &error, m_fixture->path()));
    QCOMPARE(view.value(QStringLiteral("id")).toLongLong(), 101);
    QCOMPARE(view.text(QStringLiteral("ANSWER3")), QStringLiteral("Exam 1 question 1 answer 3"));
    // A NULL column gives a null QVariant from value() but an empty QString from text().
    QVERIFY(view.value(QStringLiteral("diagram1")).isNull());
    QCOMPARE(view.text(QStringLiteral("Diagram1")), QString());
    QVERIFY(view.moveNext());
    QCOMPARE(view.text(QStringLiteral("diagram1")), QStringLiteral("exhibits/e1q2.png"));
}

void TestRecordView::boundControlsFollowTheRecord()
{
    QPlainTextEdit question;
    QCheckBox check1, check2;
    RecordView view;
    // Bindings are made before the table opens. openTable fills them from the first record, with
    // no move needed.
    view.bindText(&question, "plainText", QStringLiteral("question"));
    view.bindMark(&check1, QStringLiteral("correctanswer1"));
    view.bindMark(&check2, QStringLiteral("correctanswer2"));
    QString error;
    QVERIFY(view.openTable(QStringLiteral("IIS_Exam22"), RecordView::Access::ReadOnly, &error, m_fixture->path()));
    QCOMPARE(question.toPlainText(), QStringLiteral("Exam 2 question 1"));
    // The key table's first question has its first mark set and not its second, so the two boxes
    // show opposite states, and the next question swaps them.
    QVERIFY(check1.isChecked());
    QVERIFY(!check2.isChecked());
    QVERIFY(view.moveNext());
    QCOMPARE(question.toPlainText(), QStringLiteral("Exam 2 question 2"));
    QVERIFY(!check1.isChecked());
    QVERIFY(check2.isChecked());
    // Past the end the controls keep what they showed.
    QVERIFY(view.moveLast() && view.moveNext());
    QCOMPARE(question.toPlainText(), QStringLiteral("Exam 2 question 5"));
}

void TestRecordView::writeBackOnMoveAndOnClose()
{
    // A fresh three-question bank of its own, because this slot writes marks and must not change
    // m_fixture.
    FixtureBank fixture(3);
    QCheckBox checks[4];
    {
        RecordView view;
        for (int k = 0; k < 4; ++k)
            view.bindMark(&checks[k], QStringLiteral("CorrectAnswer%1").arg(k + 1));
        QString error;
        QVERIFY(view.openTable(QStringLiteral("IIS_Exam3"), RecordView::Access::Editable, &error, fixture.path()));
        checks[1].setChecked(true);
        // A tick on an editable view only becomes pending. Nothing reaches the bank until the view
        // moves or closes.
        QVERIFY(view.hasPendingMarks());
        QCOMPARE(fixture.mark(QStringLiteral("IIS_Exam3"), 101, 2), 0); // pending until the move
        QVERIFY(view.moveNext());
        // The move writes question 101's pending mark first, and only then loads 102 into the
        // boxes.
        QCOMPARE(fixture.mark(QStringLiteral("IIS_Exam3"), 101, 2), 1);
        QVERIFY(!checks[1].isChecked()); // question 102 shows its own marks
        checks[3].setChecked(true);
        QVERIFY(view.movePrevious());
        QCOMPARE(fixture.mark(QStringLiteral("IIS_Exam3"), 102, 4), 1);
        QVERIFY(checks[1].isChecked());
        // Unticking is a change too; closing the view writes it.
        checks[1].setChecked(false);
        QVERIFY(view.close(&error));
    }
    // After the close, only the mark of question 102, answer 4, is left ticked in the response
    // table. The key table still has its three Yes marks.
    QCOMPARE(fixture.mark(QStringLiteral("IIS_Exam3"), 101, 2), 0);
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam3")), 1);
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam33")), 3);
}

void TestRecordView::readOnlyViewNeverWrites()
{
    FixtureBank fixture(3);
    QCheckBox check;
    RecordView view;
    view.bindMark(&check, QStringLiteral("correctanswer2"));
    QString error;
    // IIS_Exam11 is a key table holding three Yes marks, one per question, so any write would
    // change the count checked at the end.
    QVERIFY(view.openTable(QStringLiteral("IIS_Exam11"), RecordView::Access::ReadOnly, &error, fixture.path()));
    check.setChecked(true);
    // On a read-only view a tick is never taken as a change to write.
    QVERIFY(!view.hasPendingMarks());
    QVERIFY(view.moveNext() && view.movePrevious());
    QVERIFY(!check.isChecked()); // the stored mark shows again
    check.setChecked(true);
    QVERIFY(view.close());
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam11")), 3);
}

void TestRecordView::failedWriteKeepsThePlace()
{
    // A bank of its own, because a row is deleted from it below.
    FixtureBank fixture(3);
    QCheckBox check;
    RecordView view;
    view.bindMark(&check, QStringLiteral("correctanswer1"));
    QString error;
    QVERIFY(view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::Editable, &error, fixture.path()));
    QVERIFY(view.moveNext());
    // Another program takes the question away under the view.
    auto other = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path());
    QVERIFY(other && other->execute(QStringLiteral("DELETE FROM IIS_Exam1 WHERE ID = 102"), &error));
    check.setChecked(true);
    // The pending tick belongs to question 102, which is now gone, so writing it back fails and
    // the move is refused. The view stays on 102 instead of dropping the tick.
    QVERIFY(!view.moveNext());
    QVERIFY(!view.lastError().isEmpty());
    QCOMPARE(view.position(), 1);
    QVERIFY(check.isChecked()); // the candidate's tick stays on screen
}

void TestRecordView::emptyAndMissingTables()
{
    // A bank whose tables hold no rows.
    FixtureBank fixture(0);
    RecordView view;
    QString error;
    QVERIFY(view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::Editable, &error, fixture.path()));
    QCOMPARE(view.recordCount(), 0);
    // With no rows, the view is before the first and after the last at the same time.
    QVERIFY(view.isBeforeFirst() && view.isAfterLast());
    QVERIFY(!view.moveFirst() && !view.moveLast() && !view.moveNext() && !view.movePrevious());
    QVERIFY(view.value(QStringLiteral("diagram1")).isNull());
    QVERIFY(!view.openTable(QStringLiteral("IIS_Exam9"), RecordView::Access::ReadOnly, &error, fixture.path()));
    QVERIFY2(error.contains(QStringLiteral("IIS_Exam9")), qPrintable(error));
    // The failed open also drops the table that was open before, so the view is not left on
    // IIS_Exam1.
    QVERIFY(!view.isOpen());
}

void TestRecordView::moveIsAllOrNothing_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<RecordView::Failure>("failure");
    // What another program does while Next is pressed, and then to end it. A write lock stops
    // no reader, so the read fails on a question taken away (its key changed) and put back.
    QTest::addColumn<QString>("hold");
    QTest::addColumn<QString>("release");
    // With no tick pending, only the read of the next question can fail. Renumbering 103 to -103
    // takes that key away, and the release puts it back.
    QTest::newRow("nothing to write: the read fails") << false << RecordView::Failure::Read
                                                      << "UPDATE IIS_Exam1 SET ID = -103 WHERE ID = 103"
                                                      << "UPDATE IIS_Exam1 SET ID = 103 WHERE ID = -103";
    // With a tick pending, only the write can fail. The other connection's BEGIN EXCLUSIVE holds
    // the write lock until its COMMIT.
    QTest::newRow("a tick to write: the write fails") << true << RecordView::Failure::Write << "BEGIN EXCLUSIVE"
                                                      << "COMMIT";
}

void TestRecordView::moveIsAllOrNothing()
{
    QFETCH(bool, ticked);
    QFETCH(RecordView::Failure, failure);
    QFETCH(QString, hold);
    QFETCH(QString, release);
    // Four questions, so that 103 exists as the target of the move that fails and then succeeds.
    FixtureBank fixture(4);
    BankConnection::setBusyTimeout(0); // another program's lock fails a move at once
    QPlainTextEdit question;
    QCheckBox check;
    RecordView view;
    view.bindText(&question, "plainText", QStringLiteral("question"));
    view.bindMark(&check, QStringLiteral("correctanswer3"));
    QString error;
    QVERIFY(view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::Editable, &error, fixture.path()));
    // The zero timeout is only needed while the view's connection opens. The default is restored
    // for connections opened later, such as the other one below.
    BankConnection::setBusyTimeout(BankConnection::DefaultBusyTimeoutMs);
    QVERIFY(view.moveNext());
    check.setChecked(ticked);

    auto other = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path());
    QVERIFY2(other && other->execute(hold, &error), qPrintable(error));
    // The move fails as a whole. Everything stays as at question 102: place, current ID, shown
    // text, the tick, and whether it is still pending.
    QVERIFY(!view.moveNext());
    QCOMPARE(view.lastFailure(), failure);
    // The error names the bank's file path.
    QVERIFY2(view.lastError().contains(fixture.path()), qPrintable(view.lastError()));
    QCOMPARE(view.position(), 1);
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), 102);
    QCOMPARE(question.toPlainText(), QStringLiteral("Exam 1 question 2"));
    QCOMPARE(check.isChecked(), ticked);
    QCOMPARE(view.hasPendingMarks(), ticked);

    // Once the lock or the renumbering is undone, the same move succeeds. It writes the tick first
    // when there is one, then reaches 103.
    QVERIFY2(other->execute(release, &error), qPrintable(error));
    QVERIFY(view.moveNext());
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), 103);
    QCOMPARE(question.toPlainText(), QStringLiteral("Exam 1 question 3"));
    // The tick written for 102, answer 3, is the only Yes in the response table, and there is none
    // when nothing was ticked.
    QCOMPARE(fixture.mark(QStringLiteral("IIS_Exam1"), 102, 3), ticked ? 1 : 0);
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam1")), ticked ? 1 : 0);
}

void TestRecordView::writeLockStopsNoReader()
{
    FixtureBank fixture(3);
    BankConnection::setBusyTimeout(0);
    QCheckBox check;
    RecordView view;
    view.bindMark(&check, QStringLiteral("correctanswer1"));
    QString error;
    QVERIFY2(view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::Editable, &error, fixture.path()), qPrintable(error));
    BankConnection::setBusyTimeout(BankConnection::DefaultBusyTimeoutMs);
    // Another program is in the middle of changing question 2: the view reads it as it was.
    auto other = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path());
    QVERIFY(other);
    QCOMPARE(other->journalMode(), QStringLiteral("wal")); // a bank that takes ticks logs ahead
    QVERIFY(other->execute(QStringLiteral("BEGIN EXCLUSIVE"), &error)
            && other->execute(QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = 1 WHERE ID = 102"), &error));
    // Under SQLite's write-ahead log, a reader sees the last committed rows while a writer holds
    // its lock. The view reaches 102 and shows the mark as it was before the uncommitted update.
    QVERIFY2(view.moveNext(), qPrintable(view.lastError()));
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), 102);
    QVERIFY(!check.isChecked());
    // Rolling back discards the update and frees the lock before the fixture is destroyed.
    QVERIFY(other->execute(QStringLiteral("ROLLBACK"), &error));
}

void TestRecordView::largeViewsWalkInOrder_data()
{
    QTest::addColumn<bool>("statement");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("countFirst");
    // Eight rows: each combination of table or statement, with or without a bound control, and
    // counting before or after the walk.
    for (const bool statement : {false, true}) {
        for (const bool bound : {false, true}) {
            for (const bool countFirst : {false, true}) {
                QTest::addRow("%s, %s, %s", statement ? "statement" : "table", bound ? "bound" : "nothing bound",
                              countFirst ? "counted first" : "counted at the end")
                    << statement << bound << countFirst;
            }
        }
    }
}

void TestRecordView::largeViewsWalkInOrder()
{
    QFETCH(bool, statement);
    QFETCH(bool, bound);
    QFETCH(bool, countFirst);
    const FixtureBank &fixture = largeFixture();
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QPlainTextEdit question;
    RecordView view;
    if (bound)
        view.bindText(&question, "plainText", QStringLiteral("question"));
    QString error;
    // Every response is blank and every key has a Yes: the score statement holds every question.
    QVERIFY2(statement ? view.openQuery(Statements::ScoreSheetQuery(1), &error, fixture.path())
                       : view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::ReadOnly, &error, fixture.path()),
             qPrintable(error));
    // isEmpty must answer before any count has been asked for.
    QVERIFY(!view.isEmpty());
    if (countFirst)
        QCOMPARE(view.recordCount(), LargeQuestions);

    // standsOn(n) checks that 1-based question n is current: position n - 1, ID 100 + n, and the
    // bound text when one is bound. For example, n = 1 means position 0 and ID 101.
    const auto standsOn = [&](int n) {
        return view.hasCurrent() && view.position() == n - 1 && view.value(QStringLiteral("ID")).toLongLong() == 100 + n
               && (!bound || question.toPlainText() == QStringLiteral("Exam 1 question %1").arg(n));
    };
    QVERIFY(standsOn(1));
    for (int n = 2; n <= LargeQuestions; ++n)
        QVERIFY2(view.moveNext() && standsOn(n), qPrintable(QStringLiteral("question %1: %2").arg(n).arg(view.lastError())));
    QVERIFY(view.moveNext() && view.isAfterLast() && !view.hasCurrent());
    // A count asked for only after the full walk must still give every row.
    QCOMPARE(view.recordCount(), LargeQuestions);
    // The first movePrevious from after the last lands on question 5000, and the walk back ends on
    // question 1.
    for (int n = LargeQuestions; n >= 1; --n)
        QVERIFY2(view.movePrevious() && standsOn(n), qPrintable(QStringLiteral("back to question %1").arg(n)));
    QVERIFY(view.movePrevious() && view.isBeforeFirst());
    QVERIFY(view.moveLast() && standsOn(LargeQuestions));
    QVERIFY(view.moveFirst() && standsOn(1));
}

void TestRecordView::firstThenNextEndsWhereTheStepsEnd_data()
{
    QTest::addColumn<bool>("statement");
    QTest::addColumn<bool>("fromTheLast"); // the view stood on the last record before
    QTest::addColumn<qsizetype>("steps");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("position");
    // Each case gives the starting place, the step count handed to moveFirstThenNext, whether it
    // should succeed, and the position it should leave. The position equals the step count up to
    // LargeQuestions, and any count beyond stops after the last.
    const struct {
        const char *name;
        bool fromTheLast;
        qsizetype steps;
        bool moved;
        int position;
    } cases[] = {
        {"no step", false, 0, true, 0},
        {"past the first key chunk and row window", false, 4096, true, 4096},
        {"to the last", false, LargeQuestions - 1, true, LargeQuestions - 1},
        {"after the last", false, LargeQuestions, true, LargeQuestions},
        {"one step beyond: fails after the last", false, LargeQuestions + 1, false, LargeQuestions},
        {"a negative count runs past the end", false, -1, false, LargeQuestions},
        {"back to the first from the last", true, 0, true, 0},
        {"from the last to the middle", true, 2500, true, 2500},
    };
    for (const bool statement : {false, true}) {
        for (const auto &c : cases)
            QTest::addRow("%s: %s", statement ? "statement" : "table", c.name)
                << statement << c.fromTheLast << c.steps << c.moved << c.position;
    }
}

// The answer view's walk: the place and the record that the moves one by one would reach.
void TestRecordView::firstThenNextEndsWhereTheStepsEnd()
{
    // For every case the view first goes back to the first record, so starting on the last must
    // give the same result as starting on the first.
    QFETCH(bool, statement);
    QFETCH(bool, fromTheLast);
    QFETCH(qsizetype, steps);
    QFETCH(bool, moved);
    QFETCH(int, position);
    const FixtureBank &fixture = largeFixture();
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QPlainTextEdit question;
    RecordView view;
    view.bindText(&question, "plainText", QStringLiteral("question"));
    QString error;
    QVERIFY2(statement ? view.openQuery(Statements::ScoreSheetQuery(1), &error, fixture.path())
                       : view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::ReadOnly, &error, fixture.path()),
             qPrintable(error));
    if (fromTheLast)
        QVERIFY(view.moveLast());

    QCOMPARE(view.moveFirstThenNext(steps), moved);
    QCOMPARE(view.position(), position);
    // Worked example: position 2500 shows question 2501. Position 5000 is after the last, so qMin
    // makes it 4999 + 1 and question 5000 stays shown.
    const int shown = qMin(position, LargeQuestions - 1) + 1; // after the last, the last stays shown
    QCOMPARE(question.toPlainText(), QStringLiteral("Exam 1 question %1").arg(shown));
    // After the last, no record is current, so the ID reads as null and toLongLong gives 0.
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), position < LargeQuestions ? 100 + shown : 0);
    // The view goes on from there as after single moves.
    QVERIFY(view.movePrevious());
    // From position p, one step back lands on the record at p - 1, whose ID is 100 + p. For
    // example, from after the last (5000) it reaches ID 5100. From position 0 it goes before the
    // first, where the ID reads as 0.
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), position > 0 ? 100 + position : 0);
}

void TestRecordView::placesFollowTheBankAsChanged_data()
{
    QTest::addColumn<QStringList>("changes"); // by another program, before the view opens
    // Counted means TableCursor::size() is not negative. Uncounted means the view must list the
    // keys to find places.
    QTest::addColumn<bool>("counted");        // the places come from the bank's count, unlisted
    const QStringList noTriggers{QStringLiteral("DROP TRIGGER IIS_Exam11_count_replaced"),
                                 QStringLiteral("DROP TRIGGER IIS_Exam11_count_added"),
                                 QStringLiteral("DROP TRIGGER IIS_Exam11_count_deleted"),
                                 QStringLiteral("DROP TRIGGER IIS_Exam11_count_renumbered")};
    QTest::newRow("as made") << QStringList{} << true;
    QTest::newRow("appended") << QStringList{"INSERT INTO IIS_Exam11 (ID, question, answer1, answer2, answer3, answer4) "
                                             "VALUES (106, 'q', 'a', 'b', 'c', 'd')"}
                              << true;
    QTest::newRow("added below") << QStringList{"INSERT INTO IIS_Exam11 (ID, question, answer1, answer2, answer3, answer4) "
                                                "VALUES (100, 'q', 'a', 'b', 'c', 'd')"}
                                 << true;
    QTest::newRow("replaced in place") << QStringList{"INSERT OR REPLACE INTO IIS_Exam11 (ID, question, answer1, answer2, "
                                                      "answer3, answer4) VALUES (103, 'q', 'a', 'b', 'c', 'd')"}
                                       << true;
    QTest::newRow("last deleted") << QStringList{"DELETE FROM IIS_Exam11 WHERE ID = 105"} << true;
    // Deleting 103 leaves IDs 101, 102, 104 and 105, so places cannot follow from the count alone.
    QTest::newRow("a gap") << QStringList{"DELETE FROM IIS_Exam11 WHERE ID = 103"} << false;
    QTest::newRow("a gap, filled again") << QStringList{"DELETE FROM IIS_Exam11 WHERE ID = 103",
                                                        "INSERT INTO IIS_Exam11 (ID, question, answer1, answer2, answer3, "
                                                        "answer4) VALUES (103, 'q', 'a', 'b', 'c', 'd')"}
                                         << true;
    // The count falls below the rows: the places are listed, and still right.
    QTest::newRow("an ignored insert") << QStringList{"INSERT OR IGNORE INTO IIS_Exam11 (ID, question, answer1, answer2, "
                                                      "answer3, answer4) VALUES (103, 'q', 'a', 'b', 'c', 'd')"}
                                       << false;
    // Renumbering away and back leaves the rows as they were, yet the count is no longer used.
    QTest::newRow("renumbered and back") << QStringList{"UPDATE IIS_Exam11 SET ID = 200 WHERE ID = 103",
                                                        "UPDATE IIS_Exam11 SET ID = 103 WHERE ID = 200"}
                                         << false;
    QTest::newRow("renumbered over another") << QStringList{"UPDATE OR REPLACE IIS_Exam11 SET ID = 104 WHERE ID = 103"} << false;
    // Without its triggers the count says 5 over 101 to 105 while 103 is gone.
    QTest::newRow("count left behind") << (QStringList(noTriggers) << "DELETE FROM IIS_Exam11 WHERE ID = 103") << false;
    // Dropping a single trigger is enough for the count to go unused, though no row changed.
    QTest::newRow("one trigger gone") << QStringList{noTriggers.first()} << false;
    QTest::newRow("no count") << QStringList{"DROP TABLE question_counts"} << false;
    QTest::newRow("count lost") << QStringList{"UPDATE question_counts SET questions = NULL WHERE table_name = 'IIS_Exam11'"}
                                << false;
    // An emptied table is still counted, with zero rows.
    QTest::newRow("emptied") << QStringList{"DELETE FROM IIS_Exam11"} << true;
}

// The place of a record is its place in ID order, whether the bank's count gives it or the keys
// are listed, after whatever another program did to the table.
void TestRecordView::placesFollowTheBankAsChanged()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, counted);
    FixtureBank fixture(5);
    QString error;
    QVERIFY2(fixture.run(changes, &error), qPrintable(error));
    // The expected places are the fixture's own keys for the table, sorted into ID order.
    QList<qint64> ids = fixture.markBits(QStringLiteral("IIS_Exam11")).keys();
    std::sort(ids.begin(), ids.end());

    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(bank, qPrintable(error));
    // A TableCursor opened directly shows whether places come from the count: size() is negative
    // when they do not.
    TableCursor cursor(std::move(bank), QStringLiteral("IIS_Exam11"));
    QVERIFY2(cursor.open(), qPrintable(cursor.error()));
    QCOMPARE(cursor.size() >= 0, counted);

    QPlainTextEdit question;
    RecordView view;
    view.bindText(&question, "plainText", QStringLiteral("question"));
    QVERIFY2(view.openTable(QStringLiteral("IIS_Exam11"), RecordView::Access::ReadOnly, &error, fixture.path()),
             qPrintable(error));
    QCOMPARE(view.recordCount(), int(ids.size()));
    // Each moveFirstThenNext restarts from the first record, so walking the places from last to
    // first checks every jump on its own.
    for (qsizetype place = ids.size() - 1; place >= 0; --place) {
        QVERIFY2(view.moveFirstThenNext(place), qPrintable(view.lastError()));
        QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), ids.at(place));
    }
    // A step count equal to the row count lands after the last. On an empty table the same call
    // fails, since there is no first record.
    QCOMPARE(view.moveFirstThenNext(ids.size()), !ids.isEmpty());
    QVERIFY(view.isAfterLast() || ids.isEmpty());
}

// Every question table a bank is made with finds its places from the count, whatever the case of
// its name.
void TestRecordView::everyTableOfAMadeBankIsCounted()
{
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, m_fixture->path());
    QVERIFY2(bank, qPrintable(error));
    // Converted to shared_ptr so every cursor in the loop reads through the same connection.
    std::shared_ptr<BankConnection> shared = std::move(bank);
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        for (const QString &table : {exam.responseTable, exam.keyTable}) {
            TableCursor cursor(shared, table);
            QVERIFY2(cursor.open(), qPrintable(cursor.error()));
            // Five is m_fixture's question count, so every response and key table in the catalogue
            // must report it as its size.
            QVERIFY2(cursor.size() == 5, qPrintable(table));
        }
    }
}

// A statement that fails only past its first rows: the view opens, but no count may come of it.
void TestRecordView::failedCountIsNoCount()
{
    const FixtureBank &fixture = largeFixture();
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    RecordView view;
    QString error;
    // In SQLite, abs of the most negative 64-bit integer raises an integer overflow error. Here
    // that happens only for IDs above 5000, so rows 101 to 5000 read fine and the statement fails
    // at ID 5001.
    QVERIFY2(view.openQuery(QStringLiteral("SELECT ID FROM IIS_Exam1 WHERE CASE WHEN ID > 5000 "
                                           "THEN abs(-9223372036854775808) ELSE 1 END;"),
                            &error, fixture.path()),
             qPrintable(error));
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), 101);
    // Counting has to read to the end, so it meets the error, returns -1 and records a read
    // failure.
    QCOMPARE(view.recordCount(), -1);
    QVERIFY2(view.lastError().contains(QStringLiteral("overflow")), qPrintable(view.lastError()));
    QCOMPARE(view.lastFailure(), RecordView::Failure::Read);
    // moveLast also needs the end, so it fails too, and the view stays on its first row.
    QVERIFY(!view.moveLast());
    QCOMPARE(view.position(), 0);
    QCOMPARE(view.value(QStringLiteral("ID")).toLongLong(), 101);
}

// A screen runs its statement once, when it loads: answers changed later do not reach it.
void TestRecordView::resultStaysAsOpened()
{
    FixtureBank fixture(4);
    RecordView view;
    QString error;
    // Every response is blank and every key has a Yes, so all four questions are in the result
    // when it opens.
    QVERIFY2(view.openQuery(Statements::ScoreSheetQuery(1), &error, fixture.path()), qPrintable(error));
    // Running the statement again would leave out question 102, whose response now matches its
    // key.
    QVERIFY(fixture.setMarks(QStringLiteral("IIS_Exam1"), 102, {false, true, false, false})); // now answered right
    QCOMPARE(view.recordCount(), 4);
    QList<qint64> ids;
    // The loop stops when moveNext passes the last row and no record is current.
    for (; view.hasCurrent(); view.moveNext())
        ids << view.value(QStringLiteral("ID")).toLongLong();
    QCOMPARE(ids, (QList<qint64>{101, 102, 103, 104}));
}

void TestRecordView::badMarkFoundOnTheWay()
{
    // A bank made by another tool, changed by another program after the view opened.
    FixtureBank fixture(3);
    QString error;
    // Lifts the table's checks, so that a value other than a mark can be stored in it below.
    QVERIFY2(fixture.unconstrain(QStringLiteral("IIS_Exam11"), &error), qPrintable(error));
    QCheckBox check;
    RecordView view;
    view.bindMark(&check, QStringLiteral("correctanswer2"));
    QVERIFY2(view.openTable(QStringLiteral("IIS_Exam11"), RecordView::Access::ReadOnly, &error, fixture.path()),
             qPrintable(error));
    QVERIFY(fixture.run({QStringLiteral("UPDATE IIS_Exam11 SET correctanswer2 = 'yes' WHERE ID = 102")}, &error));
    // Moving onto 102 meets the stored "yes". The move is refused as damaged and the view stays on
    // the first record.
    QVERIFY(!view.moveNext());
    QCOMPARE(view.lastFailure(), RecordView::Failure::Damaged);
    QVERIFY2(view.lastError().contains(QStringLiteral("question 102 of the table \"IIS_Exam11\" holds \"yes\"")),
             qPrintable(view.lastError()));
    QCOMPARE(view.position(), 0);
    // checkMarks over the damaged column fails as well.
    QVERIFY(!view.checkMarks({QStringLiteral("correctanswer2")}, &error));
}

void TestRecordView::badMarksFoundThroughTheirIndex_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown"); // empty: a sound mark
    QTest::newRow("2") << "2" << "\"2\"";
    QTest::newRow("a fraction") << "0.5" << "\"0.5\"";
    QTest::newRow("a word") << "'x'" << "\"x\"";
    // A real 1.0 equals Yes in value, so it counts as a sound mark and checkMarks passes.
    QTest::newRow("Yes as a real number") << "1.0" << "";
}

// The stored values, constraint bypassed, are found through the bank's index of bad marks, and
// a check of other columns is not fooled by the row that the index holds.
void TestRecordView::badMarksFoundThroughTheirIndex()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    FixtureBank fixture(3);
    QString error;
    QVERIFY2(fixture.run({QStringLiteral("PRAGMA ignore_check_constraints = 1"),
                          QStringLiteral("UPDATE IIS_Exam11 SET correctanswer3 = %1 WHERE ID = 102").arg(stored)},
                         &error),
             qPrintable(error));
    RecordView view;
    QVERIFY2(view.openTable(QStringLiteral("IIS_Exam11"), RecordView::Access::ReadOnly, &error, fixture.path()), qPrintable(error));
    // Checking every mark field passes only when the stored value is sound, and otherwise names
    // the question, table, value and column.
    QCOMPARE(view.checkMarks(BankSchema::markFields(), &error), shown.isEmpty());
    if (!shown.isEmpty()) {
        QCOMPARE(view.lastFailure(), RecordView::Failure::Damaged);
        QVERIFY2(error.contains(QStringLiteral("question 102 of the table \"IIS_Exam11\" holds %1 in \"correctanswer3\"").arg(shown)),
                 qPrintable(error));
    }
    QVERIFY(view.checkMarks({QStringLiteral("correctanswer1"), QStringLiteral("correctanswer4")}, &error));
}

void TestRecordView::destructionNeverWrites()
{
    FixtureBank fixture(3);
    QCheckBox check; // outlives the view, as a control made after it would
    {
        RecordView view;
        view.bindMark(&check, QStringLiteral("correctanswer4"));
        QString error;
        // An editable view, so the tick below becomes pending rather than being ignored.
        QVERIFY(view.openTable(QStringLiteral("IIS_Exam2"), RecordView::Access::Editable, &error, fixture.path()));
        check.setChecked(true);
        QVERIFY(view.hasPendingMarks());
    }
    // The view is destroyed without close or move, so its pending tick is dropped and the response
    // table keeps no Yes.
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam2")), 0);
}

void TestRecordView::viewsShareOneConnectionPerAccess()
{
    FixtureBank fixture(4);
    QString error;
    // shared() hands out one connection per access mode and bank path. This reader is the one the
    // read-only views below also get.
    const std::shared_ptr<BankConnection> reader = BankConnection::shared(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(reader, qPrintable(error));
    {
        RecordView a, b, editable;
        QCheckBox check;
        editable.bindMark(&check, QStringLiteral("correctanswer1"));
        QVERIFY(a.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::ReadOnly, &error, fixture.path()));
        QVERIFY(b.openTable(QStringLiteral("iis_exam1"), RecordView::Access::ReadOnly, &error, fixture.path()));
        QVERIFY(editable.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::Editable, &error, fixture.path()));
        const auto writer = BankConnection::shared(BankConnection::Access::ReadWrite, &error, fixture.path());
        QCOMPARE(reader.use_count(), 4); // this test, the run's cache, a and b
        // The editable view's connection is a separate read-write one, never the read-only reader.
        QVERIFY(writer.get() != reader.get());
        // Each view keeps its own place.
        QVERIFY(a.moveLast() && b.moveNext());
        QCOMPARE(a.value(QStringLiteral("ID")).toLongLong(), 104);
        QCOMPARE(b.value(QStringLiteral("ID")).toLongLong(), 102);
        // The shared read-only connection refuses to write.
        QVERIFY(!reader->execute(QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = 1"), &error));
        check.setChecked(true);
        QVERIFY(editable.moveNext());
        // The editable view's move writes its tick through the writer while the two read-only
        // views stay open.
        QCOMPARE(fixture.mark(QStringLiteral("IIS_Exam1"), 101, 1), 1);
    }
    // Kept for the run: a screen opened after the others closed pays no key derivation again.
    QCOMPARE(BankConnection::shared(BankConnection::Access::ReadOnly, &error, fixture.path()).get(), reader.get());
    // A bank replaced since is opened afresh, never read through the old file's connection.
    const QString copy = fixture.path() + QStringLiteral(".copy");
    // The path stays the same while the file behind it is replaced by a copy.
    QVERIFY(QFile::copy(fixture.path(), copy) && QFile::remove(fixture.path()) && QFile::rename(copy, fixture.path()));
    const auto fresh = BankConnection::shared(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(fresh, qPrintable(error));
    // The cached reader is not reused for the replaced file, so shared() returns a new connection.
    QVERIFY(fresh.get() != reader.get());
}

QTEST_MAIN(TestRecordView)
#include "tst_recordview.moc"
