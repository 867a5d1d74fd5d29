#include "FixtureBank.h"
#include "ShellFixture.h"

#include "app/screenkit/ScreenNames.h"
#include "bank/BankConnection.h"

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <unistd.h>

// Other programs open, replace or remove the bank while an exam ticks: no tick is lost or lands on
// another question, the bank stays whole, and nothing is written into or counted from a file that
// the bank's name no longer names.
class TestOtherPrograms final : public QObject
{
    Q_OBJECT

public:
    enum class Move { RenamedOver, CopiedOver, Deleted };
    Q_ENUM(Move)

private slots:
    void openersDisturbNoTick_data();
    void openersDisturbNoTick();
    void secondWriterComesAndGoes();
    void bankMovedDuringTheExam_data();
    void bankMovedDuringTheExam();
};

namespace {

const QString Table = QStringLiteral("IIS_Exam1");

// What a writer said it stored: bits by question, with the move that was under way when it died.
struct Writes {
    QHash<qint64, int> done;
    qint64 pendingId = -1;
    int pendingBits = 0;
    int completed = 0;
};

void readWrites(QProcess &writer, Writes &writes, qint64 &tried, int &bits)
{
    while (writer.canReadLine()) {
        const QList<QByteArray> words = writer.readLine().trimmed().split(' ');
        if (words.first() == "try") {
            tried = words.value(1).toLongLong();
            bits = words.value(2).toInt();
            writes.pendingId = tried;
            writes.pendingBits = bits;
        } else if (words.first() == "done") {
            writes.done[tried] = bits;
            writes.pendingId = -1;
            ++writes.completed;
        }
    }
}

// Waits until the writer has completed `more` further moves.
bool waitForMoves(QProcess &writer, Writes &writes, qint64 &tried, int &bits, int more)
{
    const int target = writes.completed + more;
    while (writes.completed < target) {
        if (!writer.waitForReadyRead(30000))
            return false;
        readWrites(writer, writes, tried, bits);
    }
    return true;
}

// Log or index files of the bank that the process still has open after they were deleted.
QStringList unlinkedBankFiles(qint64 pid)
{
    QStringList found;
    QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    while (fds.hasNext()) {
        const QString target = QFile::symLinkTarget(fds.next());
        if (target.contains(QLatin1String(BankConnection::FileName)) && target.endsWith(QLatin1String(" (deleted)")))
            found << target;
    }
    return found;
}

QHash<qint64, int> storedBits(const QString &bank, QString *error)
{
    QHash<qint64, int> bits;
    auto connection = BankConnection::open(BankConnection::Access::ReadOnly, error, bank);
    if (!connection)
        return bits;
    SqlStatement select = connection->prepare(
        QStringLiteral("SELECT ID, correctanswer1 + 2 * correctanswer2 + 4 * correctanswer3 + 8 * correctanswer4 FROM %1").arg(Table),
        error);
    SqlStatement::Step step = SqlStatement::Step::Error;
    while (select.isValid() && (step = select.step()) == SqlStatement::Step::Row)
        bits.insert(select.integer(0), int(select.integer(1)));
    if (step == SqlStatement::Step::Error && select.isValid())
        *error = select.errorString();
    return bits;
}

QString integrity(const QString &bank)
{
    QString error;
    auto connection = BankConnection::open(BankConnection::Access::ReadOnly, &error, bank);
    if (!connection)
        return error;
    SqlStatement check = connection->prepare(QStringLiteral("PRAGMA integrity_check"), &error);
    return check.isValid() && check.step() == SqlStatement::Step::Row ? check.value(0).toString() : error;
}

// Every completed move's ticks are stored; the move under way at the kill may or may not be.
void compareWithStored(const Writes &writes, const QHash<qint64, int> &stored, int parity = -1)
{
    int wrong = 0;
    QStringList details;
    for (auto it = writes.done.constBegin(); it != writes.done.constEnd(); ++it) {
        if (parity >= 0 && it.key() % 2 != parity)
            continue;
        const int have = stored.value(it.key(), -1);
        if (have == it.value() || (it.key() == writes.pendingId && have == writes.pendingBits))
            continue;
        ++wrong;
        details << QStringLiteral("ID %1: stored %2, written %3").arg(it.key()).arg(have).arg(it.value());
    }
    QVERIFY2(wrong == 0, qPrintable(details.join(u'\n')));
}

QProcess *startWriter(QObject *parent, const QString &bank, const QStringList &how)
{
    auto *writer = new QProcess(parent);
    writer->start(QStringLiteral(BANK_WRITER), QStringList{bank, Table} + how);
    writer->write("go\n"); // a ticking writer starts on a line
    return writer;
}

} // namespace

