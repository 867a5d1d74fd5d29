/*
 * Tests the printing of the score sheet and review windows: the layout chosen for a picture, a
 * real print into a PDF through a private CUPS scheduler, checked by picture and by OCR, and the
 * prompts when the queue or the service fails. initTestCase starts the scheduler once, and init
 * remakes the default queue before each printing test; placement needs no scheduler. QtTest runs
 * the slots in the order they are declared, so printingServiceDown, which stops the scheduler,
 * stays last.
 */
#include "MissingService.h"
#include "PrivateCups.h"
#include "ResultsFixture.h"

#include "results/PagePlacement.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace ResultsFixture;

class TestPrinting final : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void initTestCase();
    void init();
    void cleanupTestCase();
    void printsTheWindow_data();
    void printsTheWindow();
    void failedPrintIsReported_data();
    void failedPrintIsReported();
    void printingServiceDown(); // stops the scheduler: keep it last

private:
    // Shows the score sheet (and the review) of exam 1 with three missed questions.
    static QWidget *showScreen(ShellFixture &f, ScreenName screen);
    static QRect inkBox(const QImage &page);
    // Squeezing both pictures to 64 by 48 lets prints of different resolution be compared pixel by
    // pixel; the aspect ratio is checked separately.
    static QImage thumbnail(const QImage &image) { return image.scaled(64, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }
    static double meanDifference(const QImage &a, const QImage &b);

    PrivateCups m_cups;
    // Set once in initTestCase; when false, init reports m_cupsProblem through
    // QUORVANE_MISSING_SERVICE.
    bool m_cupsUp = false;
    QString m_cupsProblem;
};

void TestPrinting::placement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("orientation");
    QTest::newRow("wide window") << QSize(1280, 1024) << int(QPageLayout::Landscape);
    QTest::newRow("tall window") << QSize(600, 900) << int(QPageLayout::Portrait);
    // The strip checks an extreme ratio of 20 to 1.
    QTest::newRow("very wide strip") << QSize(2000, 100) << int(QPageLayout::Landscape);
}

void TestPrinting::placement()
{
    QFETCH(QSize, picture);
    // Portrait is passed in: bestLayout may turn it but must keep the paper size.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18));
    const QPageLayout best = PagePlacement::bestLayout(picture, a4);
    QTEST(int(best.orientation()), "orientation");
    QCOMPARE(best.pageSize(), a4.pageSize());

    // The paint area at 600 dpi, moved to the origin, is the frame the fit works in.
    const QRect area = best.paintRectPixels(600);
    const QRect place = PagePlacement::fit(picture, QRect(QPoint(), area.size()));
    // As large as the area allows in one direction, within it in the other, centred, aspect kept.
    QVERIFY(place.width() == area.width() || place.height() == area.height());
    QVERIFY(QRect(QPoint(), area.size()).contains(place));
    // The gap left of place must equal the gap right of it within a pixel; right() is the last
    // pixel, hence the - 1. With width 100 and place from 10 to 89, both gaps are 10.
    QVERIFY(qAbs(place.left() - (area.width() - place.right() - 1)) <= 1);
    QVERIFY(qAbs(place.top() - (area.height() - place.bottom() - 1)) <= 1);
    // The tolerance is 1% of the ratio plus 0.02, which absorbs pixel rounding: the 2000x100 strip
    // has ratio 20 and tolerance 0.22.
    QVERIFY(qAbs(double(place.width()) / place.height() - double(picture.width()) / picture.height()) < 0.01 * picture.width() / picture.height() + 0.02);
}

void TestPrinting::initTestCase()
{
    m_cupsUp = m_cups.start(&m_cupsProblem);
}

void TestPrinting::init()
{
    // placement runs even where no scheduler could be started.
    if (QByteArray(QTest::currentTestFunction()) == "placement")
        return;
    if (!m_cupsUp)
        QUORVANE_MISSING_SERVICE(qPrintable(QStringLiteral("no CUPS scheduler of the test's own could be started: %1").arg(m_cupsProblem)));
    QString error;
    // Each printing test starts from a fresh default queue with no earlier output.
    QVERIFY2(m_cups.makeDefaultQueue(&error), qPrintable(error));
}

