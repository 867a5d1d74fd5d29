/*
 * Runs the exam through its real screens over banks that have been damaged on purpose, and over
 * banks that another program locks, or that cannot be written. Each test builds a fixture, lets
 * damage() change the bank file or its tables, and walks the Exam menu, splash and instructions
 * with startExam(). Then either the exam screen must be up and pass walkChecksEveryStep(), or the
 * newest "tell" prompt must name the bank's folder and hold the expected phrase. readOnlyBank and
 * fullDisk start this same program again as a child, with one slot name, and pass their setup in
 * environment variables. The child slots skip themselves when those variables are absent.
 */
#include "MissingService.h"
#include "ShellFixture.h"

#include "bank/BankConnection.h"
#include "bank/LockWait.h"
#include "bank/RecordView.h"
#include "exam/ExamScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QPushButton>
#include <QtTest>

#include <unistd.h>

// Damaged and unusual banks through the real screens, from the Exam menu on: each gives a clear
// message that names the bank, or a working exam; never a crash, never a tick on the wrong question.
class TestBadBanks final : public QObject
{
    Q_OBJECT

public:
    // Each value selects one branch of damage(). Q_ENUM lets QTest use the type as a data column
    // and print it by name.
    enum class Damage {
        MissingFile, Empty, RandomBytes, PlainSqlite, WrongPassword, Truncated, DamagedPage, MissingTable,
        MissingMarkColumn, NullTexts, EmptyTables, BadMark, BadKeyMark, BypassedKeyMark, Large,
    };
    Q_ENUM(Damage)

private slots:
    void initTestCase();
    void examStart_data();
    void examStart();
    void lockHeldAcrossAMove_data();
    void lockHeldAcrossAMove();
    void lockWaitShowsItIsWaiting();
    void readOnlyBank_data();
    void readOnlyBank();
    void unprivilegedExamStart();
    void fullDisk_data();
    void fullDisk();
    void fullDiskExamStart();

private:
    static void damage(ShellFixture &f, Damage kind, const QVariant &detail);
    static void startExam(ShellFixture &f);
    static void walkChecksEveryStep(ShellFixture &f);
    static QString lastMessage(ShellFixture &f);
    // Texts of the "tell" prompts in the order they were asked; lastMessage() returns only the
    // newest of them.
    static QStringList tells(ShellFixture &f);
};

