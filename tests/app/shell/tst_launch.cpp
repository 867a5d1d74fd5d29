/*
 * Drives the launch path from the main window's exam menu: the name prompt, the splash filled from
 * the bank's record, how the splash closes, the instructions dialog's OK and Cancel, and a run
 * whose bank file is gone. chooseExam starts the shell if the main window does not yet exist, then
 * triggers the exam menu item. Scripted prompts supply the typed name and record every question
 * asked, so tests count prompts to tell a clean run from one that showed an error. One test
 * reopens the bank read-only afterwards to check that editing the splash's fields changed nothing
 * stored.
 */
#include "ShellFixture.h"

#include "app/shell/SplashScreen.h"
#include "bank/BankConnection.h"
#include "exam/ExamScreen.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestLaunch final : public QObject
{
    Q_OBJECT

private slots:
    void namePrompt_data();
    void namePrompt();
    void splashShowsTheRecord();
    void splashClosesOnCharacterKeysAndFrameClicks_data();
    void splashClosesOnCharacterKeysAndFrameClicks();
    void altNGoesOn();
    void okOpensTheExam();
    void cancelThenAgainReusesTheSplash();
    void okWithStudySelectorDoesNothing();
    void enterAndEscapeLeaveTheDialog();
    void splashNeverWritesTheRecord();
    void splashWithoutABank();

private:
    static void chooseExam(ShellFixture &f, int exam);
    static QPushButton *button(ShellFixture &f, ScreenName screen, const char *name);
};

// The shell is started only when the main window is absent, so chooseExam can be called again
// later in a run without restarting it.
void TestLaunch::chooseExam(ShellFixture &f, int exam)
{
    if (!f.window(ScreenNames::MainWindow))
        f.shell().start();
    f.window(ScreenNames::MainWindow)->findChild<QAction *>(QStringLiteral("mnuExamsub%1").arg(exam))->trigger();
}

QPushButton *TestLaunch::button(ShellFixture &f, ScreenName screen, const char *name)
{
    return f.control<QPushButton>(screen, QString::fromLatin1(name));
}

void TestLaunch::namePrompt_data()
{
    QTest::addColumn<QVariant>("answer"); // invalid: Cancel
    QTest::addColumn<QString>("name");
    // The answer equals the prompt's default text, the case of pressing OK without typing.
    QTest::newRow("OK untouched") << QVariant(QStringLiteral("Name1")) << "Name1";
    QTest::newRow("OK typed") << QVariant(QStringLiteral("Grace Hopper")) << "Grace Hopper";
    // OK on an emptied field stores an empty name rather than keeping the earlier one.
    QTest::newRow("OK cleared") << QVariant(QString()) << "";
    QTest::newRow("Cancel") << QVariant() << "";
}

void TestLaunch::namePrompt()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, name);
    ShellFixture f(3);
    // An earlier name is stored first, so each row shows that the prompt's outcome replaces it,
    // down to an empty name on Cancel.
    f.values().CandidateName = QStringLiteral("earlier");
    // One scripted answer per run; an invalid QVariant is turned into nullopt, the answer the
    // scripted prompts use for Cancel.
    f.prompts().textAnswers = {answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt};
    chooseExam(f, 2);
    const ScriptedPrompts::Asked &asked = f.prompts().asked.first();
    QCOMPARE(asked.title, QStringLiteral("Type_Name"));
    QCOMPARE(asked.text, QStringLiteral("Please Type your Name"));
    // The default is "Name1" although "earlier" was stored, so the prompt does not offer the
    // previous name.
    QCOMPARE(asked.defaultText, QStringLiteral("Name1"));
    QCOMPARE(f.values().ExamSelector, 2);
    QCOMPARE(f.values().CandidateName, name);
    QVERIFY(f.isVisible(ScreenNames::Splash)); // the sequence goes on either way
    QVERIFY(f.isVisible(ScreenNames::MainWindow));
}

