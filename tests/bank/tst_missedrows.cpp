/*
 * Checks that the missed-question rows RecordView walks through openMissed are exactly those the
 * score-sheet statement gives when the engine runs it. statementRows wraps that statement as a
 * subquery to list its IDs and questions, and viewRows walks the view. howItOpens asks
 * MissedRowsCursor whether it takes the side-by-side way for that bank. Table cases change a
 * fixture bank with SQL, some after loosen, and expect both the cursor's choice and the engine's
 * IDs. A seeded random case repeats the comparison over four rounds.
 */
#include "FixtureBank.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"
#include "bank/MissedRowsCursor.h"
#include "bank/RecordView.h"
#include "bank/Statements.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

// The missed questions found by reading the two tables side by side must be exactly the rows of
// the score statement, whatever the tables hold.
class TestMissedRows final : public QObject
{
    Q_OBJECT

private:
    using IdAndQuestion = std::pair<qint64, QString>;

    // The statement's own rows, by ID.
    static QVector<IdAndQuestion> statementRows(const QString &bankPath, int exam)
    {
        QVector<IdAndQuestion> rows;
        QString error;
        auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, bankPath);
        if (!bank)
            return rows;
        // After trimming, chop(1) removes the statement's trailing terminator so the text can be
        // nested inside the parentheses below.
        QString statement = Statements::ScoreSheetQuery(exam).trimmed();
        statement.chop(1);
        SqlStatement query = bank->prepare(QStringLiteral("SELECT ID, question FROM (%1)").arg(statement), &error);
        while (query.isValid() && query.step() == SqlStatement::Step::Row)
            rows.append({query.integer(0), query.value(1).toString()});
        // Sorting by ID, then question, makes both walks comparable whatever their order.
        // Duplicate IDs stay as separate entries.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // What the score sheet's view walks over.
    static QVector<IdAndQuestion> viewRows(const QString &bankPath, int exam, int *count)
    {
        QVector<IdAndQuestion> rows;
        RecordView view;
        QString error;
        // When the view does not open, count keeps the caller's -1, so the count check shows it.
        if (!view.openMissed(exam, &error, bankPath))
            return rows;
        *count = view.recordCount();
        // moveFirst with hasCurrent guards an empty result. The loop stops as soon as moveNext or
        // hasCurrent turns false.
        for (bool more = view.moveFirst() && view.hasCurrent(); more; more = view.moveNext() && view.hasCurrent())
            rows.append({view.value(QStringLiteral("ID")).toLongLong(), view.text(QStringLiteral("question"))});
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Opens the cursor on a shared read-only connection and returns its Opened result, which the
    // tests compare with Yes or NotHere.
    static MissedRowsCursor::Opened howItOpens(const QString &bankPath, int exam)
    {
        QString error;
        auto bank = BankConnection::shared(BankConnection::Access::ReadOnly, &error, bankPath);
        MissedRowsCursor cursor(bank, exam);
        return cursor.open();
    }

    // A table as another tool might make it (no constraints, ID no longer the row key) that still
    // has its marks index.
    static bool loosen(FixtureBank &fixture, const QString &table)
    {
        // After unconstrain, the index is made again under BankSchema::marksIndex's name, over ID
        // followed by the mark fields. The no-marks-index row shows the cursor declines without
        // it.
        QString error;
        const bool done = fixture.unconstrain(table, &error)
                          && fixture.run({QStringLiteral("CREATE INDEX %1 ON %2 (ID, %3)")
                                              .arg(BankSchema::quoted(BankSchema::marksIndex(table)),
                                                   BankSchema::quoted(table),
                                                   BankSchema::markFields().join(QStringLiteral(", ")))},
                                         &error);
        if (!done)
            qWarning() << error;
        return done;
    }

private slots:
    void sameRowsAsTheStatement_data();
    void sameRowsAsTheStatement();
    void sameRowsOnRandomTables();
};

void TestMissedRows::sameRowsAsTheStatement_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<bool>("loose");          // both tables loosened first
    QTest::addColumn<QStringList>("changes"); // run on the bank, IIS_Exam1 and IIS_Exam11 naming the exam's tables
    QTest::addColumn<bool>("sideBySide");     // false: the statement must count alone
    QTest::addColumn<QList<qint64>>("missed"); // the statement's rows, as the engine finds them