namespace {

// The screen that the exam menu item opens; every exam control below is looked up on it.
const ScreenName Exam = ScreenNames::ExamScreen1;

// Reads the whole file, lets change edit the bytes in memory and writes the result back over the
// file. A result shorter than the file leaves no tail of old bytes behind. A failed check returns
// from this helper only, but QTest still records the failure.
void rewrite(const QString &path, const std::function<void(QByteArray &)> &change)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    // After readAll() the position is at the old end of the file. Without the seek, the write
    // would land there and leave a run of zeros in front of it.
    QVERIFY(file.resize(0));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Runs once before all slots; lockWaitShowsItIsWaiting raises the timeout for its own check, and
// its scope guard sets it back to this 0.
void TestBadBanks::initTestCase()
{
    // A lock held by another program fails a move at once instead of after the usual wait.
    BankConnection::setBusyTimeout(0);
}

// Damage to the file rewrites its bytes; damage to the tables runs SQL through the fixture bank.
// WrongPassword leaves the bank as it is.
void TestBadBanks::damage(ShellFixture &f, Damage kind, const QVariant &detail)
{
    FixtureBank &bank = f.bank();
    const QString path = bank.path();
    QString error;
    switch (kind) {
    case Damage::MissingFile:
        // Fails the check if the file is already gone.
        QVERIFY(QFile::remove(path));
        break;
    case Damage::Empty:
        rewrite(path, [](QByteArray &bytes) { bytes.clear(); });
        break;
    case Damage::RandomBytes:
        rewrite(path, [](QByteArray &bytes) {
            for (char &byte : bytes)
                byte = char(QRandomGenerator::global()->bounded(256));
        });
        break;
    case Damage::PlainSqlite:
        // A 4096-byte image: the 15 characters and their NUL make the 16-byte header of an
        // unencrypted SQLite file, followed by 4080 zero bytes.
        rewrite(path, [](QByteArray &bytes) { bytes = QByteArray("SQLite format 3").append('\0').append(QByteArray(4080, '\0')); });
        break;
    case Damage::WrongPassword:
        break; // the test changes the password in the settings
    case Damage::Truncated:
        // Keeps whole 1024-byte blocks. Example: 100000 bytes at 50% gives 100000*50/100 = 50000,
        // then 50000/1024 = 48, then 48*1024 = 49152 bytes.
        rewrite(path, [&](QByteArray &bytes) { bytes.truncate(bytes.size() * detail.toInt() / 100 / 1024 * 1024); });
        break;
    case Damage::DamagedPage:
        rewrite(path, [&](QByteArray &bytes) {
            // The block index is the number of whole blocks times detail percent. Example: 204800
            // bytes (200 blocks) at 12% gives block 24, so bytes 24776 to 24807 are flipped. XOR
            // with 0x5a changes every one of the 32 bytes.
            const qsizetype page = bytes.size() / 1024 * detail.toInt() / 100;
            for (int i = 0; i < 32; ++i)
                bytes[page * 1024 + 200 + i] = char(bytes[page * 1024 + 200 + i] ^ 0x5a);
        });
        break;
    case Damage::MissingTable:
        QVERIFY2(bank.run({QStringLiteral("DROP TABLE IIS_Exam1")}, &error), qPrintable(error));
        break;
    case Damage::MissingMarkColumn:
        // Copies the table without correctanswer3 and swaps the copy in under the old name. The
        // list names correctanswer1, 2 and 4 only.
        QVERIFY2(bank.run({QStringLiteral("CREATE TABLE t AS SELECT ID, question, answer1, answer2, answer3, answer4, "
                                          "correctanswer1, correctanswer2, correctanswer4, explanation, diagram1 FROM IIS_Exam1"),
                           QStringLiteral("DROP TABLE IIS_Exam1"), QStringLiteral("ALTER TABLE t RENAME TO IIS_Exam1")},
                          &error),
                 qPrintable(error));
        break;
    case Damage::NullTexts:
        // The update runs only if unconstrain() succeeded. It blanks the question, the second
        // answer and the explanation of every row.
        QVERIFY2(bank.unconstrain(QStringLiteral("IIS_Exam1"), &error)
                     && bank.run({QStringLiteral("UPDATE IIS_Exam1 SET question = NULL, answer2 = NULL, explanation = NULL")}, &error),
                 qPrintable(error));
        break;
    case Damage::EmptyTables:
        // Empties both exam 1's table and its key table IIS_Exam11; both tables remain.
        QVERIFY2(bank.run({QStringLiteral("DELETE FROM IIS_Exam1"), QStringLiteral("DELETE FROM IIS_Exam11")}, &error),
                 qPrintable(error));
        break;
    case Damage::BadMark:
    case Damage::BadKeyMark: {
        // detail is spliced into the SQL as it stands. So 2 and -1 stay numbers, "'x'" becomes the
        // text x, and "NULL" becomes SQL NULL. Example: detail 2 gives "UPDATE IIS_Exam1 SET
        // correctanswer2 = 2 WHERE ID = 103".
        const QString table = kind == Damage::BadMark ? QStringLiteral("IIS_Exam1") : QStringLiteral("IIS_Exam11");
        QVERIFY2(bank.unconstrain(table, &error)
                     && bank.run({QStringLiteral("UPDATE %1 SET correctanswer2 = %2 WHERE ID = 103").arg(table, detail.toString())},
                                 &error),
                 qPrintable(error));
        break;
    }
    case Damage::BypassedKeyMark:
        // The table keeps its constraint; another tool wrote around it.
        QVERIFY2(bank.run({QStringLiteral("PRAGMA ignore_check_constraints = 1"),
                           QStringLiteral("UPDATE IIS_Exam11 SET correctanswer2 = %1 WHERE ID = 103").arg(detail.toString())},
                          &error),
                 qPrintable(error));
        break;
    case Damage::Large:
        // Generated in the engine itself: a hundred thousand questions in each table of exam 1.
        for (const char *table : {"IIS_Exam1", "IIS_Exam11"}) {
            // The recursive query counts from 1000 to 100941, which adds 99942 rows with IDs from
            // 1000 up. The exam table gets mark 0 and the key table gets mark 1.
            QVERIFY2(bank.run({QStringLiteral("INSERT INTO %1 (ID, question, answer1, answer2, answer3, answer4, correctanswer1) "
                                              "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 100941) "
                                              "SELECT i, 'Generated question ' || i, 'a', 'b', 'c', 'd', %2 FROM n")
                                   .arg(QLatin1String(table), QLatin1String(table == QLatin1String("IIS_Exam1") ? "0" : "1"))},
                              &error),
                     qPrintable(error));
        }
        break;
    }
}

// The clicks follow a candidate's path: menu item, the splash's Command1, then the instructions'
// OKButton. Afterwards either the exam screen is visible or a message has been told.
void TestBadBanks::startExam(ShellFixture &f)
{
    f.shell().start();
    f.window(ScreenNames::MainWindow)->findChild<QAction *>(QStringLiteral("mnuExamsub1"))->trigger();
    f.control<QPushButton>(ScreenNames::Splash, QStringLiteral("Command1"))->click();
    f.control<QPushButton>(ScreenNames::Instructions, QStringLiteral("OKButton"))->click();
}

// Prompts of any kind other than "tell" are left out.
QStringList TestBadBanks::tells(ShellFixture &f)
{
    QStringList texts;
    for (const ScriptedPrompts::Asked &asked : std::as_const(f.prompts().asked)) {
        if (asked.kind == QLatin1String("tell"))
            texts << asked.text;
    }
    return texts;
}

// Scans from the newest prompt back and returns an empty string when nothing was told. Checks with
// contains() on that empty string then fail and print it.
QString TestBadBanks::lastMessage(ShellFixture &f)
{
    for (qsizetype i = f.prompts().asked.size() - 1; i >= 0; --i) {
        if (f.prompts().asked.at(i).kind == QLatin1String("tell"))
            return f.prompts().asked.at(i).text;
    }
    return {};
}

// Ticks answer 1 of every question on the way and checks, at every step, that the number on
// show, the question on show and the record the view stands on are one and the same.
void TestBadBanks::walkChecksEveryStep(ShellFixture &f)
{
    auto *exam = f.screens().find<ExamScreen>(Exam);
    auto *number = f.control<QLabel>(Exam, QStringLiteral("LblRec_Count"));
    auto *id = f.control<QLineEdit>(Exam, QStringLiteral("Text1"));
    auto *check = f.control<QCheckBox>(Exam, QStringLiteral("Check1"));
    auto *next = f.control<QPushButton>(Exam, QStringLiteral("cmdNextQ"));
    // Fifty steps means fifty presses of Next, each checked before and after.
    for (int step = 0; step < 50; ++step) {
        const int shown = number->text().toInt();
        QCOMPARE(exam->recordView()->position(), shown - 1);
        QCOMPARE(id->text(), exam->recordView()->text(QStringLiteral("ID")));
        // Question N on show must carry ID 100 + N. Example: number 3 goes with ID 103 and
        // position 2.
        QCOMPARE(id->text().toInt(), 100 + shown);
        // Clicks only an unticked box. A tick kept after a failed step is not toggled off again.
        if (!check->isChecked())
            check->click();
        // Counts the prompts before the press, so a message raised by this press alone can be told
        // apart.
        const qsizetype messages = f.prompts().asked.size();
        next->click();
        if (f.prompts().asked.size() > messages) {
            // A failed move says which question could not be read, or that the tick was not
            // saved, and leaves everything where it was.
            QCOMPARE(number->text().toInt(), shown);
            QVERIFY(check->isChecked());
            QVERIFY2(lastMessage(f).contains(f.bank().path()), qPrintable(lastMessage(f)));
        }
    }
}

// detail carries the percent or the SQL literal that damage() needs. mayStart is true where the
// damaged bytes may or may not spoil what the exam reads.
void TestBadBanks::examStart_data()
{
    QTest::addColumn<Damage>("kind");
    QTest::addColumn<QVariant>("detail");
    QTest::addColumn<QString>("message"); // what the candidate is told; empty: the exam works
    QTest::addColumn<bool>("mayStart");   // a working exam is as good as the message
    const QString notABank = QStringLiteral("is not a question bank.");
    const QString notUnlocked = QStringLiteral("does not unlock it, or the file is not a question bank.");
    const QString damaged = QStringLiteral("The file may be damaged. Install a fresh copy of the question bank");
    QTest::newRow("missing file") << Damage::MissingFile << QVariant() << "was not found" << false;
    QTest::newRow("empty file") << Damage::Empty << QVariant() << notABank << false;
    QTest::newRow("random bytes") << Damage::RandomBytes << QVariant() << notUnlocked << false;
    QTest::newRow("plain SQLite") << Damage::PlainSqlite << QVariant() << notABank << false;
    QTest::newRow("wrong password") << Damage::WrongPassword << QVariant() << notUnlocked << false;
    for (int percent : {20, 50, 90})
        QTest::addRow("truncated to %d%%", percent) << Damage::Truncated << QVariant(percent) << damaged << true;
    for (int percent : {2, 5, 9, 12, 40, 70})
        QTest::addRow("damaged page at %d%%", percent) << Damage::DamagedPage << QVariant(percent) << damaged << true;
    QTest::newRow("missing table") << Damage::MissingTable << QVariant() << "has no table \"IIS_Exam1\"" << false;
    QTest::newRow("missing mark column") << Damage::MissingMarkColumn << QVariant()
                                         << "table \"IIS_Exam1\" has no column \"correctanswer3\"" << false;
    // An empty message means the exam must start and pass the walk despite the blank texts.
    QTest::newRow("NULL texts") << Damage::NullTexts << QVariant() << "" << false;
    QTest::newRow("empty tables") << Damage::EmptyTables << QVariant() << "holds no questions" << false;
    QTest::newRow("mark 2") << Damage::BadMark << QVariant(2) << "question 103 of the table \"IIS_Exam1\" holds \"2\"" << false;
    QTest::newRow("mark -1") << Damage::BadMark << QVariant(-1) << "question 103 of the table \"IIS_Exam1\" holds \"-1\"" << false;
    QTest::newRow("mark 'x'") << Damage::BadMark << QVariant("'x'") << "question 103 of the table \"IIS_Exam1\" holds \"x\"" << false;
    QTest::newRow("mark NULL") << Damage::BadMark << QVariant("NULL") << "question 103 of the table \"IIS_Exam1\" holds no value"
                               << false;
    QTest::newRow("key mark 2") << Damage::BadKeyMark << QVariant(2) << "question 103 of the table \"IIS_Exam11\" holds \"2\""
                                << false;
    QTest::newRow("key mark 2, its constraint bypassed")
        << Damage::BypassedKeyMark << QVariant(2) << "question 103 of the table \"IIS_Exam11\" holds \"2\"" << false;
    // An empty message: the exam must start and walk over the 100,000 questions.
    QTest::newRow("100,000 questions") << Damage::Large << QVariant() << "" << false;
}

// Damage comes before the start, and the wrong password is set only for its row. The password is
// put back right after the start so that the fixture's key is in place for later checks. Without a
// start, the candidate's screens must stay and the message must name the bank's folder in native
// separators.
void TestBadBanks::examStart()
{
    QFETCH(Damage, kind);
    QFETCH(QVariant, detail);
    QFETCH(QString, message);
    QFETCH(bool, mayStart);
    ShellFixture f(58);
    QVERIFY2(f.isValid(), qPrintable(f.bank().error()));
    damage(f, kind, detail);
    if (kind == Damage::WrongPassword)
        qputenv("QUORVANE_BANK_PASSWORD", "not-the-key");
    startExam(f);
    qputenv("QUORVANE_BANK_PASSWORD", "fixture-key");

    const bool started = f.isVisible(Exam);
    // An empty message, or a permitted start that did happen, means the exam must be working.
    if (message.isEmpty() || (mayStart && started)) {
        QVERIFY2(started, qPrintable(lastMessage(f)));
        walkChecksEveryStep(f);
        return;
    }
    QVERIFY(!started);
    QVERIFY(f.isVisible(ScreenNames::Instructions));
    QVERIFY(f.isVisible(ScreenNames::MainWindow)); // nothing the candidate had on screen went
    const QString text = lastMessage(f);
    QVERIFY2(text.contains(QDir::toNativeSeparators(f.bank().folder())), qPrintable(text));
    QVERIFY2(text.contains(message), qPrintable(text));
}

// Each row gives SQL run on a second connection while Next is pressed (hold) and SQL that ends it
// (release).
void TestBadBanks::lockHeldAcrossAMove_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("advice");
    // What another program does while Next is pressed, and then to end it. A write lock stops
    // no reader, so the read fails only on a question taken away (its key changed) meanwhile.
    QTest::addColumn<QString>("hold");
    QTest::addColumn<QString>("release");
    QTest::newRow("no new tick, question 3 taken away")
        << false << "Question 3 could not be read" << "no longer holds this question"
        << "UPDATE IIS_Exam1 SET ID = -103 WHERE ID = 103" << "UPDATE IIS_Exam1 SET ID = 103 WHERE ID = -103";
    QTest::newRow("a new tick, the bank locked") << true << "Your answer to question 2 was not saved"
                                                 << "Another program is using the question bank" << "BEGIN EXCLUSIVE"
                                                 << "COMMIT";
}