void TestLaunch::splashShowsTheRecord()
{
    ShellFixture f(3);
    chooseExam(f, 1);
    const ScreenName s = ScreenNames::Splash;
    QWidget *splash = f.window(s);
    // The splash has no title bar, which is why closing it rests on keys and frame clicks.
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    // The version, product and field values below come from the fixture's bank record and
    // application settings.
    QCOMPARE(f.control<QLabel>(s, QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 1.2.0"));
    QCOMPARE(f.control<QLabel>(s, QStringLiteral("lblCompanyProduct"))->text(), QStringLiteral("Quorvane"));
    QCOMPARE(f.control<QLabel>(s, QStringLiteral("lblProductName"))->text(), QStringLiteral("Fixture Exam"));
    QCOMPARE(f.control<QLineEdit>(s, QStringLiteral("Text1"))->text(), QStringLiteral("Fixture Exam"));
    QCOMPARE(f.control<QLineEdit>(s, QStringLiteral("Text2"))->text(), QStringLiteral("Fixture Author"));
    QCOMPARE(f.control<QLineEdit>(s, QStringLiteral("Text3"))->text(), QStringLiteral("2026"));
    QCOMPARE(f.control<QPlainTextEdit>(s, QStringLiteral("Text4"))->toPlainText(), QStringLiteral("A bank made by a test."));
    QCOMPARE(f.control<QPlainTextEdit>(s, QStringLiteral("Text5"))->toPlainText(), QStringLiteral("No warranty."));
    QCOMPARE(f.control<QLineEdit>(s, QStringLiteral("Text6"))->text(), QStringLiteral("3"));
    QCOMPARE(button(f, s, "Command1")->text(), QStringLiteral("&Next >>"));
    QCOMPARE(f.control<QLabel>(s, QStringLiteral("Label7"))->text(),
             QStringLiteral("Please click \"Next\" if you agree to License Agreement."));
    QVERIFY(f.prompts().asked.size() == 1); // the prompt only: no error
}

void TestLaunch::splashClosesOnCharacterKeysAndFrameClicks_data()
{
    QTest::addColumn<QString>("target"); // empty: the window itself
    QTest::addColumn<bool>("isClick");
    QTest::addColumn<bool>("closes");
    QTest::newRow("key on a field") << "Text4" << false << true;
    QTest::newRow("key on the window") << "" << false << true;
    QTest::newRow("click on the frame") << "Frame1" << true << true;
    // Clicks on the logo and on a label leave the splash open; only the frame and character keys
    // close it.
    QTest::newRow("click on the logo") << "imgLogo" << true << false;
    QTest::newRow("click on a label") << "lblProductName" << true << false;
}

void TestLaunch::splashClosesOnCharacterKeysAndFrameClicks()
{
    QFETCH(QString, target);
    QFETCH(bool, isClick);
    QFETCH(bool, closes);
    ShellFixture f(3);
    // The name is scripted so the checks below can confirm that closing the splash leaves the
    // chosen exam and the name untouched.
    f.prompts().textAnswers = {QStringLiteral("Lin")};
    chooseExam(f, 3);
    QWidget *splash = f.window(ScreenNames::Splash);
    QWidget *widget = target.isEmpty() ? splash : splash->findChild<QWidget *>(target);
    QVERIFY(widget);
    if (isClick)
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, 3));
    else
        QTest::keyClick(widget, Qt::Key_Q);
    // f.window returns null once the splash's window is gone, so this compares closing with the
    // row's expectation.
    QCOMPARE(f.window(ScreenNames::Splash) == nullptr, closes);
    QVERIFY(f.isVisible(ScreenNames::MainWindow));
    QCOMPARE(f.values().ExamSelector, 3);
    QCOMPARE(f.values().CandidateName, QStringLiteral("Lin"));
}

void TestLaunch::altNGoesOn()
{
    ShellFixture f(3);
    chooseExam(f, 1);
    QWidget *splash = f.window(ScreenNames::Splash);
    // The splash is activated and events are processed first, because the Alt+N access key reaches
    // its button only through the active window.
    splash->windowHandle()->requestActivate();
    QCoreApplication::processEvents();
    QTest::keyClick(f.control<QPlainTextEdit>(ScreenNames::Splash, QStringLiteral("Text4")), Qt::Key_N,
                    Qt::AltModifier);
    // Alt+N is no character: the splash stays, and the access key presses "Next >>", whose
    // click follows a moment later.
    QVERIFY(f.window(ScreenNames::Splash));
    // QTRY_VERIFY polls because the button's click arrives after the key event has returned.
    QTRY_VERIFY(f.isVisible(ScreenNames::Instructions));
    QVERIFY(!f.isVisible(ScreenNames::Splash));
}

void TestLaunch::okOpensTheExam()
{
    ShellFixture f(3);
    chooseExam(f, 2);
    button(f, ScreenNames::Splash, "Command1")->click();
    // Next on the splash replaces it with the instructions dialog titled "Please Note...".
    QVERIFY(f.isVisible(ScreenNames::Instructions));
    QVERIFY(!f.isVisible(ScreenNames::Splash));
    QCOMPARE(f.window(ScreenNames::Instructions)->windowTitle(), QStringLiteral("Please Note..."));

    button(f, ScreenNames::Instructions, "OKButton")->click();
    QVERIFY(f.isVisible(ScreenNames::ExamScreen2));
    QVERIFY(!f.isVisible(ScreenNames::Splash));
    QVERIFY(!f.isVisible(ScreenNames::MainWindow));
    QVERIFY(f.isVisible(ScreenNames::Instructions)); // never hidden
    // Opening the exam sets QuestionCounter to 1.
    QCOMPARE(f.values().QuestionCounter, 1);

    // A second OK brings the running exam forward unchanged.
    button(f, ScreenNames::ExamScreen2, "cmdNextQ")->click();
    button(f, ScreenNames::Instructions, "OKButton")->click();
    QCOMPARE(f.values().QuestionCounter, 2);
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::ExamScreen2);
}