    // One assignment per mark copies the key's value for the same ID, so allRight makes every
    // response equal its key.
    QStringList copies;
    for (const QString &mark : BankSchema::markFields())
        copies << QStringLiteral("%1 = (SELECT k.%1 FROM IIS_Exam11 AS k WHERE k.ID = IIS_Exam1.ID)").arg(mark);
    const QString allRight = QStringLiteral("UPDATE IIS_Exam1 SET ") + copies.join(QStringLiteral(", "));

    // The fixture's responses are all No and every key has one Yes: every question is missed.
    QTest::newRow("all wrong") << 1 << false << QStringList{} << true << QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108};
    QTest::newRow("all right") << 1 << false << QStringList{allRight} << true << QList<qint64>{};
    // One flipped mark per ID, each in a different column, so every column's comparison is
    // covered.
    QTest::newRow("one mark differs, each column")
        << 1 << false
        << QStringList{allRight, "UPDATE IIS_Exam1 SET correctanswer1 = 1 - correctanswer1 WHERE ID = 102",
                       "UPDATE IIS_Exam1 SET correctanswer2 = 1 - correctanswer2 WHERE ID = 103",
                       "UPDATE IIS_Exam1 SET correctanswer3 = 1 - correctanswer3 WHERE ID = 105",
                       "UPDATE IIS_Exam1 SET correctanswer4 = 1 - correctanswer4 WHERE ID = 108"}
        << true << QList<qint64>{102, 103, 105, 108};
    QTest::newRow("exam 3, lower-case table names in the statement")
        << 3 << false << QStringList{allRight, "UPDATE IIS_Exam1 SET correctanswer4 = 1 WHERE ID = 101"} << true << QList<qint64>{101};
    // The key table loses 101, 102, 104 and 105, and the response table loses 107, 104 and 105.
    // 900 exists only in responses. Only IDs in both tables count, leaving 103, 106 and 108.
    QTest::newRow("IDs in one table only, and gaps")
        << 1 << false
        << QStringList{"DELETE FROM IIS_Exam11 WHERE ID IN (101, 102)", "DELETE FROM IIS_Exam1 WHERE ID = 107",
                       "DELETE FROM IIS_Exam1 WHERE ID IN (104, 105)", "DELETE FROM IIS_Exam11 WHERE ID IN (104, 105)",
                       "INSERT INTO IIS_Exam1 SELECT 900, question, answer1, answer2, answer3, answer4, 0, 0, 0, 0, "
                       "explanation, diagram1 FROM IIS_Exam1 WHERE ID = 103"}
        << true << QList<qint64>{103, 106, 108};
    QTest::newRow("empty key table") << 1 << false << QStringList{"DELETE FROM IIS_Exam11"} << true << QList<qint64>{};
    QTest::newRow("empty response table") << 1 << false << QStringList{"DELETE FROM IIS_Exam1"} << true << QList<qint64>{};
    // A comparison with a NULL is not true, even where it is the only mark that could differ.
    QTest::newRow("NULL marks in either table")
        << 1 << true
        << QStringList{allRight, "UPDATE IIS_Exam1 SET correctanswer1 = NULL WHERE ID = 101",
                       "UPDATE IIS_Exam11 SET correctanswer2 = NULL WHERE ID = 102",
                       "UPDATE IIS_Exam1 SET correctanswer2 = 1 WHERE ID = 102",
                       "UPDATE IIS_Exam1 SET correctanswer3 = NULL, correctanswer4 = 1 - correctanswer4 WHERE ID = 103",
                       "UPDATE IIS_Exam1 SET correctanswer1 = NULL, correctanswer2 = NULL, correctanswer3 = NULL, "
                       "correctanswer4 = NULL WHERE ID = 104",
                       "UPDATE IIS_Exam11 SET correctanswer4 = NULL WHERE ID = 105"}
        << true << QList<qint64>{103};
    // The row expects 101 ('x'), 103 ('Yes'), 104 (0.5) and 107 ('x' beside a NULL) as missed. It
    // expects 102 with 'x' on both sides, 105 with '1.0', and 106 with equal blobs to pass.
    QTest::newRow("text and fractional marks")
        << 1 << true
        << QStringList{allRight, "UPDATE IIS_Exam1 SET correctanswer1 = 'x' WHERE ID = 101",
                       "UPDATE IIS_Exam1 SET correctanswer2 = 'x' WHERE ID = 102",
                       "UPDATE IIS_Exam11 SET correctanswer2 = 'x' WHERE ID = 102",
                       "UPDATE IIS_Exam1 SET correctanswer3 = 'Yes' WHERE ID = 103",
                       "UPDATE IIS_Exam1 SET correctanswer4 = 0.5 WHERE ID = 104",
                       "UPDATE IIS_Exam1 SET correctanswer1 = '1.0' WHERE ID = 105",
                       "UPDATE IIS_Exam11 SET correctanswer3 = X'00' WHERE ID = 106",
                       "UPDATE IIS_Exam1 SET correctanswer3 = X'00' WHERE ID = 106",
                       "UPDATE IIS_Exam1 SET correctanswer1 = NULL, correctanswer2 = 'x' WHERE ID = 107"}
        << true << QList<qint64>{101, 103, 104, 107};
    // Without the key table's marks index the cursor must decline, and the engine's rows are still
    // compared with the view's.
    QTest::newRow("no marks index") << 1 << false << QStringList{"DROP INDEX IIS_Exam11_marks"} << false << QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108};
    // A duplicated key row makes the statement give 103 twice, and the cursor must decline.
    QTest::newRow("an ID twice") << 1 << true
                                 << QStringList{"INSERT INTO IIS_Exam11 SELECT * FROM IIS_Exam11 WHERE ID = 103"} << false << QList<qint64>{101, 102, 103, 103, 104, 105, 106, 107, 108};
    // A text ID makes the cursor decline. With every mark right, no row is expected.
    QTest::newRow("an ID that is not a whole number")
        << 1 << true << QStringList{allRight, "UPDATE IIS_Exam1 SET ID = 'six' WHERE ID = 106"} << false << QList<qint64>{};
    // The key with a NULL ID loses its match, so 108 drops out, and the cursor declines.
    QTest::newRow("a NULL ID") << 1 << true << QStringList{"UPDATE IIS_Exam11 SET ID = NULL WHERE ID = 108"} << false << QList<qint64>{101, 102, 103, 104, 105, 106, 107};
}