// Next goes to question 2 (ID 102), where answer 3 may be ticked. Another connection then runs
// hold, and the next press must fail at once because of the zero busy timeout. The screen stays on
// question 2 with the tick as it was. After release, the next press reaches question 3, and the
// bank holds the tick for 102 only if it was made.
void TestBadBanks::lockHeldAcrossAMove()
{
    QFETCH(bool, ticked);
    QFETCH(QString, message);
    QFETCH(QString, advice);
    QFETCH(QString, hold);
    QFETCH(QString, release);
    ShellFixture f(58);
    startExam(f);
    QVERIFY(f.isVisible(Exam));
    auto *next = f.control<QPushButton>(Exam, QStringLiteral("cmdNextQ"));
    auto *check = f.control<QCheckBox>(Exam, QStringLiteral("Check3"));
    next->click();
    if (ticked)
        check->click();

    QString error;
    auto other = BankConnection::open(BankConnection::Access::ReadWrite, &error, f.bank().path());
    QVERIFY2(other && other->execute(hold, &error), qPrintable(error));
    next->click();
    const QString text = lastMessage(f);
    QVERIFY2(text.contains(message), qPrintable(text));
    QVERIFY2(text.contains(advice), qPrintable(text));
    // A "not saved" message is allowed only when there was a new tick to save.
    QVERIFY(!text.contains(QStringLiteral("was not saved")) || ticked);
    QCOMPARE(f.control<QLabel>(Exam, QStringLiteral("LblRec_Count"))->text(), QStringLiteral("2"));
    QCOMPARE(f.control<QLineEdit>(Exam, QStringLiteral("Text1"))->text(), QStringLiteral("102"));
    QCOMPARE(check->isChecked(), ticked);

    // Once the other program is done, Next goes on to question 3 and the tick belongs to question 2.
    QVERIFY2(other->execute(release, &error), qPrintable(error));
    next->click();
    QCOMPARE(f.control<QLabel>(Exam, QStringLiteral("LblRec_Count"))->text(), QStringLiteral("3"));
    QCOMPARE(f.control<QLineEdit>(Exam, QStringLiteral("Text1"))->text(), QStringLiteral("103"));
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam1"), 102, 3), ticked ? 1 : 0);
    // The yes count of the whole table shows that the tick went to no other question.
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam1")), ticked ? 1 : 0);
}

