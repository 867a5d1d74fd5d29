#include "app/screenkit/ScreenNames.h"
#include "PictureFiles.h"
#include "ResultsFixture.h"
#include "RunSteps.h"
#include "ViewsFixture.h"

#include "app/shell/DesktopQuit.h"
#include "app/screenkit/ScreenClock.h"
#include "exam/ExamScreen.h"
#include "exam/ExhibitPicture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace ResultsFixture;

using namespace RunSteps;

// One run of the program through its real screens, where the screens' own rules used to give
// wrong results: the number of a later exam's questions, the exam that is scored, the ways back
// to an exam that has ended, a stale picture, an exhibit button that does nothing, and the end
// of the run when the desktop rather than the candidate asks for it.
class TestExamRun final : public QObject
{
    Q_OBJECT

private slots:
    void numbering_data();
    void numbering();
    void scoredExam_data();
    void scoredExam();
    void nothingLeadsBackAfterTheEnd_data();
    void nothingLeadsBackAfterTheEnd();
    void viewerBroughtForward_data();
    void viewerBroughtForward();
    void firstQuestionExhibit_data();
    void firstQuestionExhibit();
    void desktopEndsTheRun_data();
    void desktopEndsTheRun();
    void programStopsOnTermination();
};

void TestExamRun::numbering_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<QString>("before");
    QTest::newRow("first exam of the run") << 1 << "";
    QTest::newRow("second exam, after the first has ended") << 2 << "exam 1 ended";
    QTest::newRow("same exam reopened after its close box") << 3 << "exam 3 closed";
    QTest::newRow("while another exam is still open") << 3 << "exam 1 open";
}

void TestExamRun::numbering()
{
    QFETCH(int, exam);
    QFETCH(QString, before);
    ShellFixture f(6);
    f.shell().start();
    if (!before.isEmpty()) {
        ExamScreen *earlier = launch(f, before.at(5).digitValue());
        for (int i = 0; i < 4; ++i)
            earlier->nextQuestion();
        tick(f, earlier->name(), "Check1"); // left pending on question 5
        if (before.endsWith(u"ended"))
            click(f, earlier->name(), "cmdEndExam");
        else if (before.endsWith(u"closed"))
            f.window(earlier->name())->close();
    }

    ExamScreen *screen = launch(f, exam);
    const ScreenName s = screen->name();
    const ExamEntry &e = entry(exam);
    QCOMPARE(shown(f, s, "LblRec_Count"), QStringLiteral("1"));
    QCOMPARE(shown(f, s, "Text1"), QStringLiteral("101"));
    QCOMPARE(f.values().QuestionCounter, 1);
    QCOMPARE(f.values().AnswerViewPosition, 1);

    // The number follows the record shown, and a tick lands on that record.
    click(f, s, "cmdNextQ");
    click(f, s, "cmdNextQ");
    tick(f, s, "Check2");
    click(f, s, "cmdNextQ");
    QCOMPARE(shown(f, s, "LblRec_Count"), QStringLiteral("4"));
    QCOMPARE(shown(f, s, "Text1"), QStringLiteral("104"));
    QCOMPARE(f.bank().mark(e.responseTable, 103, 2), 1);
    click(f, s, "cmdPrevQ");
    QCOMPARE(shown(f, s, "LblRec_Count"), QStringLiteral("3"));

    // Show Answer Now! shows the answer to the question on show.
    click(f, s, "Command1");
    QCOMPARE(front(f), (ExamScreenNames::of(e.exam).answerView).text());
    const QString number = QStringLiteral("LblRec_Count%1").arg(e.studySelector);
    QCOMPARE(shown(f, ExamScreenNames::of(e.exam).answerView, number), QStringLiteral("3"));
    QCOMPARE(shown(f, ExamScreenNames::of(e.exam).answerView, QStringLiteral("text2(0)")), QStringLiteral("Exam %1 question 3").arg(exam));
    click(f, ExamScreenNames::of(e.exam).answerView, "cmdEnd");
    QCOMPARE(front(f), (s).text());

    if (before == u"exam 3 closed") // the close box kept the tick left pending on question 5
        QCOMPARE(f.bank().mark(e.responseTable, 105, 1), 1);
    if (before == u"exam 1 open") {
        // The other exam goes on from its own question 5, whatever the shared number says.
        f.screens().show(ScreenNames::ExamScreen1);
        QCOMPARE(shown(f, ScreenNames::ExamScreen1, QStringLiteral("LblRec_Count")), QStringLiteral("5"));
        click(f, ScreenNames::ExamScreen1, "cmdNextQ");
        QCOMPARE(shown(f, ScreenNames::ExamScreen1, QStringLiteral("LblRec_Count")), QStringLiteral("6"));
        QCOMPARE(shown(f, ScreenNames::ExamScreen1, QStringLiteral("Text1")), QStringLiteral("106"));
        QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam1"), 105, 1), 1);
        click(f, s, "cmdNextQ"); // and the first exam's number stays its own
        QCOMPARE(shown(f, s, QStringLiteral("LblRec_Count")), QStringLiteral("4"));
        click(f, ScreenNames::ExamScreen1, "Command1");
        QCOMPARE(front(f), (ScreenNames::AnswerView1).text());
        QCOMPARE(shown(f, ScreenNames::AnswerView1, QStringLiteral("text2(0)")), QStringLiteral("Exam 1 question 6"));
    }
    QVERIFY(toldMessages(f).isEmpty());
}

