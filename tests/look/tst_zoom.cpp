/*
 * Checks the zoom: the Ctrl keys step it between its limits and remember it, and the shipped and
 * remembered settings files are read with clamping and a fallback. At each step every screen is
 * scaled without clipping or overlap, the zoom keys leave the splash open, and screens open
 * already zoomed. The helpers record, for each arranged control, its rectangle in window
 * coordinates and whether its text fits. A layout is captured at 100 % and again after each zoom
 * step, and the two are compared index by index.
 */
#include "ScreenTour.h"
#include "ShellFixture.h"

#include "app/access/ArrangementScale.h"
#include "app/screenkit/Zoom.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The controls a candidate sees, as the arrangement places them (the toolkit's own parts excluded).
QList<QWidget *> arrangedControls(QWidget *window)
{
    // The order is the order of `findChildren`, and the tests rely on it being the same on every
    // call for the same window.
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Separate windows and widgets hidden within the window are left out.
        bool inner = w->isWindow() || !w->isVisibleTo(window);
        // Walks from the widget up to the window. It is left out if it or any ancestor is named
        // with the toolkit's `qt_` prefix, or if an ancestor other than itself is a scroll area.
        // The scroll area itself is kept, but its contents are not.
        for (QWidget *p = w; p && p != window && !inner; p = p->parentWidget())
            inner = p->objectName().startsWith(QLatin1String("qt_"))
                    || (p != w && qobject_cast<QAbstractScrollArea *>(p) != nullptr);
        if (!inner)
            controls.append(w);
    }
    return controls;
}

// A control's object name, its rectangle mapped into window coordinates, and whether its text
// fitted when it was measured.
struct Placed {
    QString name;
    QRect place; // in the window
    bool textFits = true;
};

// A label, button or line of text whose text is wider or taller than the room it has is cut off.
bool textFits(QWidget *w)
{
    // Covers only labels that do not wrap and show no pixmap. The width gets one pixel of slack,
    // and one line of text must fit the height.
    if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap() && label->pixmap().isNull())
        return label->sizeHint().width() <= label->width() + 1 && label->fontMetrics().height() <= label->height();
    // Check boxes are not measured. For other buttons, every `&` mnemonic marker is removed before
    // the text is measured against the width.
    if (auto *button = qobject_cast<QAbstractButton *>(w); button && !qobject_cast<QCheckBox *>(w))
        return button->fontMetrics().horizontalAdvance(button->text().remove(u'&')) <= button->width();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->fontMetrics().height() <= line->height();
    // Any other widget counts as fitting.
    return true;
}

QList<Placed> placesOf(QWidget *window)
{
    QList<Placed> places;
    for (QWidget *w : arrangedControls(window))
        places.append({w->objectName(), QRect(w->mapTo(window, QPoint(0, 0)), w->size()), textFits(w)});
    return places;
}

} // namespace