// While Next waits for another program's lock, the program shows that it is waiting; the wait ends
// by itself, and the message that follows shows the usual cursor.
void TestBadBanks::lockWaitShowsItIsWaiting()
{
    // The exclusive lock is taken before answer 2 is ticked, so the press of Next must wait to
    // save. The 200 ms timeout makes the wait real but short; the scope guard restores the
    // observer and the zero timeout even when a check fails.
    ShellFixture f(58);
    startExam(f);
    QVERIFY(f.isVisible(Exam));
    QString error;
    auto other = BankConnection::open(BankConnection::Access::ReadWrite, &error, f.bank().path());
    QVERIFY2(other && other->execute(QStringLiteral("BEGIN EXCLUSIVE"), &error), qPrintable(error));
    f.control<QCheckBox>(Exam, QStringLiteral("Check2"))->click();

    BankConnection::setBusyTimeout(200);
    // The previous observer is kept and called first, so the program's own reaction to the wait
    // still runs, and the cursor read afterwards is the one it set.
    const auto shown = LockWait::observer();
    QList<std::pair<bool, int>> seen; // waiting, and the cursor shape that then shows (-1: none)
    LockWait::setObserver([&](bool waiting) {
        shown(waiting);
        const QCursor *cursor = QGuiApplication::overrideCursor();
        seen.append({waiting, cursor ? int(cursor->shape()) : -1});
    });
    const auto restore = qScopeGuard([&] {
        LockWait::setObserver(shown);
        BankConnection::setBusyTimeout(0);
    });
    // -2 stays only if the message never opened; -1 means no override cursor while it was shown.
    int cursorAtMessage = -2;
    f.prompts().whileOpen = [&] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursorAtMessage = cursor ? int(cursor->shape()) : -1;
    };
    f.control<QPushButton>(Exam, QStringLiteral("cmdNextQ"))->click();
    f.prompts().whileOpen = nullptr;

    // One wait that showed the wait cursor, then its end with no override cursor left.
    const QList<std::pair<bool, int>> expected{{true, int(Qt::WaitCursor)}, {false, -1}};
    QCOMPARE(seen, expected);
    QCOMPARE(cursorAtMessage, -1);
    QVERIFY2(lastMessage(f).contains(QStringLiteral("was not saved")), qPrintable(lastMessage(f)));
    // The screen is still on question 1 after the failed save.
    QCOMPARE(f.control<QLabel>(Exam, QStringLiteral("LblRec_Count"))->text(), QStringLiteral("1"));
}