void TestExamRun::scoredExam_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("nothing chosen meanwhile") << "" << false;
    QTest::newRow("study review of exam 1 opened") << "study" << false;
    QTest::newRow("study review opened, then time runs out") << "study" << true;
    QTest::newRow("exam 1 chosen from the menu") << "exam" << false;
    QTest::newRow("exam 1 started and left open") << "exam started" << false;
}

void TestExamRun::scoredExam()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, timeOut);
    ShellFixture f;
    QVERIFY(answerAllBut(f.bank(), 3, 18)); // exam 3: 18 missed, a fail in its own words
    QVERIFY(answerAllBut(f.bank(), 1, 0));  // exam 1: answered like its key
    QVERIFY(f.bank().setMarks(QStringLiteral("IIS_Exam2"), 104, {true, false, true, false}));
    f.shell().start();
    ExamScreen *exam = launch(f, 3);

    // The instructions dialog stays open behind the exam: through it the menus are reached.
    if (!meanwhile.isEmpty()) {
        click(f, ScreenNames::Instructions, "CancelButton");
        if (meanwhile == u"study") {
            f.window(MainWindow)->findChild<QAction *>(QStringLiteral("menuFileSubExam1"))->trigger();
            QCOMPARE(f.values().ExamSelector, 11);
        } else {
            f.window(MainWindow)->findChild<QAction *>(QStringLiteral("mnuExamsub1"))->trigger();
            if (meanwhile == u"exam started") {
                click(f, ScreenNames::Splash, "Command1");
                click(f, ScreenNames::Instructions, "OKButton");
                QVERIFY(f.isVisible(ScreenNames::ExamScreen1));
            }
            QCOMPARE(f.values().ExamSelector, 1);
        }
        f.screens().show(exam->name()); // the candidate goes back to the exam's window
    }
    const QHash<QString, QVector<int>> before = snapshot(f.bank());
    if (timeOut)
        runOut(exam);
    else
        click(f, exam->name(), "cmdEndExam");

    QCOMPARE(front(f), (Sheet).text());
    QCOMPARE(shown(f, Sheet, QStringLiteral("lblScoreObtained")), QStringLiteral("689/1000"));
    QCOMPARE(shown(f, Sheet, QStringLiteral("Label1")), QStringLiteral("Sorry, Please try again!"));
    click(f, Sheet, "CmdAnswers");
    QCOMPARE(front(f), (ScreenNames::MissedReview3).text());
    QCOMPARE(shown(f, ScreenNames::MissedReview3, QStringLiteral("Text1")), QStringLiteral("Exam 3 question 1"));
    QVERIFY(!f.screens().find(ScreenNames::MissedReview1) && !f.screens().find(ScreenNames::MissedReview2));
    click(f, ScreenNames::MissedReview3, "cmdScoreRep");
    click(f, Sheet, "CmdExit");

    QVERIFY(f.screens().hasEnded());
    QVERIFY2(toldMessages(f).isEmpty(), qPrintable(toldMessages(f).join(u'\n')));
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam3")), 0);
    const QHash<QString, QVector<int>> after = snapshot(f.bank());
    for (const QString &table : allTables()) {
        if (table != u"IIS_Exam3")
            QVERIFY2(after.value(table) == before.value(table), qPrintable(table));
    }
}