void TestPrinting::cleanupTestCase()
{
    m_cups.stop();
}

QWidget *TestPrinting::showScreen(ShellFixture &f, ScreenName screen)
{
    // Three missed questions, so the review has questions to show.
    if (!answerAllBut(f.bank(), 1, 3))
        return nullptr;
    takeExam(f, 1);
    if (screen == ScreenNames::MissedReview1)
        f.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdAnswers"))->click();
    QWidget *window = f.window(screen);
    // A window of a known size, as a maximized one would be on a real desktop.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1024, 768);
    QCoreApplication::processEvents(); // let the text boxes lay out their new size
    return window;
}

QRect TestPrinting::inkBox(const QImage &page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A pixel counts as ink when any channel is below 245, so near-white paper noise is
            // left out. The box is the union of such pixels and stays empty on a blank page.
            if (qMin(c.red(), qMin(c.green(), c.blue())) < 245)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

double TestPrinting::meanDifference(const QImage &a, const QImage &b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue());
        }
    }
    // The mean over all three channels of every pixel, from 0 to 255. Only a's size is read, so
    // both images must have that size, as thumbnails do.
    return double(sum) / (a.width() * a.height() * 3);
}

void TestPrinting::printsTheWindow_data()
{
    QTest::addColumn<ScreenName>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("words");
    QTest::newRow("score sheet") << ScreenNames::ScoreSheet << QStringLiteral("cmdPrint") << QStringLiteral("Score Report");
    QTest::newRow("review page") << ScreenNames::MissedReview1 << QStringLiteral("cmdPrintQ") << QStringLiteral("Exam 1 question 1 answer 4");
}

void TestPrinting::printsTheWindow()
{
    QFETCH(ScreenName, screen);
    QFETCH(QString, button);
    ShellFixture f(8);
    QWidget *window = showScreen(f, screen);
    QVERIFY(window);
    // Grabbed before printing, so it can be compared both with the page and with the window
    // afterwards.
    const QImage shown = window->grab().toImage();

    f.control<QPushButton>(screen, button)->click();
    // On failure, the first prompt's text is shown.
    QVERIFY2(f.prompts().asked.isEmpty(), qPrintable(f.prompts().asked.value(0).text));
    QTRY_VERIFY_WITH_TIMEOUT(m_cups.queueIsEmpty() && QFileInfo(m_cups.outputFile()).size() > 0, 30000);
    // The screen is as it was.
    QVERIFY(window->isVisible());
    QCOMPARE(window->grab().toImage(), shown);

    QString info;
    QVERIFY(m_cups.run(QStringLiteral("pdfinfo"), {m_cups.outputFile()}, &info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));

    const QString prefix = QDir(m_cups.folder()).filePath(QStringLiteral("page"));
    QVERIFY(m_cups.run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), m_cups.outputFile(), prefix}));
    const QImage paper(prefix + QStringLiteral(".png"));
    QVERIFY(!paper.isNull());

    // A printer may turn a sideways page to feed its paper; the print is turned back to compare.
    QImage page;
    QRect ink;
    int upright = 0;
    // No mean difference can reach 256, so the first angle always replaces this start value.
    double difference = 256;
    // Each turn is cropped to its ink and compared with the window at thumbnail size; the angle
    // with the least difference is kept, with its page and box.
    for (int angle : {0, 90, 270}) {
        const QImage turned = paper.transformed(QTransform().rotate(angle)).convertToFormat(QImage::Format_RGB32);
        const QRect box = inkBox(turned);
        const double d = meanDifference(thumbnail(turned.copy(box)), thumbnail(shown.convertToFormat(QImage::Format_RGB32)));
        if (d < difference) {
            page = turned;
            ink = box;
            upright = angle;
            difference = d;
        }
    }
    // The printed picture is the window: the same colours in the same places.
    QVERIFY2(difference < 8, qPrintable(QString::number(difference)));
    const double shownRatio = double(shown.width()) / shown.height();
    const double printedRatio = double(ink.width()) / ink.height();
    QVERIFY2(qAbs(printedRatio - shownRatio) < 0.02 * shownRatio,
             qPrintable(QStringLiteral("printed %1, shown %2").arg(printedRatio).arg(shownRatio)));
    // The ink's centre must be within 3 pixels of the page centre, at 72 dpi.
    QVERIFY(qAbs(ink.center().x() - page.rect().center().x()) <= 3);
    QVERIFY(qAbs(ink.center().y() - page.rect().center().y()) <= 3);
    // Turned the way that fits it best, a 4:3 window covers most of the paper; upright it would
    // cover about half.
    QVERIFY2(double(ink.width()) * ink.height() > 0.75 * page.width() * page.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(ink.width()).arg(ink.height()).arg(page.width()).arg(page.height())));

    // The words on the page, read back by OCR.
    const QString ocr = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (ocr.isEmpty())
        QUORVANE_MISSING_SERVICE("tesseract is not installed, so the printed words could not be read back");
    // Rendered again at 200 dpi over the same prefix for the OCR, then turned by the angle found
    // above.
    QVERIFY(m_cups.run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), m_cups.outputFile(), prefix}));
    const QString picture = prefix + QStringLiteral("-upright.png");
    QVERIFY(QImage(prefix + QStringLiteral(".png")).transformed(QTransform().rotate(upright)).save(picture));
    QString text;
    // tesseract prints its text to standard output when the output name is "stdout".
    QVERIFY(m_cups.run(ocr, {picture, QStringLiteral("stdout")}, &text));
    QFETCH(QString, words);
    QVERIFY2(text.contains(words), qPrintable(text));
}