void TestBadBanks::readOnlyBank_data()
{
    QTest::addColumn<bool>("folder"); // false: the file is read-only; true: its folder is
    QTest::addColumn<bool>("wal");    // the bank was left in write-ahead-log mode by a run that was killed
    QTest::newRow("read-only file") << false << false;
    QTest::newRow("read-only folder") << true << false;
    QTest::newRow("read-only folder, bank left with its log on") << true << true;
}

// Root may write whatever the modes say, so as root the check runs again as the unprivileged
// user "nobody", over a copy of the bank in a folder that user can reach.
void TestBadBanks::readOnlyBank()
{
    // Copies the fixture bank into a temporary folder, optionally turns its log on, and removes
    // write permission from the file or the folder. The exam start then runs either here or, for
    // root, as the user nobody (uid 65534). The original fixture is only copied, so it must end
    // with no yes marks.
    QFETCH(bool, folder);
    QFETCH(bool, wal);
    FixtureBank fixture(5);
    QVERIFY(fixture.isValid());
    QTemporaryDir place(QDir::tempPath() + QStringLiteral("/quorvane-readonly-XXXXXX"));
    const QString bank = place.filePath(QString::fromLatin1(BankConnection::FileName));
    QVERIFY(QFile::copy(fixture.path(), bank));
    if (wal) {
        QString error;
        auto connection = BankConnection::open(BankConnection::Access::ReadWrite, &error, bank);
        QVERIFY2(connection && connection->useWriteAheadLog(&error), qPrintable(error));
    }
    // Read and search for everyone but no write; search lets the folder be entered.
    const auto all = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const bool root = ::geteuid() == 0;
    // Gives the owner write on the folder again at the end, since deleting its files needs write
    // on the folder.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(place.path(), all | QFile::WriteOwner); });
    // As root the folder or file that must stay writable is writable for everyone.
    QVERIFY(QFile::setPermissions(place.path(), folder ? all : (all | (root ? writable : QFile::WriteOwner))));
    QVERIFY(QFile::setPermissions(bank, folder ? (QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | (root ? writable : QFile::WriteOwner))
                                               : (QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)));

    if (!root) {
        qputenv("QUORVANE_READONLY_BANK_DIR", place.path().toLocal8Bit());
        // An empty value means no log, since the slot tests the variable for emptiness.
        qputenv("QUORVANE_READONLY_BANK_WAL", wal ? "1" : "");
        unprivilegedExamStart();
        qunsetenv("QUORVANE_READONLY_BANK_DIR");
    } else {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORVANE_READONLY_BANK_DIR"), place.path());
        environment.insert(QStringLiteral("QUORVANE_READONLY_BANK_WAL"), wal ? QStringLiteral("1") : QString());
        // HOME points to the copy's folder, which the user nobody can reach.
        environment.insert(QStringLiteral("HOME"), place.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // setpriv drops to user and group 65534 with no extra groups and runs this test program
        // with only that one slot.
        child.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                                                QStringLiteral("unprivilegedExamStart")});
        if (!child.waitForStarted())
            QUORVANE_MISSING_SERVICE("setpriv is not available, and root ignores file modes");
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        // 126 and 127 are the usual exit codes for a program that could not be run.
        if (child.exitCode() == 126 || child.exitCode() == 127)
            QUORVANE_MISSING_SERVICE(qPrintable(QStringLiteral("the user nobody cannot run this test program: %1")
                                                    .arg(QString::fromLocal8Bit(output))));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // A skipped slot also exits with 0, so the PASS line shows that the slot actually ran.
        QVERIFY2(output.contains("PASS   : TestBadBanks::unprivilegedExamStart()"), output.constData());
    }
    QCOMPARE(fixture.yesCount(QStringLiteral("IIS_Exam1")), 0);
}

