// The seat as Orvex makes it: loaded from the classroom module beside the program, it sends what
// the outbox holds and tells the candidate through the line it was given.
#include "ClassFixture.h"
#include "MemoryOutbox.h"

#include "classroom/ClassSeatLoader.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port that nothing listens on: bound once to learn it, then closed.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace

class TestClassSeatModule : public QObject
{
    Q_OBJECT

private slots:
    void aSeatFromTheModuleSendsAndTells();
};

void TestClassSeatModule::aSeatFromTheModuleSendsAndTells()
{
    MemoryOutbox outbox;
    outbox.add(ClassFixture::attempt(QStringLiteral("Ann"), 1, 850));
    const int port = closedPort();
    QVERIFY(port > 0);
    QStringList told;
    QString error;
    std::unique_ptr<ClassSeat> seat =
        loadClassSeat(outbox, QStringLiteral("host=127.0.0.1 port=%1 user=seat1").arg(port),
                      [&told](const QString &line) { told << line; }, &error);
    QVERIFY2(seat, qPrintable(error));
    seat->start();
    // The refused connection comes back through the event loop; nothing is sent or marked.
    QTRY_COMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QLatin1String("waiting")), qPrintable(told.first()));
    QCOMPARE(outbox.waitingCount(), 1);
}

QTEST_GUILESS_MAIN(TestClassSeatModule)
#include "tst_classseatmodule.moc"