void TestExamRun::nothingLeadsBackAfterTheEnd_data()
{
    // Steps, in order, on exam 1 (questions 1 and 2 have exhibits):
    //   answer / exhibit: Show Answer Now! or the exhibit button on the exam screen
    //   answer exhibit: the answer view's exhibit button; end: End Exam; time out: the countdown
    //   close exam / close answer / close viewer: a close box; return answer / return viewer
    //   review exhibit: View Answers, then the review's exhibit button
    //   dialog OK: the instructions dialog's OK; exam menu: Exam #1 chosen again up to OK
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("inFront");
    QTest::addColumn<bool>("answerViewLoaded");

    QTest::newRow("answer view closed while the exam runs")
        << QStringList{"answer", "close answer"} << "Form211" << true;
    QTest::newRow("answer view closed after End Exam")
        << QStringList{"answer", "return answer", "end", "close answer"} << "Form3" << false;
    QTest::newRow("answer view closed after the time ran out")
        << QStringList{"answer", "time out", "close answer"} << "Form3" << false;
    QTest::newRow("answer view's Return after End Exam")
        << QStringList{"answer", "return answer", "end", "return answer"} << "Form3" << true;
    QTest::newRow("answer view closed after the exam screen's close box")
        << QStringList{"answer", "return answer", "close exam", "close answer"} << "" << false;
    QTest::newRow("exhibit viewer's Return after the time ran out")
        << QStringList{"exhibit", "time out", "return viewer"} << "Form3" << false;
    QTest::newRow("exhibit viewer closed after the time ran out")
        << QStringList{"exhibit", "time out", "close viewer"} << "Form3" << false;
    QTest::newRow("answer view's viewer after the time ran out")
        << QStringList{"answer", "answer exhibit", "time out", "return viewer", "return answer"} << "Form3" << true;
    QTest::newRow("exhibit viewer's Return to the review")
        << QStringList{"end", "review exhibit", "return viewer"} << "Form41" << false;
    QTest::newRow("instructions dialog's OK after End Exam") << QStringList{"end", "dialog OK"} << "Form3" << false;
    QTest::newRow("Exam #1 chosen again after End Exam: a new attempt")
        << QStringList{"end", "exam menu"} << "Form211" << false;
}

