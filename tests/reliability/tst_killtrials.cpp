#include "FixtureBank.h"

#include "bank/BankConnection.h"
#include "bank/RecordView.h"

#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>

// A writer killed at any moment leaves a bank that opens, read-only too, with every tick of
// every completed move.
class TestKillTrials final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedWhileHoldingAWrite();
    void killedAtRandomMoments();

private:
    // Marks by question ID, four bits each.
    static QHash<qint64, int> storedMarks(const QString &bank, QString *error);
    static bool integrityOk(const QString &bank, QString *error);
    static bool readOnlyViewOpens(const QString &bank, QString *error);

    std::unique_ptr<FixtureBank> m_fixture;
    QString m_bank;
};

// Each test has a bank of its own that no program has written yet: it keeps its changes in a
// rollback journal until a writer turns it to the write-ahead log, as the program does.
void TestKillTrials::init()
{
    m_fixture = std::make_unique<FixtureBank>(58);
    QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
    m_bank = m_fixture->path();
    QString error;
    const std::unique_ptr<BankConnection> bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, m_bank);
    QVERIFY2(bank, qPrintable(error));
    QCOMPARE(bank->journalMode(), QStringLiteral("delete"));
}

void TestKillTrials::cleanup()
{
    m_fixture.reset();
}

QHash<qint64, int> TestKillTrials::storedMarks(const QString &bank, QString *error)
{
    QHash<qint64, int> marks;
    auto connection = BankConnection::open(BankConnection::Access::ReadOnly, error, bank);
    if (!connection)
        return marks;
    SqlStatement read = connection->prepare(
        QStringLiteral("SELECT ID, correctanswer1 + 2 * correctanswer2 + 4 * correctanswer3 + 8 * correctanswer4 "
                       "FROM IIS_Exam1"),
        error);
    while (read.isValid() && read.step() == SqlStatement::Step::Row)
        marks.insert(read.value(0).toLongLong(), read.value(1).toInt());
    return marks;
}

bool TestKillTrials::integrityOk(const QString &bank, QString *error)
{
    auto connection = BankConnection::open(BankConnection::Access::ReadOnly, error, bank);
    if (!connection)
        return false;
    SqlStatement check = connection->prepare(QStringLiteral("PRAGMA integrity_check"), error);
    if (!check.isValid() || check.step() != SqlStatement::Step::Row)
        return false;
    *error = check.value(0).toString();
    return *error == QLatin1String("ok");
}

bool TestKillTrials::readOnlyViewOpens(const QString &bank, QString *error)
{
    RecordView view;
    return view.openTable(QStringLiteral("IIS_Exam1"), RecordView::Access::ReadOnly, error, bank);
}

void TestKillTrials::killedWhileHoldingAWrite()
{
    QString error;
    const QHash<qint64, int> before = storedMarks(m_bank, &error);
    QVERIFY2(!before.isEmpty(), qPrintable(error));
    QProcess writer;
    writer.start(QStringLiteral(BANK_WRITER), {m_bank, QStringLiteral("IIS_Exam1"), QStringLiteral("hold")});
    QVERIFY(writer.waitForStarted());
    while (!writer.canReadLine() && writer.state() == QProcess::Running)
        writer.waitForReadyRead(10000);
    QCOMPARE(writer.readLine().trimmed(), QByteArray("holding"));
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished());
    // The journal of the unfinished write is beside the bank; a read-only view still opens.
    QVERIFY(QFileInfo::exists(m_bank + QStringLiteral("-journal")));
    QVERIFY2(readOnlyViewOpens(m_bank, &error), qPrintable(error));
    QCOMPARE(storedMarks(m_bank, &error), before);
    QVERIFY2(integrityOk(m_bank, &error), qPrintable(error));
}

void TestKillTrials::killedAtRandomMoments()
{
    constexpr int Trials = 40;
    QString error;
    QHash<qint64, int> expected = storedMarks(m_bank, &error);
    QVERIFY2(!expected.isEmpty(), qPrintable(error));
    // The seed picks the moments; given again, it picks the same ones.
    const QByteArray given = qgetenv("QUORVANE_KILL_SEED");
    bool isNumber = true;
    const quint32 seed = given.isEmpty() ? QRandomGenerator::global()->generate() : given.toUInt(&isNumber);
    QVERIFY2(isNumber, "QUORVANE_KILL_SEED is not a number");
    qInfo("random seed %u: QUORVANE_KILL_SEED=%u repeats these kills", seed, seed);
    QRandomGenerator random(seed);

    for (int trial = 0; trial < Trials; ++trial) {
        QProcess writer;
        writer.start(QStringLiteral(BANK_WRITER), {m_bank, QStringLiteral("IIS_Exam1"), QStringLiteral("walk")});
        QVERIFY(writer.waitForStarted());
        // Killed after a random number of lines: during a move, between moves, or while opening.
        const int lines = random.bounded(0, 60);
        qint64 tried = -1;
        int bits = 0;
        const auto consume = [&] {
            const QList<QByteArray> words = writer.readLine().trimmed().split(' ');
            if (words.first() == "try") {
                tried = words.value(1).toLongLong();
                bits = words.value(2).toInt();
            } else if (words.first() == "done") {
                expected[tried] = bits;
                tried = -1;
            }
        };
        for (int seen = 0; seen < lines && writer.state() == QProcess::Running; ++seen) {
            while (!writer.canReadLine() && writer.waitForReadyRead(10000)) {
            }
            consume();
        }
        QCOMPARE(writer.state(), QProcess::Running);
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());
        const QByteArray complaints = writer.readAllStandardError();
        QVERIFY2(!complaints.contains("error "), complaints.constData());
        while (writer.canReadLine()) // lines written just before the kill still count
            consume();

        const auto where = [&] { return QStringLiteral("seed %1, trial %2: ").arg(seed).arg(trial); };
        QVERIFY2(readOnlyViewOpens(m_bank, &error), qPrintable(where() + error));
        QHash<qint64, int> stored = storedMarks(m_bank, &error);
        // A move that was running when the writer died either stored its ticks or did not.
        if (tried >= 0 && stored.value(tried) == bits)
            expected[tried] = bits;
        QStringList differences;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (stored.value(it.key(), -1) != it.value())
                differences << QStringLiteral("ID %1 holds %2, not %3").arg(it.key()).arg(stored.value(it.key(), -1)).arg(it.value());
        }
        QVERIFY2(differences.isEmpty() && stored.size() == expected.size(), qPrintable(where() + differences.join(QStringLiteral("; "))));
        QVERIFY2(integrityOk(m_bank, &error), qPrintable(where() + error));
    }
}

QTEST_GUILESS_MAIN(TestKillTrials)
#include "tst_killtrials.moc"
