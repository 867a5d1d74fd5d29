// The seat's class server setting: where it is read, the environment's word over it, and the
// strings refused because they carry a password; a sender without a usable setting stays still.
#include "ClassFixture.h"
#include "MemoryOutbox.h"

#include "classroom/AttemptSender.h"
#include "classroom/ClassServerSetting.h"
#include "settings/ProgramSettings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestClassSetting : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv(ProgramSettings::ClassServerVariable); }
    void cleanup() { qunsetenv(ProgramSettings::ClassServerVariable); }

    void readsTheSettingOrTheEnvironment_data();
    void readsTheSettingOrTheEnvironment();
    void shippedSettingsHaveNoServer();
    void refusesPasswords_data();
    void refusesPasswords();
    void senderWithoutUsableSettingStaysStill_data();
    void senderWithoutUsableSettingStaysStill();
};

void TestClassSetting::readsTheSettingOrTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("environmentSet");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected");

    const QByteArray keyValue = "[class]\nserver=host=class.example port=5432 dbname=room user=seat sslmode=require\n";
    QTest::newRow("key=value pairs") << keyValue << false << QString()
                                     << "host=class.example port=5432 dbname=room user=seat sslmode=require";
    // The ini reader would make a list of a value with commas; libpq's host lists have them.
    QTest::newRow("a list of hosts") << QByteArray("[class]\nserver=host=a,b port=5432,5433 dbname=room\n") << false
                                     << QString() << "host=a,b port=5432,5433 dbname=room";
    QTest::newRow("quoted") << QByteArray("[class]\nserver=\"postgresql://seat@class.example/room\"\n") << false
                            << QString() << "postgresql://seat@class.example/room";
    QTest::newRow("no section") << QByteArray("[bank]\npassword=x\n") << false << QString() << QString();
    QTest::newRow("empty") << QByteArray("[class]\nserver=\n") << false << QString() << QString();
    QTest::newRow("environment wins") << keyValue << true << "host=/run/class dbname=room" << "host=/run/class dbname=room";
    QTest::newRow("environment empty: no server") << keyValue << true << QString() << QString();
}

void TestClassSetting::readsTheSettingOrTheEnvironment()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, environmentSet);
    QFETCH(QString, environment);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("quorvane.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size());
    file.close();
    if (environmentSet)
        qputenv(ProgramSettings::ClassServerVariable, environment.toUtf8());
    QCOMPARE(ProgramSettings(file.fileName()).classServer(), expected);
}

void TestClassSetting::shippedSettingsHaveNoServer()
{
    const QString shipped = QStringLiteral(QUORVANE_SOURCE_DIR "/config/quorvane.ini");
    QVERIFY(QFile::exists(shipped));
    QFile file(shipped);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().contains("[class]"), "the shipped settings lack the [class] section");
    QCOMPARE(ProgramSettings(shipped).classServer(), QString());
}

void TestClassSetting::refusesPasswords_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("problem");  // a word the message must hold; empty: accepted

    QTest::newRow("none") << QString() << QString();
    QTest::newRow("pairs") << "host=class.example dbname=room user=seat sslmode=verify-full" << QString();
    QTest::newRow("address") << "postgresql://seat@class.example:5433/room?sslmode=require" << QString();
    QTest::newRow("password file named") << "host=class.example passfile=/srv/seat/pgpass" << QString();
    QTest::newRow("password pair") << "host=class.example user=seat password=Sup3rSecret" << "password";
    QTest::newRow("quoted password pair") << "host=class.example password='Sup3r Secret'" << "password";
    QTest::newRow("password in address") << "postgresql://seat:Sup3rSecret@class.example/room" << "password";
    QTest::newRow("password as address parameter") << "postgresql://seat@class.example/room?password=Sup3rSecret" << "password";
    QTest::newRow("unknown keyword") << "host=class.example Sup3rSecret=1" << "libpq";
    QTest::newRow("unclosed quote") << "host='class.example password=Sup3rSecret" << "libpq";
}

void TestClassSetting::refusesPasswords()
{
    QFETCH(QString, connection);
    QFETCH(QString, problem);

    const QString message = ClassServerSetting::problem(connection);
    if (problem.isEmpty()) {
        QCOMPARE(message, QString());
        return;
    }
    QVERIFY2(message.contains(problem), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1String("Sup3r")), qPrintable(message));
    QVERIFY(!message.contains(QLatin1Char('\n')));
}

void TestClassSetting::senderWithoutUsableSettingStaysStill_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<int>("notices");

    QTest::newRow("no class server") << QString() << 0;
    QTest::newRow("a password in it") << "host=127.0.0.1 port=1 password=Sup3rSecret" << 1;
}

void TestClassSetting::senderWithoutUsableSettingStaysStill()
{
    QFETCH(QString, connection);
    QFETCH(int, notices);

    MemoryOutbox outbox;
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 800));
    AttemptSender sender(outbox, connection);
    QSignalSpy noticeSpy(&sender, &AttemptSender::notice);
    QSignalSpy failedSpy(&sender, &AttemptSender::sendFailed);
    QVERIFY(!sender.isConfigured());
    sender.start();
    sender.attemptRecorded();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(noticeSpy.size(), notices);
    if (notices)
        QVERIFY(!noticeSpy.first().first().toString().contains(QLatin1String("Sup3r")));
    QVERIFY(!sender.isSending());
    QCOMPARE(failedSpy.size(), 0);
    QCOMPARE(outbox.waitingCount(), 1);
    QCOMPARE(outbox.marksTried, 0);
}

QTEST_GUILESS_MAIN(TestClassSetting)
#include "tst_classsetting.moc"