void TestExamRun::nothingLeadsBackAfterTheEnd()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, inFront);
    QFETCH(bool, answerViewLoaded);
    ShellFixture f(4, {1, 2});
    f.shell().start();
    ExamScreen *exam = launch(f, 1);
    const ScreenName s = exam->name();
    tick(f, s, "Check2");
    click(f, s, "cmdNextQ"); // stored on question 1
    click(f, s, "cmdPrevQ");

    bool ended = false;
    QHash<QString, QVector<int>> atTheEnd;
    for (const QString &step : std::as_const(steps)) {
        if (step == u"answer") {
            click(f, s, "Command1");
        } else if (step == u"exhibit") {
            click(f, s, "Picture1");
        } else if (step == u"answer exhibit") {
            click(f, ScreenNames::AnswerView1, "Picture1");
        } else if (step == u"end" || step == u"time out") {
            if (step == u"end")
                click(f, s, "cmdEndExam");
            else
                runOut(exam);
            ended = true;
            atTheEnd = snapshot(f.bank());
        } else if (step == u"close exam") {
            QVERIFY(f.window(s)->close());
        } else if (step == u"close answer") {
            f.window(ScreenNames::AnswerView1)->close();
        } else if (step == u"close viewer") {
            f.window(front(f) == Sheet.text() ? Viewer : named(front(f)))->close();
        } else if (step == u"return answer") {
            click(f, ScreenNames::AnswerView1, "cmdEnd");
        } else if (step == u"return viewer") {
            const ScreenName viewer = isLoaded(f, ScreenNames::AnswerViewExhibit) ? ScreenNames::AnswerViewExhibit : Viewer;
            click(f, viewer, "Command1");
        } else if (step == u"review exhibit") {
            click(f, Sheet, "CmdAnswers");
            click(f, ScreenNames::MissedReview1, "Picture1");
            QCOMPARE(front(f), (Viewer).text());
        } else if (step == u"dialog OK") {
            click(f, ScreenNames::Instructions, "OKButton");
        } else if (step == u"exam menu") {
            launch(f, 1);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    QCOMPARE(front(f), inFront);
    QCOMPARE(isLoaded(f, ScreenNames::AnswerView1), answerViewLoaded);
    QVERIFY(!f.screens().hasEnded());
    if (steps.last() == u"exam menu") {
        // Chosen again from the menu, the exam starts a new attempt with no tick left.
        QVERIFY(exam->clock()->isRunning());
        QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam1")), 0);
        return;
    }
    if (!ended) {
        // Still running, or closed by its close box and not started afresh by the answer view.
        QCOMPARE(isLoaded(f, s), inFront == s.text());
        QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam1"), 101, 2), 1);
        return;
    }
    // The ended exam never comes back in front, and nothing is stored into it before Exit.
    QVERIFY(!f.isVisible(s));
    QVERIFY(!exam->clock()->isRunning());
    QCOMPARE(snapshot(f.bank()), atTheEnd);
    f.screens().show(Sheet);
    click(f, Sheet, "CmdExit");
    QVERIFY(f.screens().hasEnded());
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam1")), 0);
    QVERIFY2(toldMessages(f).isEmpty(), qPrintable(toldMessages(f).join(u'\n')));
}

void TestExamRun::viewerBroughtForward_data()
{
    // The viewer is left open on question 2's picture (50 x 50) behind the score sheet. The
    // review (every question missed) then stands on a question and its exhibit is pressed; with
    // no question, the candidate switches to the viewer after the review opened on question 1,
    // which names no picture.
    QTest::addColumn<int>("reviewQuestion");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("review's exhibit of another question") << 3 << QSize(60, 40) << true;
    QTest::newRow("review's exhibit of the same question") << 2 << QSize(50, 50) << false;
    QTest::newRow("switched to while no picture is named") << 0 << QSize(50, 50) << false;
}

void TestExamRun::viewerBroughtForward()
{
    QFETCH(int, reviewQuestion);
    QFETCH(QSize, picture);
    QFETCH(bool, reloaded);
    ShellFixture f(4, {2, 3});
    QDir folder(f.bank().folder());
    QVERIFY(folder.mkdir(QStringLiteral("exhibits")));
    const QColor fill(200, 30, 30);
    const QColor frame(20, 20, 220);
    QVERIFY(PictureFiles::write(folder.filePath(QStringLiteral("exhibits/e1q2.png")), PictureFiles::framed({50, 50}, fill, frame)));
    QVERIFY(PictureFiles::write(folder.filePath(QStringLiteral("exhibits/e1q3.png")), PictureFiles::framed({60, 40}, fill, frame)));
    f.shell().start();
    ExamScreen *exam = launch(f, 1);
    click(f, exam->name(), "cmdNextQ");
    click(f, exam->name(), "Picture1");
    const auto *area = f.control<ExhibitPicture>(Viewer, QStringLiteral("Picture1"));
    QCOMPARE(area->image().size(), QSize(50, 50));
    const qint64 firstPicture = area->image().cacheKey();

    runOut(exam); // the viewer stays open behind the score sheet
    QCOMPARE(front(f), (Sheet).text());
    QVERIFY(f.isVisible(Viewer));
    const QByteArray bank = ViewsFixture::digest(f.bank().path());
    click(f, Sheet, "CmdAnswers");
    const ScreenName review = ScreenNames::MissedReview1;
    if (reviewQuestion > 0) {
        for (int q = 1; q < reviewQuestion; ++q)
            click(f, review, "cmdNextQ");
        click(f, review, "Picture1");
    } else {
        bringForward(f, Viewer);
    }

    QCOMPARE(front(f), (Viewer).text());
    QCOMPARE(f.control<ExhibitPicture>(Viewer, QStringLiteral("Picture1")), area); // the same open viewer
    QCOMPARE(area->image().size(), picture);
    QCOMPARE(area->image().cacheKey() != firstPicture, reloaded);
    click(f, Viewer, "Command1");
    // Back to the screen that asked for the picture last: the review, or the ended exam, whose
    // way back is its score sheet.
    QCOMPARE(front(f), (reviewQuestion > 0 ? review : Sheet).text());
    QVERIFY(!f.isVisible(exam->name()));
    QCOMPARE(ViewsFixture::digest(f.bank().path()), bank);
}

void TestExamRun::firstQuestionExhibit_data()
{
    QTest::addColumn<QString>("screenText");
    QTest::addColumn<QString>("opened"); // how the screen comes to show its first question
    QTest::addColumn<bool>("exhibit");   // whether that question has one
    for (const bool exhibit : {false, true}) {
        const char *with = exhibit ? "with an exhibit" : "without an exhibit";
        QTest::addRow("exam screen, %s", with) << "Form211" << "first" << exhibit;
        QTest::addRow("exam screen reopened after its close box, %s", with) << "Form211" << "reopened" << exhibit;
        QTest::addRow("missed-question review, %s", with) << "Form41" << "first" << exhibit;
        QTest::addRow("study review, %s", with) << "Form11" << "first" << exhibit;
        QTest::addRow("study review after End and reopening, %s", with) << "Form11" << "reopened" << exhibit;
        QTest::addRow("answer view, %s", with) << "Form5" << "first" << exhibit;
    }
}

void TestExamRun::firstQuestionExhibit()
{
    QFETCH(QString, screenText);
    QFETCH(QString, opened);
    const ScreenName screen = named(screenText);
    QFETCH(bool, exhibit);
    // Question 1 has an exhibit or not; question 2 has the opposite, so a screen that kept the
    // button of the question it was on before would show the wrong one.
    ShellFixture f(3, {exhibit ? 1 : 2});
    f.shell().start();
    const QHash<QString, QVector<int>> before = snapshot(f.bank());
    const auto menu = [&](const char *item) { f.window(MainWindow)->findChild<QAction *>(QString::fromLatin1(item))->trigger(); };
    if (screen == ScreenNames::StudyReview1) {
        menu("menuFileSubExam1");
        if (opened == u"reopened") {
            click(f, screen, "cmdNextQ");
            click(f, screen, "cmdEnd");
            menu("menuFileSubExam1");
        }
    } else {
        ExamScreen *exam = launch(f, 1);
        if (opened == u"reopened") {
            click(f, screen, "cmdNextQ");
            QVERIFY(f.window(screen)->close());
            exam = launch(f, 1);
        }
        if (screen == ScreenNames::AnswerView1) {
            click(f, exam->name(), "Command1");
        } else if (screen == ScreenNames::MissedReview1) {
            click(f, exam->name(), "cmdEndExam");
            click(f, Sheet, "CmdAnswers"); // every question missed: question 1 comes first
        }
    }
    QCOMPARE(front(f), screen.text());
    QCOMPARE(shown(f, screen, screen == ScreenNames::MissedReview1 ? QStringLiteral("Text1") : QStringLiteral("text2(0)")),
             QStringLiteral("Exam 1 question 1"));

    auto *button = f.control<QPushButton>(screen, QStringLiteral("Picture1"));
    QCOMPARE(button->isVisibleTo(button->window()), exhibit);
    QCOMPARE(f.values().ExhibitPath, exhibit ? QStringLiteral("exhibits/e1q1.png") : QString());
    button->click();
    const ScreenName viewer = screen == ScreenNames::AnswerView1 ? ScreenNames::AnswerViewExhibit : Viewer;
    QCOMPARE(front(f), (exhibit ? viewer : screen).text());
    QCOMPARE(snapshot(f.bank()), before);
}

void TestExamRun::desktopEndsTheRun_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("inFront");
    for (const char *request : {"termination signal", "desktop's quit", "last moment before the stop"}) {
        for (const char *screen : {"Form212", "Form6", "Form2C"})
            QTest::addRow("%s, %s in front", request, screen) << request << screen;
    }
}