// The part of readOnlyBank that runs as a user who cannot write the bank.
void TestBadBanks::unprivilegedExamStart()
{
    // In a normal full run the variable is absent and the slot skips.
    const QString folder = qEnvironmentVariable("QUORVANE_READONLY_BANK_DIR");
    if (folder.isEmpty())
        QSKIP("runs as a part of readOnlyBank");
    const bool wal = !qEnvironmentVariable("QUORVANE_READONLY_BANK_WAL").isEmpty();
    // The exam starts with the copy's folder as working folder, and the message must name that
    // folder.
    ShellFixture f(1);
    QVERIFY(QDir::setCurrent(folder));
    startExam(f);
    QVERIFY(!f.isVisible(Exam));
    const QString text = lastMessage(f);
    QVERIFY2(text.contains(QDir::toNativeSeparators(folder)), qPrintable(text));
    if (!wal) { // the bank in the folder has five questions
        // The splash could read it; only the exam start, which must write, cannot go on.
        QCOMPARE(tells(f).size(), 1);
        QCOMPARE(f.control<QLineEdit>(ScreenNames::Splash, QStringLiteral("Text6"))->text(), QStringLiteral("5"));
        QVERIFY2(text.startsWith(QStringLiteral("The question bank cannot be written, so your answers could not be saved: ")),
                 qPrintable(text));
        return;
    }
    // A bank with its log on cannot even be read where its log's index cannot be made: every
    // message says why, and the splash shows no field names in place of values.
    QCOMPARE(tells(f).size(), 2);
    for (const QString &told : tells(f)) {
        QVERIFY2(told.contains(QStringLiteral("because the program cannot write in its folder")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("Make sure that the file and its folder can be read and written")), qPrintable(told));
    }
    // The splash fields must stay empty rather than show field names.
    for (const QString &field : {QStringLiteral("Text1"), QStringLiteral("Text6")})
        QCOMPARE(f.control<QLineEdit>(ScreenNames::Splash, field)->text(), QString());
}

