/*
 * Checks the four help screens: their fixed texts with the configured addresses filled in, the
 * settings of their windows and text boxes, the Tab order, and what typing, Return, Alt+R and the
 * close box do. It also checks the link labels that open web pages. Texts are compared with
 * HelpTexts directly and with what the text box shows, after CR LF line ends are turned into LF.
 * Most tests first write the Addresses settings, so links and mail addresses come from the test's
 * own file. The fixture records every URL handed to the browser and each prompt, and its
 * browserWorks flag lets one test make the browser fail.
 */
#include "InfoFixture.h"

#include "info/HelpTexts.h"
#include "settings/ProgramSettings.h"
#include "info/LinkLabel.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Settings lines written with setSettings; the links section supplies every address the help texts
// and link labels read, each one different from the shipped defaults checked later.
const QStringList Addresses = {
    QStringLiteral("[links]"),
    QStringLiteral("helpPage=https://maker.example/web-help"),
    QStringLiteral("orderingPage=https://maker.example/buy"),
    QStringLiteral("supportMail=help-desk@maker.example"),
    QStringLiteral("salesMail=shop@maker.example"),
};

// The Navigation text, line by line as it was drawn up.
QString navigationText(const QString &supportMail)
{
    // Each entry is one line of the resource; empty entries and lone tabs keep its blank and
    // tab-only lines exactly.
    const QStringList lines = {
        QStringLiteral("Reviews:"),
        QString(),
        QStringLiteral("\tFile -- View Exams, allows a quick review of all exams. Exam questions "),
        QStringLiteral("are given with correct answers and explanations.  "),
        QString(),
        QStringLiteral("Exams:"),
        QString(),
        QStringLiteral("\t Use Exam Menu and follow the menu  to take the simulated Tests. The "),
        QStringLiteral("number of questions and time may be different for different certifications. A "),
        QStringLiteral("count-down timer will be displayed as soon as the exam starts. One can end the exam at any "),
        QStringLiteral("time by pressing \"EndExam\" buttton."),
        QStringLiteral("\t"),
        QStringLiteral("\t The Test software allows you to review the correct answers for questions "),
        QStringLiteral("that were marked incorrectly by you while answering the questions."),
        QStringLiteral("\t"),
        QStringLiteral("\t If you want to take the exam without Mouse, you can. You can just press "),
        QStringLiteral("Alt+\"Under lined letter\" and the option will be selected. You can also use "),
        QStringLiteral("\"Tab\" for switching between the selections"),
        QStringLiteral("\t"),
        QStringLiteral("\t The test engine also supports printing of selected test questions and the "),
        QStringLiteral("score report."),
        QString(),
        QStringLiteral("Feed-back:"),
        QString(),
        QStringLiteral("\tAny feedback on improving the Test Engine is most welcome. Please "),
        QStringLiteral("email at ") + supportMail,
    };
    // Lines are joined with CR LF and one more CR LF ends the last line, so two lines a and b
    // become a, CR LF, b, CR LF.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString textBoxName(ScreenName screen)
{
    // Only the ordering screen names its text box Text2; the other three use Text1.
    return screen == ScreenNames::HelpOrdering ? QStringLiteral("Text2") : QStringLiteral("Text1");
}

QPlainTextEdit *textBox(InfoFixture &f, ScreenName screen)
{
    return f.control<QPlainTextEdit>(screen, textBoxName(screen));
}

QString fixedText(ScreenName screen, const InfoLinks &settings)
{
    // Maps each help screen to the resource that HelpTexts reads; a screen missing from the table
    // yields an empty name through value().
    static const QHash<ScreenName, QString> resources = {
        {ScreenNames::HelpNavigation, QStringLiteral("navigation.txt")},
        {ScreenNames::HelpCertification, QStringLiteral("certification.txt")},
        {ScreenNames::HelpReadMe, QStringLiteral("readme.txt")},
        {ScreenNames::HelpOrdering, QStringLiteral("ordering.txt")},
    };
    return HelpTexts::text(resources.value(screen), settings);
}

// What a text box shows of a text whose lines end in CR LF.
QString shown(const QString &text)
{
    // Copies first, because QString::replace changes the string in place, then turns each CR LF
    // into a single LF to match what toPlainText returns.
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

class TestHelpScreens final : public QObject
{
    Q_OBJECT

private slots:
    void navigationTextAsDrawnUp();
    void textsNameTheConfiguredAddresses();
    void screens_data();
    void screens();
    void typingReturnAndClose_data();
    void typingReturnAndClose();
    void altR_data();
    void altR();
    void links_data();
    void links();
    void browserThatCannotStart();
};

void TestHelpScreens::navigationTextAsDrawnUp()
{
    InfoFixture f;
    f.setSettings(Addresses);
    const QString expected = navigationText(QStringLiteral("help-desk@maker.example"));
    // The file written by setSettings is read back through ProgramSettings, so the comparison also
    // covers how the links section reaches the text.
    QCOMPARE(fixedText(ScreenNames::HelpNavigation, ProgramSettings(f.folder() + "/quorvane.ini").infoLinks()).toUtf8(),
             expected.toUtf8());

    f.screens().show(ScreenNames::HelpNavigation);
    // The box must show the same text with LF line ends, so the screen loads the resource
    // unchanged apart from line ends.
    QCOMPARE(textBox(f, ScreenNames::HelpNavigation)->toPlainText(), shown(expected));
}

void TestHelpScreens::textsNameTheConfiguredAddresses()
{
    InfoFixture f;
    f.setSettings(Addresses);
    const InfoLinks settings = ProgramSettings(f.folder() + "/quorvane.ini").infoLinks();
    const QString readMe = fixedText(ScreenNames::HelpReadMe, settings);
    // Every configured address, as well as the common site prefix, must appear in the read-me.
    for (const char *address : {"https://maker.example/buy", "shop@maker.example", "help-desk@maker.example",
                                "https://maker.example/web-help", "https://maker.example"})
        QVERIFY2(readMe.contains(QLatin1String(address)), address);
    QVERIFY(!readMe.contains(u'{')); // no placeholder left
    QVERIFY(fixedText(ScreenNames::HelpOrdering, settings).contains(QLatin1String("https://maker.example/buy")));
    QVERIFY(fixedText(ScreenNames::HelpCertification, settings).contains(QLatin1String("help-desk@maker.example")));
    // The read-me must give the apt removal command and must have no Control Panel steps.
    QVERIFY(!readMe.contains(QLatin1String("Control Panel")));
    QVERIFY(readMe.contains(QLatin1String("apt remove quorvane")));

    // Without a settings file the shipped addresses stand in.
    const InfoLinks shipped = ProgramSettings(f.folder() + "/none.ini").infoLinks();
    QCOMPARE(shipped.helpPage, QStringLiteral("https://quorvane.example/help"));
    QCOMPARE(shipped.supportMail, QStringLiteral("support@quorvane.example"));
    QVERIFY(shipped.systemInfoPath.isEmpty());
}

void TestHelpScreens::screens_data()
{
    // Expected values for each screen: caption, font size in points, read-only state, permanent
    // vertical scroll bar, Return caption, and object names in Tab order.
    QTest::addColumn<ScreenName>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("scrollBar");
    QTest::addColumn<QString>("returnCaption");
    QTest::addColumn<QStringList>("tabOrder");

    const QStringList order = {QStringLiteral("Text1"), QStringLiteral("HyperLink1"), QStringLiteral("Command1")};
    QTest::newRow("navigation") << ScreenNames::HelpNavigation << "Navigation" << 9.75 << true << true << "&Return" << order;
    QTest::newRow("certification") << ScreenNames::HelpCertification << "Certification.." << 9.75 << true << true << "&Return" << order;
    QTest::newRow("read me") << ScreenNames::HelpReadMe << "Read Me" << 8.25 << false << true << "Return" << order;
    // Ordering has two links and no scroll bar, so its Tab order passes through four controls
    // instead of three.
    QTest::newRow("ordering") << ScreenNames::HelpOrdering << "Ordering" << 8.25 << false << false << "Return"
                              << QStringList{QStringLiteral("Text2"), QStringLiteral("HyperLink2"),
                                             QStringLiteral("HyperLink3"), QStringLiteral("Command1")};
}

void TestHelpScreens::screens()
{
    QFETCH(ScreenName, screen);
    QFETCH(QString, caption);
    QFETCH(qreal, points);
    QFETCH(bool, readOnly);
    QFETCH(bool, scrollBar);
    QFETCH(QString, returnCaption);
    QFETCH(QStringList, tabOrder);

    InfoFixture f;
    f.screens().show(screen);
    QWidget *window = f.window(screen);
    QVERIFY(window->isVisible());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QVERIFY(f.window(ScreenNames::MainWindow)->isVisible()); // it opens over the main window
    QCOMPARE(window->windowTitle(), caption);

    QPlainTextEdit *box = textBox(f, screen);
    QVERIFY(box);
    QCOMPARE(box->font().pointSizeF(), points);
    QCOMPARE(box->isReadOnly(), readOnly);
    QCOMPARE(box->verticalScrollBarPolicy(), scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The text box background must be the window colour of the menu palette rather than the usual
    // base colour.
    QCOMPARE(box->palette().color(QPalette::Base), QApplication::palette("QMenu").color(QPalette::Window));
    // More than three line breaks show that a text of several lines was loaded, not an empty box.
    QVERIFY(box->toPlainText().count(u'\n') > 3);

    auto *back = f.control<QPushButton>(screen, QStringLiteral("Command1"));
    QCOMPARE(back->text(), returnCaption);
    QVERIFY(back->font().bold());
    back->click();
    // Return only hides the window, so the window pointer stays valid here, unlike after the close
    // box in typingReturnAndClose.
    QVERIFY(!window->isVisible());
    QVERIFY(f.window(ScreenNames::MainWindow)->isVisible());

    f.screens().show(screen);
    // Each link label must be underlined, show a pointing hand and draw its text in the link
    // colour of its palette.
    for (auto *link : window->findChildren<LinkLabel *>()) {
        QVERIFY(link->font().underline());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->palette().color(QPalette::WindowText), link->palette().color(QPalette::Link));
    }

    // Tab leads from the text through the links to Return, also out of a text that takes typing.
    window->windowHandle()->requestActivate();
    // Processing events lets the activation take effect before focus is read back from
    // QApplication.
    QCoreApplication::processEvents();
    box->setFocus();
    const QString before = box->toPlainText();
    QStringList visited = {QApplication::focusWidget()->objectName()};
    // Counting starts at 1 because the text box is recorded before any Tab, so n names need n-1
    // presses, for example three for ordering.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, tabOrder);
    QCOMPARE(box->toPlainText(), before); // no tab typed into it
}

// The two read-only screens are also the two whose Return carries an access key.
void addHelpScreenRows()
{
    // Shared by two _data slots; it adds the columns as well as the rows, because each data
    // function starts with an empty table.
    QTest::addColumn<ScreenName>("screen");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("navigation") << ScreenNames::HelpNavigation << true;
    QTest::newRow("certification") << ScreenNames::HelpCertification << true;
    QTest::newRow("read me") << ScreenNames::HelpReadMe << false;
    QTest::newRow("ordering") << ScreenNames::HelpOrdering << false;
}

void TestHelpScreens::typingReturnAndClose_data()
{
    addHelpScreenRows();
}

void TestHelpScreens::typingReturnAndClose()
{
    QFETCH(ScreenName, screen);
    QFETCH(bool, readOnly);

    InfoFixture f;
    f.screens().show(screen);
    QPlainTextEdit *box = textBox(f, screen);
    const QString fixed = box->toPlainText();
    // Typing starts at the top and Delete follows, so an editable box differs from the fixed text
    // both by the inserted words and by the loss of its first original character.
    box->moveCursor(QTextCursor::Start);
    QTest::keyClicks(box, QStringLiteral("my note "));
    QTest::keyClick(box, Qt::Key_Delete);
    const QString typed = box->toPlainText();
    // Read-only boxes must ignore both the typing and the Delete; editable ones must change.
    QCOMPARE(typed == fixed, readOnly);

    f.control<QPushButton>(screen, QStringLiteral("Command1"))->click();
    // Showing the screen again after Return must keep whatever was typed.
    f.screens().show(screen);
    QCOMPARE(f.window(screen), box->window()); // the same window, only hidden meanwhile
    QCOMPARE(textBox(f, screen)->toPlainText(), typed);

    // The close box destroys the screen; the next showing has its fixed text again.
    QWidget *old = f.window(screen);
    old->close();
    QVERIFY(!f.window(screen));
    QVERIFY(f.window(ScreenNames::MainWindow)->isVisible());
    f.screens().show(screen);
    // A different window pointer shows that the screen was rebuilt rather than reshown.
    QVERIFY(f.window(screen) != old);
    QCOMPARE(textBox(f, screen)->toPlainText(), fixed);
}

void TestHelpScreens::altR_data()
{
    addHelpScreenRows();
}

void TestHelpScreens::altR()
{
    QFETCH(ScreenName, screen);
    QFETCH(bool, readOnly);
    // The readOnly column is reused as the expectation that Alt+R closes the screen.
    const bool returns = readOnly;

    InfoFixture f;
    f.screens().show(screen);
    QWidget *window = f.window(screen);
    // Activating the window first makes the Alt+R keystroke arrive in an active window, where
    // access keys apply.
    window->windowHandle()->requestActivate();
    QCoreApplication::processEvents();
    QPlainTextEdit *box = textBox(f, screen);
    const QString before = box->toPlainText();
    QTest::keyClick(box, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(box->toPlainText(), before); // no character
    if (returns) {
        // The access key presses Return, whose click follows a moment later.
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(f.window(ScreenNames::MainWindow)->isVisible());
    } else {
        // Without an access key nothing is pressed, so no click can follow.
        QVERIFY(!f.control<QPushButton>(screen, QStringLiteral("Command1"))->isDown());
        QVERIFY(window->isVisible());
    }
}

void TestHelpScreens::links_data()
{
    QTest::addColumn<ScreenName>("screen");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QUrl>("target");

    // The three help links share this caption; the ordering-page link shows its own URL as its
    // text.
    const QString help = QStringLiteral("Click Here for Web help");
    const QUrl helpPage(QStringLiteral("https://maker.example/web-help"));
    const QUrl ordering(QStringLiteral("https://maker.example/buy"));
    // Rows mix mouse clicks with Return on the focused label, so both ways of following a link are
    // covered across the screens.
    QTest::newRow("navigation, click") << ScreenNames::HelpNavigation << "HyperLink1" << false << help << helpPage;
    QTest::newRow("certification, Enter") << ScreenNames::HelpCertification << "HyperLink1" << true << help << helpPage;
    QTest::newRow("read me, click") << ScreenNames::HelpReadMe << "HyperLink1" << false << help << helpPage;
    QTest::newRow("ordering help, Enter") << ScreenNames::HelpOrdering << "HyperLink3" << true << help << helpPage;
    QTest::newRow("ordering page, click") << ScreenNames::HelpOrdering << "HyperLink2" << false << ordering.toString() << ordering;
}

void TestHelpScreens::links()
{
    QFETCH(ScreenName, screen);
    QFETCH(QString, link);
    QFETCH(bool, byKey);
    QFETCH(QString, visible);
    QFETCH(QUrl, target);

    InfoFixture f;
    f.setSettings(Addresses);
    f.screens().show(screen);
    auto *label = f.control<LinkLabel>(screen, link);
    QVERIFY(label);
    QCOMPARE(label->text(), visible);
    if (byKey) {
        label->setFocus();
        QTest::keyClick(label, Qt::Key_Return);
    } else {
        // The click lands at 4,4, just inside the top-left corner of the label.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, 4));
    }
    // Exactly one URL, the configured one, must reach the browser, with no prompt and the screen
    // left open.
    QCOMPARE(f.opened, QList<QUrl>{target});
    QVERIFY(f.prompts().asked.isEmpty());
    QVERIFY(f.window(screen)->isVisible());
}

void TestHelpScreens::browserThatCannotStart()
{
    InfoFixture f;
    f.setSettings(Addresses);
    // openUrl now reports failure while still recording the URL it was given.
    f.browserWorks = false;
    f.screens().show(ScreenNames::HelpOrdering);
    QTest::mouseClick(f.control<LinkLabel>(ScreenNames::HelpOrdering, QStringLiteral("HyperLink2")), Qt::LeftButton, {},
                      QPoint(4, 4));
    // The failure is told once, in a plain tell prompt that names the address, and the ordering
    // screen stays open.
    QCOMPARE(f.prompts().asked.size(), 1);
    const ScriptedPrompts::Asked message = f.prompts().asked.first();
    QCOMPARE(message.kind, QStringLiteral("tell"));
    QCOMPARE(message.title, QStringLiteral("Quorvane"));
    QVERIFY2(message.text.contains(QLatin1String("https://maker.example/buy")), qPrintable(message.text));
    QVERIFY(f.window(ScreenNames::HelpOrdering)->isVisible());
}

QTEST_MAIN(TestHelpScreens)
#include "tst_helpscreens.moc"