void TestMissedRows::sameRowsAsTheStatement()
{
    QFETCH(int, exam);
    QFETCH(bool, loose);
    QFETCH(QStringList, changes);
    QFETCH(bool, sideBySide);
    QFETCH(QList<qint64>, missed);

    FixtureBank fixture(8);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    const ExamEntry *tables = ExamCatalogue::find(exam);
    QVERIFY(tables);
    if (loose)
        QVERIFY(loosen(fixture, tables->responseTable) && loosen(fixture, tables->keyTable));
    // The key name is replaced first because IIS_Exam1 is a prefix of IIS_Exam11. In the other
    // order, IIS_Exam11 would become the response table's name with a 1 after it.
    for (QString &change : changes) {
        change.replace(QStringLiteral("IIS_Exam11"), tables->keyTable);
        change.replace(QStringLiteral("IIS_Exam1"), tables->responseTable);
    }
    QString error;
    QVERIFY2(fixture.run(changes, &error), qPrintable(error));

    // The cursor's choice is checked first, apart from whether the rows agree.
    QCOMPARE(howItOpens(fixture.path(), exam),
             sideBySide ? MissedRowsCursor::Opened::Yes : MissedRowsCursor::Opened::NotHere);
    const QVector<IdAndQuestion> expected = statementRows(fixture.path(), exam);
    QList<qint64> expectedIds;
    for (const IdAndQuestion &row : expected)
        expectedIds << row.first;
    // The engine's rows must equal the listed IDs, which shows the fixture and the changes made
    // the case the row names.
    QCOMPARE(expectedIds, missed);
    // Starts at -1 so that a view that never opened cannot pass the count check.
    int count = -1;
    QCOMPARE(viewRows(fixture.path(), exam, &count), expected);
    QCOMPARE(count, int(expected.size()));
}