void TestOtherPrograms::openersDisturbNoTick_data()
{
    QTest::addColumn<QStringList>("openers"); // run in turn, over and over
    QTest::addColumn<int>("rounds");
    QTest::newRow("bank tool check, killed early") << QStringList{"check"} << 2;
    QTest::newRow("bank tool check, killed late") << QStringList{"check"} << 6;
    QTest::newRow("plain opens, killed early") << QStringList{"peek"} << 2;
    QTest::newRow("plain opens, killed late") << QStringList{"peek"} << 6;
    QTest::newRow("both, in turn") << QStringList{"check", "peek"} << 4;
}

// A backup tool, an indexer or our own bank tool opens and closes the bank while an exam ticks;
// then the exam's program is killed. Nothing it had stored may be missing.
void TestOtherPrograms::openersDisturbNoTick()
{
    QFETCH(QStringList, openers);
    QFETCH(int, rounds);
    FixtureBank fixture(58);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));

    QProcess *writer = startWriter(this, fixture.path(), {QStringLiteral("walk")});
    Writes writes;
    qint64 tried = -1;
    int bits = 0;
    QVERIFY2(waitForMoves(*writer, writes, tried, bits, 5), writer->readAllStandardError().constData());
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    for (int round = 0; round < rounds; ++round) {
        for (const QString &opener : openers) {
            QProcess other;
            if (opener == QLatin1String("check"))
                other.start(QStringLiteral(BANK_TOOL), {QStringLiteral("check"), fixture.path(), QStringLiteral("--in-use")});
            else
                other.start(QStringLiteral(BANK_WRITER), {fixture.path(), Table, QStringLiteral("peek"), QStringLiteral("5")});
            QVERIFY(other.waitForFinished(60000));
            QVERIFY2(!other.readAllStandardError().contains("error "), "the other program could not read the bank");
            QCOMPARE(unlinkedBankFiles(writer->processId()), QStringList());
            QVERIFY2(waitForMoves(*writer, writes, tried, bits, 1 + int(random.bounded(6))),
                     writer->readAllStandardError().constData());
        }
    }
    writer->kill();
    QVERIFY(writer->waitForFinished(10000));
    readWrites(*writer, writes, tried, bits);

    QString error;
    const QHash<qint64, int> stored = storedBits(fixture.path(), &error);
    QVERIFY2(!stored.isEmpty(), qPrintable(error));
    compareWithStored(writes, stored);
    QCOMPARE(integrity(fixture.path()), QStringLiteral("ok"));
}

// A second program starts, ticks the odd questions and ends, several times, while the first ticks
// the even ones: each keeps its own questions, and the first's ticks survive its kill.
void TestOtherPrograms::secondWriterComesAndGoes()
{
    FixtureBank fixture(58);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QProcess *first = startWriter(this, fixture.path(), {QStringLiteral("parity"), QStringLiteral("0"), QStringLiteral("100000")});
    Writes firstWrites;
    qint64 tried = -1;
    int bits = 0;
    QVERIFY2(waitForMoves(*first, firstWrites, tried, bits, 3), first->readAllStandardError().constData());

    Writes secondWrites;
    for (int run = 0; run < 4; ++run) {
        const int before = firstWrites.completed;
        // Each run ticks other patterns than the one before, so a lost run shows.
        QProcess second;
        second.start(QStringLiteral(BANK_WRITER), {fixture.path(), Table, QStringLiteral("parity"), QStringLiteral("1"),
                                                   QStringLiteral("1"), QString::number(run * 3 + 1)});
        second.write("go\n");
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(second.exitCode(), 0);
        qint64 secondTried = -1;
        int secondBits = 0;
        readWrites(second, secondWrites, secondTried, secondBits);
        QVERIFY2(waitForMoves(*first, firstWrites, tried, bits, 1), first->readAllStandardError().constData());
        // The two really ran side by side.
        QVERIFY2(firstWrites.completed > before, "the first program made no move while the second ran");
    }
    first->kill();
    QVERIFY(first->waitForFinished(10000));
    readWrites(*first, firstWrites, tried, bits);

    QString error;
    const QHash<qint64, int> stored = storedBits(fixture.path(), &error);
    QVERIFY2(!stored.isEmpty(), qPrintable(error));
    QCOMPARE(secondWrites.done.size(), 29);
    compareWithStored(secondWrites, stored, 1);
    compareWithStored(firstWrites, stored, 0);
    QCOMPARE(integrity(fixture.path()), QStringLiteral("ok"));
}