void TestBadBanks::fullDisk_data()
{
    QTest::addColumn<bool>("wal");
    QTest::newRow("rollback journal") << false;
    QTest::newRow("write-ahead log") << true;
}

// A full disk is named as such whatever the bank's journal. The disk is a small memory file system
// of the test's own, mounted where only the test's child process sees it.
void TestBadBanks::fullDisk()
{
    // Without root the test skips, but under CI it fails, so that the check cannot be skipped
    // there unnoticed. unshare with private propagation keeps the child's mount out of the test's
    // own view of the file system.
    QFETCH(bool, wal);
    if (::geteuid() != 0) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("mounting a small file system needs root");
        QSKIP("mounting a small file system needs root");
    }
    FixtureBank fixture(5);
    QVERIFY(fixture.isValid());
    if (wal) {
        QString error;
        auto connection = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path());
        QVERIFY2(connection && connection->useWriteAheadLog(&error), qPrintable(error));
    }
    QTemporaryDir place;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVANE_FULL_DISK_DIR"), place.path());
    environment.insert(QStringLiteral("QUORVANE_FULL_DISK_BANK"), fixture.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                            QCoreApplication::applicationFilePath(), QStringLiteral("fullDiskExamStart")});
    if (!child.waitForStarted()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("unshare is not available");
        QSKIP("unshare is not available");
    }
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // A skipped child slot would also exit with 0, so only the PASS line proves it ran.
    QVERIFY2(output.contains("PASS   : TestBadBanks::fullDiskExamStart()"), output.constData());
}