void TestMissedRows::sameRowsOnRandomTables()
{
    constexpr int Questions = 400;
    constexpr int FirstId = 101;
    FixtureBank fixture(Questions);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    // Both tables are loosened once. The random rounds then run on tables without constraints that
    // keep their marks index.
    QVERIFY(loosen(fixture, QStringLiteral("IIS_Exam1")) && loosen(fixture, QStringLiteral("IIS_Exam11")));

    // Mostly sound marks, with the odd NULL, text and fraction; a response mostly repeats its
    // key's mark, so that right answers occur.
    const QStringList values{"0", "1", "0", "1", "0", "1", "NULL", "'x'", "0.5", "1.0"};
    // A fixed seed makes every run draw the same tables.
    QRandomGenerator random(1913);
    const auto anyValue = [&] { return values.at(random.bounded(int(values.size()))); };
    const auto update = [](const QString &table, const QStringList &marks, int id) {
        QStringList sets;
        for (int m = 0; m < marks.size(); ++m)
            sets << QStringLiteral("%1 = %2").arg(BankSchema::markFields().at(m), marks.at(m));
        return QStringLiteral("UPDATE %1 SET %2 WHERE ID = %3").arg(table, sets.join(QStringLiteral(", "))).arg(id);
    };
    for (int round = 0; round < 4; ++round) {
        QStringList changes;
        for (int id = FirstId; id < FirstId + Questions; ++id) {
            QStringList key;
            QStringList given;
            for (int m = 0; m < 4; ++m) {
                key << anyValue();
                // One mark in eight is drawn afresh, and the rest copy the key's mark.
                given << (random.bounded(8) == 0 ? anyValue() : key.last());
            }
            changes << update(QStringLiteral("IIS_Exam11"), key, id) << update(QStringLiteral("IIS_Exam1"), given, id);
            for (const QString &table : {QStringLiteral("IIS_Exam1"), QStringLiteral("IIS_Exam11")}) {
                // Each table loses an ID one time in forty. Later rounds' updates of a deleted ID
                // change nothing, so deletions build up over the four rounds.
                if (random.bounded(40) == 0)
                    changes << QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(table).arg(id);
            }
        }
        QString error;
        QVERIFY2(fixture.run(changes, &error), qPrintable(error));

        QCOMPARE(howItOpens(fixture.path(), 1), MissedRowsCursor::Opened::Yes);
        const QVector<IdAndQuestion> expected = statementRows(fixture.path(), 1);
        // Some questions must be missed, and fewer than 200 of the 400, so that the comparison is
        // not trivial either way.
        QVERIFY(!expected.isEmpty() && expected.size() < Questions / 2);
        int count = -1;
        QCOMPARE(viewRows(fixture.path(), 1, &count), expected);
        QCOMPARE(count, int(expected.size()));
    }
}

QTEST_GUILESS_MAIN(TestMissedRows)
#include "tst_missedrows.moc"
