#include <QTest>
class TestClassSeats : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestClassSeats)
#include "tst_classseats.moc"