void TestLaunch::cancelThenAgainReusesTheSplash()
{
    ShellFixture f(3);
    chooseExam(f, 1);
    auto *description = f.control<QPlainTextEdit>(ScreenNames::Splash, QStringLiteral("Text4"));
    // The text is changed by hand so that any reload of the splash would show as the original text
    // coming back.
    description->setPlainText(QStringLiteral("scrolled and marked"));
    button(f, ScreenNames::Splash, "Command1")->click();
    button(f, ScreenNames::Instructions, "CancelButton")->click();
    QVERIFY(f.isVisible(ScreenNames::MainWindow));
    QVERIFY(f.isVisible(ScreenNames::Instructions));
    // Cancel returns to the main window without creating an exam screen.
    QVERIFY(!f.screens().find(ScreenNames::ExamScreen1));

    f.prompts().textAnswers = {QStringLiteral("Second")};
    chooseExam(f, 3);
    QCOMPARE(f.prompts().asked.size(), 2); // the name is asked again
    QCOMPARE(f.values().CandidateName, QStringLiteral("Second"));
    QVERIFY(f.isVisible(ScreenNames::Splash));
    QCOMPARE(description->toPlainText(), QStringLiteral("scrolled and marked")); // no new load

    // After a key closed it, the next showing loads it afresh.
    QTest::keyClick(description, Qt::Key_X);
    chooseExam(f, 3);
    QCOMPARE(f.control<QPlainTextEdit>(ScreenNames::Splash, QStringLiteral("Text4"))->toPlainText(),
             QStringLiteral("A bank made by a test."));
}

void TestLaunch::okWithStudySelectorDoesNothing()
{
    ShellFixture f(3);
    chooseExam(f, 1);
    button(f, ScreenNames::Splash, "Command1")->click();
    button(f, ScreenNames::Instructions, "CancelButton")->click();
    // File > View Exam #1 sets selector 11 while the instructions dialog is still on screen.
    f.window(ScreenNames::MainWindow)->findChild<QAction *>(QStringLiteral("menuFileSubExam1"))->trigger();
    QCOMPARE(f.values().ExamSelector, 11);
    // With selector 11, OK neither creates ExamScreen1 nor moves the question counter off 0.
    button(f, ScreenNames::Instructions, "OKButton")->click();
    QVERIFY(!f.screens().find(ScreenNames::ExamScreen1));
    QCOMPARE(f.values().QuestionCounter, 0);
}

void TestLaunch::enterAndEscapeLeaveTheDialog()
{
    ShellFixture f(3);
    chooseExam(f, 1);
    button(f, ScreenNames::Splash, "Command1")->click();
    QWidget *dialog = f.window(ScreenNames::Instructions);
    QPushButton *ok = button(f, ScreenNames::Instructions, "OKButton");
    QPushButton *cancel = button(f, ScreenNames::Instructions, "CancelButton");
    // No button is default or auto-default, so Return and Enter have no button to press.
    QVERIFY(!ok->isDefault() && !ok->autoDefault() && !cancel->isDefault() && !cancel->autoDefault());
    // Every key is sent to the dialog and to each button; none may close the dialog or open the
    // exam.
    for (QWidget *target : {dialog, static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel)}) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(target, key);
    }
    QVERIFY(f.isVisible(ScreenNames::Instructions));
    QVERIFY(!f.screens().find(ScreenNames::ExamScreen1));
}

void TestLaunch::splashNeverWritesTheRecord()
{
    ShellFixture f(3);
    chooseExam(f, 1);
    auto *name = f.control<QLineEdit>(ScreenNames::Splash, QStringLiteral("Text1"));
    // The record's name field is edited before moving on, to see whether the change reaches the
    // bank.
    name->setText(QStringLiteral("pasted"));
    button(f, ScreenNames::Splash, "Command1")->click();
    button(f, ScreenNames::Instructions, "OKButton")->click();
    f.window(ScreenNames::ExamScreen1)->close();

    QString error;
    // A separate read-only connection reads the stored test_name, whose first row must still hold
    // the original name.
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, f.bank().path());
    QVERIFY(bank);
    SqlStatement read = bank->prepare(QStringLiteral("SELECT test_name FROM \"Test Information\""), &error);
    QVERIFY(read.isValid() && read.step() == SqlStatement::Step::Row);
    QCOMPARE(read.value(0).toString(), QStringLiteral("Fixture Exam"));
}

void TestLaunch::splashWithoutABank()
{
    ShellFixture f(3);
    // The bank file is removed before the splash loads, so its record cannot be read.
    QVERIFY(QFile::remove(f.bank().path()));
    chooseExam(f, 1);
    // Two prompts: the name question first, then the error saying the bank was not found.
    QCOMPARE(f.prompts().asked.size(), 2);
    QVERIFY(f.prompts().asked.last().text.contains(QStringLiteral("was not found")));
    // No record came, so the fields show nothing rather than their columns' names.
    QCOMPARE(f.control<QLineEdit>(ScreenNames::Splash, QStringLiteral("Text2"))->text(), QString());
    // Without a record, Next still leads on to the instructions.
    button(f, ScreenNames::Splash, "Command1")->click();
    QVERIFY(f.isVisible(ScreenNames::Instructions));
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