void TestExamRun::desktopEndsTheRun()
{
    QFETCH(QString, request);
    QFETCH(QString, inFront);
    ShellFixture f(4, {2});
    f.shell().start();
    DesktopQuit desktop(f.screens());
    QSignalSpy ended(&f.screens(), &ScreenRegistry::ended);
    ExamScreen *exam = launch(f, 2);
    const ScreenName s = exam->name();
    tick(f, s, "Check1");
    click(f, s, "cmdNextQ"); // stored on question 1
    tick(f, s, "Check3");    // pending on question 2
    if (inFront == u"Form6")
        click(f, s, "Command1");
    else if (inFront == u"Form2C")
        click(f, s, "Picture1");
    QCOMPARE(front(f), inFront);
    QHash<QString, QVector<int>> expected = snapshot(f.bank());
    // The exam keeps its pending tick, as its close box would, also while it is hidden behind
    // the answer view or a viewer.
    expected[QStringLiteral("IIS_Exam2")][4 + 2] = 1;

    if (request == u"termination signal") {
        QCOMPARE(std::raise(SIGTERM), 0);
        for (int i = 0; i < 10 && ended.isEmpty(); ++i)
            QCoreApplication::processEvents();
    } else if (request == u"desktop's quit") {
        // Delivered to the application's filters as the platform delivers it, before Qt starts
        // closing windows (an event loop that saw the Quit itself would stop the test's too).
        QEvent quit(QEvent::Quit);
        static_cast<QObject &>(desktop).eventFilter(QCoreApplication::instance(), &quit);
    } else {
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    }

    QCOMPARE(ended.size(), 1);
    QVERIFY(f.screens().hasEnded());
    for (const char *name : {"Form1", "Dialog", "Form212", "Form6", "Form2C", "Form3"})
        QVERIFY2(!f.isVisible(named(QString::fromLatin1(name))), name);
    QVERIFY(!isLoaded(f, Sheet)); // no score, no Exit: the ticks stay for the next run
    QVERIFY2(toldMessages(f).isEmpty(), qPrintable(toldMessages(f).join(u'\n')));
    QCOMPARE(snapshot(f.bank()), expected);
}

void TestExamRun::programStopsOnTermination()
{
#ifndef Q_OS_LINUX
    QSKIP("reads /proc to learn when the program is ready");
#else
    FixtureBank bank(3);
    QVERIFY(bank.isValid());
    const QByteArray before = ViewsFixture::digest(bank.path());
    QProcess program;
    program.setWorkingDirectory(bank.folder());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ORVEX_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    // The program is ready once it catches SIGTERM (bit 15 of the caught-signals mask).
    const QString status = QStringLiteral("/proc/%1/status").arg(program.processId());
    bool catching = false;
    for (int i = 0; i < 500 && !catching; ++i) {
        QFile file(status);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (line.startsWith("SigCgt:"))
                    catching = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
            }
        }
        if (!catching)
            QThread::msleep(20);
    }
    QVERIFY(catching);
    program.terminate(); // SIGTERM, as the session sends it
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(ViewsFixture::digest(bank.path()), before);
#endif
}

QTEST_MAIN(TestExamRun)
#include "tst_examrun.moc"
