/*
 * Checks what Exit on the score sheet does to the bank. The marks of the exam just scored are
 * cleared and every other exam table is left alone. A tick still pending in an open exam view is
 * not written afterwards. A failed clear is reported in exactly one prompt and the ticks stay.
 * Each test fills exam 2 with answerAllBut, runs takeExam and presses CmdExit through
 * exitFromSheet; ReadOnlyFile, renaming the bank or a wrong password in the environment make the
 * clear fail.
 */
#include "ResultsFixture.h"

#include "ProgramScreens.h"

#include "bank/RecordView.h"
#include "exam/ExamScreen.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <unistd.h>

using namespace ResultsFixture;

namespace {

// Makes the bank file unwritable for as long as it lives. Root writes through file modes, so
// there the file is made immutable instead.
class ReadOnlyFile final
{
public:
    // m_done records whether the change took effect, so the destructor only undoes what was
    // actually done.
    explicit ReadOnlyFile(const QString &path) : m_path(path)
    {
        if (geteuid() == 0)
            m_done = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
        else
            m_done = QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Gives the owner write access back with a fixed mode; the file's earlier mode is never saved,
    // so it is not restored exactly.
    ~ReadOnlyFile()
    {
        if (!m_done)
            return;
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    bool isDone() const { return m_done; }

private:
    QString m_path;
    bool m_done = false;
};

} // namespace

class TestCloseExam final : public QObject
{
    Q_OBJECT

private slots:
    void exitClearsOnlyItsExam_data();
    void exitClearsOnlyItsExam();
    void secondRunStartsWithoutTicks();
    void noViewWritesAfterTheReset();
    void failedResetIsReported_data();
    void failedResetIsReported();

private:
    static void exitFromSheet(ShellFixture &f);
};

void TestCloseExam::exitFromSheet(ShellFixture &f)
{
    f.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdExit"))->click();
}

void TestCloseExam::exitClearsOnlyItsExam_data()
{
    QTest::addColumn<bool>("pageReview");
    // selectorAtExit is written into ExamSelector just before Exit; 2 is the exam taken.
    QTest::addColumn<int>("selectorAtExit");
    QTest::newRow("straight after the score sheet") << false << 2;
    QTest::newRow("after paging through the review") << true << 2;
    // A study review opened meanwhile names no exam: the exam scored is the one to clear.
    QTest::newRow("selector moved on to a study review") << false << 22;
}

void TestCloseExam::exitClearsOnlyItsExam()
{
    QFETCH(bool, pageReview);
    QFETCH(int, selectorAtExit);
    ShellFixture f;
    // Five missed questions leave exam 2 with a mix of Yes and No marks, so a clear to all No can
    // be seen.
    QVERIFY(answerAllBut(f.bank(), 2, 5));
    // Ticks an earlier run left in the other exams stay where they are.
    QVERIFY(f.bank().setMarks(QStringLiteral("IIS_Exam1"), 103, {true, true, false, false}));
    QVERIFY(f.bank().setMarks(QStringLiteral("IIS_Exam3"), 150, {false, false, false, true}));
    // Every table except the scored one, whose marks are the only ones expected to change.
    const QStringList others = {"IIS_Exam1", "IIS_Exam3", "IIS_Exam11", "IIS_Exam22", "IIS_Exam33"};
    QList<QVector<int>> before;
    for (const QString &table : others)
        before << marks(f.bank(), table);
    // Guards the test: with no Yes marks before Exit, a zero count afterwards would prove nothing.
    QVERIFY(f.bank().yesCount(QStringLiteral("IIS_Exam2")) > 0);

    takeExam(f, 2);
    if (pageReview) {
        f.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdAnswers"))->click();
        // Next twice, Previous once, then Score Report walks the review and returns to the score
        // sheet, so Exit is pressed from the same sheet as in the other rows.
        for (const char *button : {"cmdNextQ", "cmdNextQ", "cmdPrevQ", "cmdScoreRep"})
            f.control<QPushButton>(ScreenNames::MissedReview2, QString::fromLatin1(button))->click();
    }
    f.values().ExamSelector = selectorAtExit;
    exitFromSheet(f);

    QVERIFY(f.screens().hasEnded());
    // A clear that works asks nothing.
    QVERIFY(f.prompts().asked.isEmpty());
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam2")), 0);
    for (int t = 0; t < others.size(); ++t)
        QVERIFY2(marks(f.bank(), others.at(t)) == before.at(t), qPrintable(others.at(t)));
}

void TestCloseExam::secondRunStartsWithoutTicks()
{
    ShellFixture f;
    QVERIFY(answerAllBut(f.bank(), 2, 0));
    takeExam(f, 2);
    exitFromSheet(f);
    QVERIFY(f.screens().hasEnded());

    // A second Shell with its own prompts stands for a later run of the program.
    ScriptedPrompts prompts;
    Shell second(prompts);
    registerProgramScreens(second.screens());
    second.values().ExamSelector = 2;
    second.screens().show(ScreenNames::ExamScreen2);
    QWidget *exam = second.screens().find(ScreenNames::ExamScreen2)->window();
    // None of the four answer boxes on the new exam screen starts ticked.
    for (int k = 1; k <= 4; ++k)
        QVERIFY(!exam->findChild<QCheckBox *>(QStringLiteral("Check%1").arg(k))->isChecked());
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam2")), 0);
}

void TestCloseExam::noViewWritesAfterTheReset()
{
    // A bare bank and a Shell made by hand, so the test decides when the shell and its views are
    // destroyed.
    FixtureBank bank(4);
    QVERIFY(bank.isValid());
    const QString previous = QDir::currentPath();
    // The working folder is the bank's folder for the life of the shell and is switched back only
    // after the shell is gone.
    QDir::setCurrent(bank.folder());
    {
        ScriptedPrompts prompts;
        auto shell = std::make_unique<Shell>(prompts);
        registerProgramScreens(shell->screens());
        shell->values().ExamSelector = 2;
        shell->screens().show(ScreenNames::ExamScreen2);
        shell->screens().find<ExamScreen>(ScreenNames::ExamScreen2)->endExam();
        // A tick left pending on the exam screen, whose view is still open, then Exit.
        shell->screens().find(ScreenNames::ExamScreen2)->window()->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
        // The view holds a mark not yet written. If it were written when the view is destroyed,
        // after Exit's clear, exam 2 would end with a Yes.
        QVERIFY(shell->screens().find<ExamScreen>(ScreenNames::ExamScreen2)->recordView()->hasPendingMarks());
        shell->screens().show(ScreenNames::ScoreSheet);
        shell->screens().find(ScreenNames::ScoreSheet)->window()->findChild<QPushButton *>(QStringLiteral("CmdExit"))->click();
        QVERIFY(shell->screens().hasEnded());
        // Destroying the shell here, inside the block, is when a late write would happen.
        shell.reset(); // the program goes, and every view with it
    }
    QDir::setCurrent(previous);
    QCOMPARE(bank.yesCount(QStringLiteral("IIS_Exam2")), 0);
}

void TestCloseExam::failedResetIsReported_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("bank read-only") << QStringLiteral("read-only");
    QTest::newRow("bank moved away") << QStringLiteral("moved");
    QTest::newRow("password refused") << QStringLiteral("password");
}

void TestCloseExam::failedResetIsReported()
{
    QFETCH(QString, failure);
    ShellFixture f;
    QVERIFY(answerAllBut(f.bank(), 2, 0));
    takeExam(f, 2);
    // Taken before Exit and compared again at the end: a failed clear must leave every tick as it
    // was.
    const int ticks = f.bank().yesCount(QStringLiteral("IIS_Exam2"));
    QCOMPARE(ticks, 58);

    const QString moved = f.bank().path() + QStringLiteral(".away");
    // Saved so the refused-password row can be undone after Exit, whatever the row.
    const QByteArray password = qgetenv("QUORVANE_BANK_PASSWORD");
    {
        // Both guards live in this block, so the bank and its log become writable again right
        // after Exit, before the checks below.
        std::unique_ptr<ReadOnlyFile> readOnly, readOnlyLog;
        if (failure == QLatin1String("read-only")) {
            readOnly = std::make_unique<ReadOnlyFile>(f.bank().path());
            if (!readOnly->isDone())
                QSKIP("this file system cannot make the bank unwritable");
            // A bank that takes ticks commits into its write-ahead log beside it.
            const QString log = f.bank().path() + QStringLiteral("-wal");
            QVERIFY(QFileInfo::exists(log));
            // The log is locked too, since with only the bank locked the clear could still commit
            // into the log.
            readOnlyLog = std::make_unique<ReadOnlyFile>(log);
        } else if (failure == QLatin1String("moved")) {
            QVERIFY(QFile::rename(f.bank().path(), moved));
        } else {
            // A wrong password in the environment makes opening the bank fail.
            qputenv("QUORVANE_BANK_PASSWORD", "not-the-password");
        }
        exitFromSheet(f);
    }
    if (failure == QLatin1String("moved"))
        QVERIFY(QFile::rename(moved, f.bank().path()));
    qputenv("QUORVANE_BANK_PASSWORD", password);

    QVERIFY(f.screens().hasEnded());
    QCOMPARE(f.prompts().asked.size(), 1);
    const QString told = f.prompts().asked.first().text;
    const QString start = QStringLiteral("The answers of this exam could not be cleared: ");
    const QString end = QStringLiteral(". They will be shown again the next time exam 2 is taken.");
    // More than three characters between the fixed start and end means a cause is named, not left
    // empty.
    QVERIFY2(told.startsWith(start) && told.endsWith(end) && told.size() > start.size() + end.size() + 3,
             qPrintable(told));
    // A cause that ends with its own full stop would give ".." before the closing sentence.
    QVERIFY2(!told.contains(QStringLiteral("..")), qPrintable(told));
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam2")), ticks);
}

QTEST_MAIN(TestCloseExam)
#include "tst_closeexam.moc"