// The part of fullDisk that runs in a mount namespace of its own.
void TestBadBanks::fullDiskExamStart()
{
    // Mounts a 1 MiB tmpfs over the folder, copies the bank into it and fills the rest, so the
    // bank can be read but nothing more can be written.
    const QString folder = qEnvironmentVariable("QUORVANE_FULL_DISK_DIR");
    if (folder.isEmpty())
        QSKIP("runs as a part of fullDisk");
    QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                        QStringLiteral("size=1m"), QStringLiteral("quorvane-full"), folder}),
             0);
    const QString bank = QDir(folder).filePath(QString::fromLatin1(BankConnection::FileName));
    QVERIFY(QFile::copy(qEnvironmentVariable("QUORVANE_FULL_DISK_BANK"), bank));
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, '\0');
    // QFile buffers writes, so a write alone can succeed while the disk is full; the flush pushes
    // the block out and reports the failure.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    ShellFixture f(1);
    QVERIFY(QDir::setCurrent(folder));
    startExam(f);
    QVERIFY(!f.isVisible(Exam));
    const QString text = lastMessage(f);
    QVERIFY2(text.contains(QStringLiteral("The disk is full.")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("damaged")), qPrintable(text));
    // Leaves the mounted folder before the fixture is torn down.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

// QTEST_MAIN runs every slot, or only the slot named on the command line, which is how the
// children run a single slot.
QTEST_MAIN(TestBadBanks)
#include "tst_badbanks.moc"