class ZoomTest final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. Both settings files live in the one temporary directory, so they are
    // removed to keep an earlier test's zoom from carrying over.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_shipped = m_dir.filePath(QStringLiteral("quorvane.ini"));
        m_remembered = m_dir.filePath(QStringLiteral("remembered/look.ini"));
        QFile::remove(m_shipped);
        QFile::remove(m_remembered);
    }

    // Keys move in steps within 100 % to 200 %, and the choice outlives the run.
    void keysStepAndAreRemembered()
    {
        ShellFixture fixture;
        Zoom zoom(fixture.screens(), m_shipped, m_remembered);
        fixture.shell().start();
        QWidget *main = fixture.window(ScreenNames::MainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        const auto press = [main](Qt::Key key) { QTest::keyClick(main, key, Qt::ControlModifier); };
        // Minus at 100 stays at 100, Plus and Equal each zoom in one step of 25, and five more
        // Plus from 150 stop at 200 rather than 275.
        QCOMPARE(zoom.percent(), 100);
        press(Qt::Key_Minus);
        QCOMPARE(zoom.percent(), 100);
        press(Qt::Key_Plus);
        QCOMPARE(zoom.percent(), 125);
        press(Qt::Key_Equal);
        QCOMPARE(zoom.percent(), 150);
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Plus);
        QCOMPARE(zoom.percent(), 200);
        press(Qt::Key_Minus);
        QCOMPARE(zoom.percent(), 175);
        QCOMPARE(ArrangementScale::factorOf(main), 1.75);
        QCOMPARE(QSettings(m_remembered, QSettings::IniFormat).value(QStringLiteral("look/zoom")).toInt(), 175);

        // A fresh `Zoom` reads the 175 back from the remembered file, and Ctrl+0 returns the first
        // one to 100.
        Zoom nextRun(fixture.screens(), m_shipped, m_remembered);
        QCOMPARE(nextRun.percent(), 175);
        press(Qt::Key_0);
        QCOMPARE(zoom.percent(), 100);
        QCOMPARE(ArrangementScale::factorOf(main), 1.0);
    }

    void settingsFile_data()
    {
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("percent");
        // The remembered value beats the shipped one. A trailing percent sign is accepted, 400 is
        // clamped to 200, and 50 or text that is not a number gives 100.
        QTest::newRow("nothing set") << QString() << QString() << 100;
        QTest::newRow("publisher's size") << "150" << QString() << 150;
        QTest::newRow("with a percent sign") << "125 %" << QString() << 125;
        QTest::newRow("the candidate's own wins") << "150" << "175" << 175;
        QTest::newRow("too large") << "400" << QString() << 200;
        QTest::newRow("too small") << "50" << QString() << 100;
        QTest::newRow("not a number") << "large" << QString() << 100;
    }

    void settingsFile()
    {
        QFETCH(QString, shipped);
        QFETCH(QString, remembered);
        QFETCH(int, percent);
        // An empty column means the file is not written at all, so the key is absent.
        if (!shipped.isEmpty())
            QSettings(m_shipped, QSettings::IniFormat).setValue(QStringLiteral("look/zoom"), shipped);
        if (!remembered.isEmpty())
            QSettings(m_remembered, QSettings::IniFormat).setValue(QStringLiteral("look/zoom"), remembered);
        ShellFixture fixture;
        Zoom zoom(fixture.screens(), m_shipped, m_remembered);
        QCOMPARE(zoom.percent(), percent);
    }

    // Every screen at every step: each control grows with the zoom from where it was at 100 %, no
    // two controls that stood apart come to overlap, text that fitted still fits, and going back
    // to 100 % puts everything exactly where it was.
    void everyScreenGrowsWithoutClipping()
    {
        ShellFixture fixture(58, {3, 7});
        Zoom zoom(fixture.screens(), m_shipped, QString());
        tourEveryScreen(fixture, [&](ScreenName screen, QWidget *window) {
            const QList<Placed> designed = placesOf(window);
            const QSize designedSize = window->size();
            const bool fixedSize = window->minimumSize() == window->maximumSize();
            // Resets to 100 % even when a failed check returns early from the lambda, so the next
            // screen of the tour starts unzoomed.
            const auto backToDesigned = qScopeGuard([&zoom] { zoom.setPercent(Zoom::Smallest); });
            // For example, steps of 25 between 100 and 200 visit 125, 150, 175 and 200.
            for (int percent = Zoom::Smallest + Zoom::Step; percent <= Zoom::Largest; percent += Zoom::Step) {
                zoom.setPercent(percent);
                const double f = percent / 100.0;
                const QList<Placed> zoomed = placesOf(window);
                // Pairs are matched by index, so both captures must hold the same controls in the
                // same order.
                QCOMPARE(zoomed.size(), designed.size());
                for (qsizetype i = 0; i < designed.size(); ++i) {
                    const QRect &a = designed[i].place;
                    const QRect &b = zoomed[i].place;
                    QString where;
                    // For example, a control at x 40 and width 100 must, at 150 %, lie at x 58 to
                    // 62 and be at least 148 wide, while its y and height must each be within 2 of
                    // 1.5 times their design values.
                    QDebug(&where) << screen.text() << designed[i].name << "at" << percent << "%:" << a << "became" << b;
                    // A label may grow wider than the zoom for its text; the overlap check keeps it honest.
                    QVERIFY2(qAbs(b.x() - a.x() * f) <= 2 && b.width() >= a.width() * f - 2
                                 && qAbs(b.y() - a.y() * f) <= 2 && qAbs(b.height() - a.height() * f) <= 2,
                             qPrintable(where));
                    // Only text that fitted at 100 % must still fit; text already cut off is not
                    // checked.
                    if (designed[i].textFits)
                        QVERIFY2(zoomed[i].textFits, qPrintable(where + QStringLiteral(": its text is cut off")));
                    for (qsizetype j = i + 1; j < designed.size(); ++j) {
                        // Only pairs that stood apart at 100 % must stay apart; controls designed
                        // to overlap may go on overlapping.
                        if (!a.intersects(designed[j].place))
                            QVERIFY2(!b.intersects(zoomed[j].place),
                                     qPrintable(where + QStringLiteral(" overlaps ") + designed[j].name));
                    }
                }
                // A window whose minimum and maximum sizes are equal must scale with rounding,
                // e.g. 500 × 464 at 150 % becomes 750 × 696.
                if (fixedSize)
                    QCOMPARE(window->size(), QSize(qRound(designedSize.width() * f), qRound(designedSize.height() * f)));
            }
            // The explicit reset comes before the check that every control returns to its exact
            // design place; the guard then sets the same value again.
            zoom.setPercent(Zoom::Smallest);
            const QList<Placed> back = placesOf(window);
            for (qsizetype i = 0; i < designed.size(); ++i)
                QCOMPARE(back[i].place, designed[i].place);
            if (fixedSize)
                QCOMPARE(window->size(), designedSize);
        });
    }

    // The splash closes on any typed character; the zoom keys are not typing.
    void zoomKeysLeaveTheSplashOpen()
    {
        ShellFixture fixture;
        Zoom zoom(fixture.screens(), m_shipped, QString());
        fixture.values().ExamSelector = 1;
        fixture.screens().show(ScreenNames::Splash);
        QWidget *splash = fixture.window(ScreenNames::Splash);
        QVERIFY(QTest::qWaitForWindowActive(splash));
        // Each key is one step, 100 to 125 to 150, and neither counts as a typed character that
        // would close the splash.
        QTest::keyClick(splash, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(splash, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(zoom.percent(), 150);
        QVERIFY(fixture.isVisible(ScreenNames::Splash));
    }

    // A screen opened while zoomed is drawn zoomed from its first paint.
    void screensOpenAtTheChosenSize()
    {
        // The shipped file is written before the `Zoom` is made, so 150 % is in force before the
        // splash is first shown.
        QSettings(m_shipped, QSettings::IniFormat).setValue(QStringLiteral("look/zoom"), 150);
        ShellFixture fixture;
        Zoom zoom(fixture.screens(), m_shipped, QString());
        fixture.values().ExamSelector = 1;
        fixture.screens().show(ScreenNames::Splash);
        QWidget *splash = fixture.window(ScreenNames::Splash);
        QCOMPARE(ArrangementScale::factorOf(splash), 1.5);
        QCOMPARE(splash->size(), QSize(750, 696));
    }

private:
    // Lives as long as the test object, so every test shares it, and `init` clears the files
    // inside it.
    QTemporaryDir m_dir;
    QString m_shipped;
    QString m_remembered;
};

QTEST_MAIN(ZoomTest)
#include "tst_zoom.moc"
