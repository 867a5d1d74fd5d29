/*
 * Checks the About box, which opens over the main window: its fixed texts and window kind, the
 * three ways it closes, that showing it a second time reuses the box already loaded, and how
 * System Info chooses the program to start. Each test builds its own InfoFixture, so it gets a
 * fresh settings file in a temporary folder and a record of the programs started and the prompts
 * raised. The system-information rows write the settings file and replace PATH before the box is
 * shown. They then check which program start was tried and whether the unavailable message was
 * told.
 */
#include "InfoFixture.h"

#include "info/SystemInfoLauncher.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const ScreenName About = ScreenNames::About;
// The exact text of the prompt expected whenever System Info cannot start anything.
const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");

// Reads a label's text on the About box by object name; a label that does not exist fails the test
// through the fixture's control lookup.
QString label(InfoFixture &f, const char *name)
{
    return f.control<QLabel>(About, QString::fromLatin1(name))->text();
}

// Stands PATH in for one folder while the test runs.
class PathFolder final
{
public:
    // Saves PATH before replacing it, so the destructor puts it back even when a failing QVERIFY
    // returns early from the test.
    explicit PathFolder(const QString &folder)
        : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~PathFolder() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

} // namespace

class TestAboutBox final : public QObject
{
    Q_OBJECT

private slots:
    void texts();
    void closingKeys_data();
    void closingKeys();
    void secondOpeningOnlyRaises();
    void systemInformation_data();
    void systemInformation();
};

void TestAboutBox::texts()
{
    InfoFixture f;
    f.screens().show(About);
    QWidget *box = f.window(About);
    QVERIFY(box->isVisible());
    QVERIFY(f.window(ScreenNames::MainWindow)->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("About Quorvane"));
    QCOMPARE(label(f, "lblTitle"), QStringLiteral("Quorvane"));
    QCOMPARE(label(f, "lblVersion"), QStringLiteral("Version 1.2.0"));
    QCOMPARE(label(f, "lblDescription"),
             QStringLiteral("Each Exam comtains 58 questions and you have to answer in 90 minutes. The Quorvane fully "
                            "comply with Tamsorel(r) ORVEX  Exam Objectives.  "));
    QCOMPARE(label(f, "lblDisclaimer"), QString());
    QVERIFY(!f.control<QLabel>(About, QStringLiteral("Picture1"))->pixmap().isNull());
    // Two separator frames share the object name Line1, so findChildren counts them instead of
    // using the single-control lookup.
    QCOMPARE(box->findChildren<QFrame *>(QStringLiteral("Line1")).size(), 2);
    QCOMPARE(f.control<QPushButton>(About, QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));
    // Being the default button lets Enter close the box, which the Enter row of closingKeys relies
    // on.
    QVERIFY(f.control<QPushButton>(About, QStringLiteral("cmdOK"))->isDefault());
    // Fixed size, outside the task bar, no minimize or maximize button.
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QCOMPARE(box->windowType(), Qt::Tool);
    QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void TestAboutBox::closingKeys_data()
{
    QTest::addColumn<int>("key");
    // Zero is not a key: it tells closingKeys to click OK instead of typing a key.
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestAboutBox::closingKeys()
{
    QFETCH(int, key);
    InfoFixture f;
    f.screens().show(About);
    auto *ok = f.control<QPushButton>(About, QStringLiteral("cmdOK"));
    if (key == 0)
        ok->click();
    else
        QTest::keyClick(f.window(About), Qt::Key(key));
    // The registry holding no window for About afterwards shows that closing destroys the box
    // rather than hiding it.
    QVERIFY(!f.window(About)); // unloaded
    QVERIFY(f.window(ScreenNames::MainWindow)->isVisible());
    // None of the three ways of closing may raise a prompt.
    QVERIFY(f.prompts().asked.isEmpty());

    f.screens().show(About); // built afresh, its load run again
    QCOMPARE(label(f, "lblVersion"), QStringLiteral("Version 1.2.0"));
}

void TestAboutBox::secondOpeningOnlyRaises()
{
    InfoFixture f;
    f.screens().show(About);
    QWidget *box = f.window(About);
    auto *version = f.control<QLabel>(About, QStringLiteral("lblVersion"));
    version->setText(QStringLiteral("marked")); // a second load would set it again
    // Switching to the main window and back must bring the existing box forward; the same pointer
    // and the untouched mark show that neither a new box nor a second load happened.
    f.screens().show(ScreenNames::MainWindow);
    f.screens().show(About);
    QCOMPARE(f.window(About), box);
    QCOMPARE(version->text(), QStringLiteral("marked"));
}

void TestAboutBox::systemInformation_data()
{
    QTest::addColumn<QString>("setting"); // "missing": a path to no file; empty: not set
    QTest::addColumn<bool>("toolOnPath");
    QTest::addColumn<bool>("startsTool");

    // A Path pointing to a file that does not exist is still what gets started; that start fails,
    // and the tool on PATH is never tried.
    QTest::newRow("setting to a missing file wins over the PATH") << "missing" << true << false;
    QTest::newRow("no setting, a tool on the PATH") << "" << true << true;
    QTest::newRow("no setting, no tool") << "" << false << false;
}

void TestAboutBox::systemInformation()
{
    QFETCH(QString, setting);
    QFETCH(bool, toolOnPath);
    QFETCH(bool, startsTool);

    InfoFixture f;
    QTemporaryDir bin;
    // The launcher must find this name on PATH to start the tool in the second row; the script
    // only exits, so the detached start succeeds.
    const QString tool = bin.filePath(QStringLiteral("hardinfo"));
    if (toolOnPath) {
        QFile script(tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QString missing = f.folder() + QStringLiteral("/no/such/sysinfo");
    f.setSettings({QStringLiteral("[SystemInfo]"),
                   QStringLiteral("Path=") + (setting == QLatin1String("missing") ? missing : QString())});
    // Until the test ends, PATH holds only the temporary bin folder, so no copy of the tool
    // installed on the system can be found.
    PathFolder path(bin.path());

    f.screens().show(About);
    f.control<QPushButton>(About, QStringLiteral("cmdSysInfo"))->click();

    // The expected start is the configured path when one is set, else the PATH tool if it exists,
    // else nothing; the second row, for example, expects exactly the one entry bin/hardinfo.
    QStringList expectedStarts;
    if (setting == QLatin1String("missing"))
        expectedStarts << missing;
    else if (toolOnPath)
        expectedStarts << tool;
    QCOMPARE(f.started, expectedStarts);
    if (startsTool) {
        QVERIFY(f.prompts().asked.isEmpty());
    } else {
        // A failed or impossible start gives exactly one plain tell prompt with no icon.
        QCOMPARE(f.prompts().asked.size(), 1);
        const ScriptedPrompts::Asked message = f.prompts().asked.first();
        QCOMPARE(message.kind, QStringLiteral("tell"));
        QCOMPARE(message.title, QStringLiteral("Quorvane"));
        QCOMPARE(message.text, Unavailable);
        QCOMPARE(message.icon, UserPrompts::Icon::None);
    }
    QVERIFY(f.window(About) && f.window(About)->isVisible()); // the box stays open
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