void TestOtherPrograms::bankMovedDuringTheExam_data()
{
    QTest::addColumn<Move>("move");
    QTest::newRow("renamed over") << Move::RenamedOver;
    QTest::newRow("copied over") << Move::CopiedOver;
    QTest::newRow("deleted") << Move::Deleted;
}

// The bank is replaced or removed after question 1 was ticked and stored. The tick on question 2
// is refused with the cause, the score is not counted from another file, the first file keeps
// exactly the tick it was given (unless it was overwritten), and the new one is left whole.
void TestOtherPrograms::bankMovedDuringTheExam()
{
    QFETCH(Move, move);
    const ScreenName exam = ScreenNames::ExamScreen1;
    ShellFixture f(58);
    QVERIFY2(f.isValid(), qPrintable(f.bank().error()));
    f.shell().start();
    f.window(ScreenNames::MainWindow)->findChild<QAction *>(QStringLiteral("mnuExamsub1"))->trigger();
    f.control<QPushButton>(ScreenNames::Splash, QStringLiteral("Command1"))->click();
    f.control<QPushButton>(ScreenNames::Instructions, QStringLiteral("OKButton"))->click();
    QVERIFY(f.isVisible(exam));
    auto *next = f.control<QPushButton>(exam, QStringLiteral("cmdNextQ"));
    f.control<QCheckBox>(exam, QStringLiteral("Check1"))->click();
    next->click();

    const QString path = f.bank().path();
    const QString first = path + QStringLiteral(".first"); // the first file, under a second name
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(first).constData()), 0);
    FixtureBank other(58);
    QVERIFY(other.isValid());
    switch (move) {
    case Move::RenamedOver: {
        const QString incoming = path + QStringLiteral(".incoming");
        QVERIFY(QFile::copy(other.path(), incoming));
        QCOMPARE(::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()), 0);
        break;
    }
    case Move::CopiedOver: {
        QFile source(other.path());
        QFile target(path);
        QVERIFY(source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(target.write(source.readAll()) > 0);
        break;
    }
    case Move::Deleted:
        QVERIFY(QFile::remove(path));
        break;
    }

    const qsizetype before = f.prompts().asked.size();
    auto *check = f.control<QCheckBox>(exam, QStringLiteral("Check2"));
    check->click();
    next->click();
    QCOMPARE(f.prompts().asked.size(), before + 1);
    const QString refused = f.prompts().asked.last().text;
    QVERIFY2(refused.startsWith(QStringLiteral("Your answer to question 2 was not saved.")), qPrintable(refused));
    QVERIFY2(refused.contains(QStringLiteral("was moved, replaced or deleted while the exam was running")), qPrintable(refused));
    QCOMPARE(f.control<QLabel>(exam, QStringLiteral("LblRec_Count"))->text(), QStringLiteral("2"));
    QVERIFY(check->isChecked());

    // With nothing left to store, End Exam goes on; the score sheet counts no other file.
    check->click();
    f.control<QPushButton>(exam, QStringLiteral("cmdEndExam"))->click();
    const QString scored = f.prompts().asked.last().text;
    QVERIFY2(scored.startsWith(QStringLiteral("The exam could not be scored: ")), qPrintable(scored));
    QVERIFY2(scored.contains(QStringLiteral("was moved, replaced or deleted while the exam was running")), qPrintable(scored));

    // Once the program lets go, the first file holds the one tick, and a new one none.
    for (const ScreenName screen : {exam, ScreenNames::Splash, ScreenNames::ScoreSheet})
        f.screens().unload(screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BankConnection::closeShared();
    QString error;
    if (move != Move::CopiedOver) {
        const QHash<qint64, int> kept = storedBits(first, &error);
        QVERIFY2(!kept.isEmpty(), qPrintable(error));
        QCOMPARE(kept.value(101), 1);
        QCOMPARE(kept.value(102), 0);
        QCOMPARE(std::count_if(kept.begin(), kept.end(), [](int b) { return b != 0; }), 1);
    }
    if (move != Move::Deleted) {
        const QHash<qint64, int> incoming = storedBits(path, &error);
        QVERIFY2(!incoming.isEmpty(), qPrintable(error));
        QCOMPARE(std::count_if(incoming.begin(), incoming.end(), [](int b) { return b != 0; }), 0);
        QCOMPARE(integrity(path), QStringLiteral("ok"));
    }
}

QTEST_MAIN(TestOtherPrograms)
#include "tst_otherprograms.moc"
