#include <QTest>
class TestClassTool : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestClassTool)
#include "tst_classtool.moc"
