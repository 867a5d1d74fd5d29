#include "app/widgets/Look.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QtTest>

// Run at a desktop scale of 150 % (the test's environment sets it).
class TextBoxFrameTest final : public QObject
{
    Q_OBJECT

private slots:
    void frameIsWholeAtAFractionalScale_data()
    {
        QTest::addColumn<QRect>("place");
        // The exam screen's question box and an answer box, and sizes of the other parity.
        QTest::newRow("question box") << Look::twips(120, 600, 10200, 2175);
        QTest::newRow("answer box") << Look::twips(600, 2895, 9700, 855);
        QTest::newRow("even sides") << QRect(40, 40, 300, 60);
        QTest::newRow("odd sides") << QRect(41, 41, 301, 61);
    }

    void frameIsWholeAtAFractionalScale()
    {
        QFETCH(QRect, place);
        QCOMPARE(qApp->devicePixelRatio(), 1.5);
        QWidget window;
        window.resize(place.right() + 40, place.bottom() + 40);
        QPlainTextEdit *box = Look::lockedTextBox(&window, QStringLiteral("box"), place);
        box->setPlainText(QStringLiteral("text"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        const double ratio = shot.devicePixelRatio();
        // The last device pixels inside the box on the right and at the bottom.
        const int right = int(std::ceil((place.x() + place.width()) * ratio)) - 1;
        const int bottom = int(std::ceil((place.y() + place.height()) * ratio)) - 1;
        const auto isFrame = [&shot](int x, int y) {
            for (int dx = 0; dx <= 1; ++dx) { // the line may fall on either of two device pixels
                if (qGray(shot.pixel(x - dx, y)) < 200)
                    return true;
            }
            return false;
        };
        const auto isFrameBelow = [&shot](int x, int y) {
            return qGray(shot.pixel(x, y)) < 200 || qGray(shot.pixel(x, y - 1)) < 200;
        };
        const int top = int(place.y() * ratio) + 4;
        const int left = int(place.x() * ratio) + 4;
        for (int y = top; y < bottom - 4; ++y)
            QVERIFY2(isFrame(right, y), qPrintable(QStringLiteral("no right frame line at device row %1").arg(y)));
        for (int x = left; x < right - 4; ++x)
            QVERIFY2(isFrameBelow(x, bottom), qPrintable(QStringLiteral("no bottom frame line at device column %1").arg(x)));
    }
};

QTEST_MAIN(TextBoxFrameTest)
#include "tst_textboxframe.moc"
