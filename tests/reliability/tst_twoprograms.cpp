#include "FixtureBank.h"

#include "bank/BankConnection.h"

#include <QProcess>
#include <QtTest>

// Two programs on one bank, one ticking the odd questions and one the even ones, at once.
class TestTwoPrograms final : public QObject
{
    Q_OBJECT

private slots:
    void oddAndEvenAtOnce();
};

void TestTwoPrograms::oddAndEvenAtOnce()
{
    constexpr int Rounds = 3;
    FixtureBank fixture(58);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));

    // Both open their views first, then start together.
    QProcess writers[2];
    for (int parity = 0; parity < 2; ++parity)
        writers[parity].start(QStringLiteral(BANK_WRITER), {fixture.path(), QStringLiteral("IIS_Exam2"), QStringLiteral("parity"),
                                                            QString::number(parity), QString::number(Rounds)});
    for (QProcess &writer : writers) {
        while (!writer.canReadLine() && writer.waitForReadyRead(30000)) {
        }
        QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
    }
    for (QProcess &writer : writers) {
        writer.write("go\n");
        QVERIFY(writer.waitForBytesWritten(10000)); // at once, not when this test next waits on it
    }

    QHash<qint64, int> expected;
    // When each writer's first move started and its last completed, on the clock both share.
    qint64 firstTry[2] = {-1, -1};
    qint64 lastDone[2] = {-1, -1};
    for (int parity = 0; parity < 2; ++parity) {
        QProcess &writer = writers[parity];
        QVERIFY(writer.waitForFinished(120000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        const QByteArray complaints = writer.readAllStandardError();
        QVERIFY2(!complaints.contains("error "), complaints.constData());
        QCOMPARE(writer.exitCode(), 0);
        qint64 tried = -1;
        int bits = 0;
        for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.first() == "try") {
                tried = words.value(1).toLongLong();
                bits = words.value(2).toInt();
                if (firstTry[parity] < 0)
                    firstTry[parity] = words.value(3).toLongLong();
            } else if (words.first() == "done") {
                expected[tried] = bits;
                lastDone[parity] = words.value(1).toLongLong();
            }
        }
    }
    QCOMPARE(expected.size(), 58);
    QCOMPARE(fixture.markBits(QStringLiteral("IIS_Exam2")), expected);
    // The writers really were at it at the same time: each started to store a tick before the
    // other had stored its last, so one of them had to wait for the other's lock.
    QVERIFY2(firstTry[0] >= 0 && firstTry[1] >= 0, "a writer stored nothing");
    QVERIFY2(firstTry[0] < lastDone[1] && firstTry[1] < lastDone[0],
             qPrintable(QStringLiteral("even from %1 to %2 ns, odd from %3 to %4 ns")
                            .arg(firstTry[0]).arg(lastDone[0]).arg(firstTry[1]).arg(lastDone[1])));
}

QTEST_GUILESS_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
