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

    QProcess writers[2];
    for (int parity = 0; parity < 2; ++parity)
        writers[parity].start(QStringLiteral(BANK_WRITER), {fixture.path(), QStringLiteral("IIS_Exam2"), QStringLiteral("parity"),
                                                            QString::number(parity), QString::number(Rounds)});
    QHash<qint64, int> expected;
    for (QProcess &writer : writers) {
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
            } else if (words.first() == "done") {
                expected[tried] = bits;
            }
        }
    }
    QCOMPARE(expected.size(), 58);
    QCOMPARE(fixture.markBits(QStringLiteral("IIS_Exam2")), expected);
}

QTEST_GUILESS_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