void TestPrinting::failedPrintIsReported_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause");
    const QString queue = QString::fromLatin1(PrivateCups::Queue);
    // Each row breaks the queue with one CUPS tool before printing; lpadmin -x removes the queue,
    // so no default printer is left.
    QTest::newRow("no default printer") << QStringLiteral("lpadmin") << QStringList{"-x", queue}
                                        << QStringLiteral("No default printer is set up.");
    QTest::newRow("stopped queue") << QStringLiteral("cupsdisable") << QStringList{"-r", "Out of paper", queue}
                                   << QStringLiteral("The printer \"orvexpdf\" is stopped: Out of paper.");
    QTest::newRow("queue refuses jobs") << QStringLiteral("cupsreject") << QStringList{"-r", "Closed for service", queue}
                                        << QStringLiteral("The printer \"orvexpdf\" did not take the page: ");
}

void TestPrinting::failedPrintIsReported()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, cause);
    ShellFixture f(8);
    QWidget *window = showScreen(f, ScreenNames::ScoreSheet);
    const QImage shown = window->grab().toImage();
    QString output;
    // If the tool fails, its output becomes the failure message.
    QVERIFY2(m_cups.run(tool, arguments, &output), qPrintable(output));

    f.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("cmdPrint"))->click();
    QCOMPARE(f.prompts().asked.size(), 1);
    const ScriptedPrompts::Asked told = f.prompts().asked.first();
    // A fixed sentence and a blank line, then the cause.
    QVERIFY2(told.text.startsWith(QStringLiteral("This page was not printed.\n\n") + cause), qPrintable(told.text));
    QCOMPARE(told.icon, UserPrompts::Icon::Warning);
    QCOMPARE(told.title, QStringLiteral("Quorvane"));
    QVERIFY(window->isVisible());
    QCOMPARE(window->grab().toImage(), shown);
    // Nothing was left queued and no output file was written.
    QVERIFY(m_cups.queueIsEmpty());
    QVERIFY(!QFile::exists(m_cups.outputFile()));
}

void TestPrinting::printingServiceDown()
{
    ShellFixture f(4);
    showScreen(f, ScreenNames::ScoreSheet);
    // Stopped after the screen is up, so only the print meets the dead service; nothing starts the
    // scheduler again.
    m_cups.stop();
    f.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("cmdPrint"))->click();
    QCOMPARE(f.prompts().asked.size(), 1);
    const QString told = f.prompts().asked.first().text;
    QVERIFY2(told.startsWith(QStringLiteral("This page was not printed.\n\nThe printing service does not answer at ")),
             qPrintable(told));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
