/*
 * Tests the two exhibit viewer screens: where Return and the close box send the candidate, how
 * each viewer's window is laid out, how a picture is drawn unscaled from its top-left corner and
 * cut to the area, which files are refused and with what note, which image formats load, and that
 * a viewer keeps the picture its own opener asked for. Most tests build the screens through
 * ShellFixture. returnRouting wires its own ScreenRegistry with RecordingScreen instances, so a
 * log shows exactly which screen was activated. Pictures are written on the fly by PictureFiles,
 * into the bank's folder or, for the format test, into a temporary folder.
 */
#include "app/screenkit/ScreenNames.h"
#include "PictureFiles.h"
#include "ShellFixture.h"

#include "app/screenkit/ExamAttempts.h"
#include "app/screenkit/ExhibitLinks.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/Screen.h"
#include "app/screenkit/ScreenRegistry.h"
#include "exam/ExamScreen.h"
#include "exam/ExhibitPicture.h"
#include "exam/ExhibitViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>

namespace {

// Stands in for the screens a viewer returns to, and notes each time one comes to the front.
class RecordingScreen final : public Screen
{
public:
    // The log is held by reference, so the list must outlive every screen that writes to it.
    RecordingScreen(ScreenName name, ScreenContext &context, QList<ScreenName> &log)
        : Screen(name, context), m_log(log)
    {
    }

protected:
    // A bare widget is enough, because the routing test only needs a window to exist and never
    // looks inside it.
    QWidget *buildWindow() override { return new QWidget; }
    // Each activation appends one name, so a return that activates two screens, or none, gives a
    // log other than the single expected entry.
    void activate() override { m_log << name(); }

private:
    QList<ScreenName> &m_log;
};

// Framed pictures are a Frame border around a Fill inside. The checks at (0,0) and (1,1) expect a
// one-pixel border, and the two colours differ so an edge can be told from an inside.
const QColor Fill(200, 30, 30);
const QColor Frame(20, 20, 220);

} // namespace

// m_dir is the folder the formats test writes into and temporarily makes the working folder.
class TestExhibitViewer final : public QObject
{
    Q_OBJECT

private slots:
    void returnRouting_data();
    void returnRouting();
    void looks_data();
    void looks();
    void pictureAtNaturalSize_data();
    void pictureAtNaturalSize();
    void picturesThatCannotBeShown_data();
    void picturesThatCannotBeShown();
    void formats_data();
    void formats();
    void eachOpeningLoadsItsOwnPicture();

private:
    QTemporaryDir m_dir;
};

void TestExhibitViewer::returnRouting_data()
{
    // Return goes back to the screen that opened the viewer, whatever the menus and the reviews
    // have left in the program-wide selectors.
    using N = ScreenNames;
    QTest::addColumn<ScreenName>("viewer");
    // An empty optional means nothing is registered as the viewer's opener.
    QTest::addColumn<std::optional<ScreenName>>("opener");
    // Both selectors are written into ProgramValues before the viewer is shown, so each row checks
    // that they do not decide where Return goes.
    QTest::addColumn<int>("examSelector");
    QTest::addColumn<int>("reviewSelector");
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<ScreenName>("shown");

    QTest::newRow("exam screen 1") << N::QuestionExhibit << std::optional(N::ExamScreen1) << 1 << 0 << false << N::ExamScreen1;
    QTest::newRow("exam screen 3") << N::QuestionExhibit << std::optional(N::ExamScreen3) << 3 << 0 << false << N::ExamScreen3;
    QTest::newRow("answer view 2") << N::AnswerViewExhibit << std::optional(N::AnswerView2) << 2 << 0 << false << N::AnswerView2;
    QTest::newRow("study review 2") << N::QuestionExhibit << std::optional(N::StudyReview2) << 22 << 0 << false << N::StudyReview2;
    QTest::newRow("exam screen 1 after the study review of exam 1 was chosen")
        << N::QuestionExhibit << std::optional(N::ExamScreen1) << 11 << 0 << false << N::ExamScreen1;
    QTest::newRow("missed review 2: the review alone, no exam screen behind it")
        << N::QuestionExhibit << std::optional(N::MissedReview2) << 2 << 2 << false << N::MissedReview2;
    QTest::newRow("answer view 3 after missed review 1 was loaded")
        << N::AnswerViewExhibit << std::optional(N::AnswerView3) << 3 << 1 << false << N::AnswerView3;
    QTest::newRow("study review 2 after missed review 1 was loaded")
        << N::QuestionExhibit << std::optional(N::StudyReview2) << 22 << 1 << false << N::StudyReview2;
    QTest::newRow("close box returns as Return")
        << N::QuestionExhibit << std::optional(N::MissedReview2) << 2 << 2 << true << N::MissedReview2;
    QTest::newRow("close box of the answer views' viewer")
        << N::AnswerViewExhibit << std::optional(N::AnswerView1) << 1 << 0 << true << N::AnswerView1;
    // With no opener recorded, the viewer falls back to the main window.
    QTest::newRow("no opener: the main window") << N::QuestionExhibit << std::optional<ScreenName>() << 1 << 1 << false << N::MainWindow;
}

void TestExhibitViewer::returnRouting()
{
    QFETCH(ScreenName, viewer);
    QFETCH(std::optional<ScreenName>, opener);
    QFETCH(int, examSelector);
    QFETCH(int, reviewSelector);
    QFETCH(bool, byCloseBox);
    QFETCH(ScreenName, shown);

    ProgramValues values;
    ScreenRegistry screens;
    ScriptedPrompts prompts;
    ExamAttempts attempts;
    ExhibitLinks exhibits;
    ScreenContext context{values, screens, prompts, attempts, exhibits, nullptr};
    // Set before any screen is shown, since each factory below is handed a ScreenContext to build
    // with.
    screens.setContext(&context);
    QList<ScreenName> log;
    // Every screen except the two viewers is a RecordingScreen, so any screen the viewer brings
    // forward lands in the log.
    for (const ScreenName screen : ScreenNames::All) {
        if (screen == ScreenNames::AnswerViewExhibit || screen == ScreenNames::QuestionExhibit)
            continue;
        screens.add(screen, [screen, &log](ScreenContext &c) { return std::make_unique<RecordingScreen>(screen, c, log); });
    }
    // The two viewers are real ExhibitViewers, registered under the name nameOf gives each kind.
    for (const auto kind : {ExhibitViewer::Kind::FromAnswerView, ExhibitViewer::Kind::FromOthers})
        screens.add(ExhibitViewer::nameOf(kind), [kind](ScreenContext &c) { return std::make_unique<ExhibitViewer>(kind, c); });

    values.ExamSelector = examSelector;
    values.AnswersReviewSelector = reviewSelector;
    // The picture path names no file that is written, because only the routing matters here and
    // the viewer still opens with a note.
    if (opener)
        exhibits.open(viewer, *opener, QStringLiteral("exhibits/none.png"));
    screens.show(viewer);
    Screen *self = screens.find(viewer);
    // Both ways out must behave the same, which is why the close-box rows repeat the Return rows.
    if (byCloseBox)
        self->window()->close();
    else
        self->window()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();

    // Exactly one activation, and of the expected screen.
    QCOMPARE(log, QList<ScreenName>{shown});
    QCOMPARE(screens.activeScreen()->name(), shown);
    // After returning, the viewer is unloaded and its link to the opener is cleared, but the
    // program keeps running.
    QVERIFY(!self->isLoaded());
    QVERIFY(!exhibits.of(viewer));
    QVERIFY(!screens.hasEnded());
}

void TestExhibitViewer::looks_data()
{
    QTest::addColumn<ScreenName>("viewer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("area");
    // The area is the picture control's geometry inside the viewer window, and it differs between
    // the two viewers.
    QTest::newRow("of the answer views") << ScreenNames::AnswerViewExhibit << "Form2" << QRect(56, 0, 729, 489);
    QTest::newRow("of the other question screens") << ScreenNames::QuestionExhibit << "Image" << QRect(32, 8, 729, 505);
}

void TestExhibitViewer::looks()
{
    QFETCH(ScreenName, viewer);
    QFETCH(QString, caption);
    QFETCH(QRect, area);
    ShellFixture f(2);
    f.screens().show(viewer);
    QCOMPARE(f.window(viewer)->windowTitle(), caption);
    auto *picture = f.control<ExhibitPicture>(viewer, QStringLiteral("Picture1"));
    QCOMPARE(picture->geometry(), area);
    // The picture control is disabled, so it does not take clicks.
    QVERIFY(!picture->isEnabled());
    auto *back = f.control<QPushButton>(viewer, QStringLiteral("Command1"));
    QCOMPARE(back->text(), QStringLiteral("&Return"));
    // Return is right-aligned with the picture area and sits below it.
    QCOMPARE(back->geometry().right(), area.right());
    QVERIFY(back->geometry().top() > area.bottom());
}

void TestExhibitViewer::pictureAtNaturalSize_data()
{
    QTest::addColumn<ScreenName>("viewer");
    QTest::addColumn<QSize>("size");
    QTest::newRow("small, answer views' viewer") << ScreenNames::AnswerViewExhibit << QSize(200, 100);
    QTest::newRow("small, other viewer") << ScreenNames::QuestionExhibit << QSize(200, 100);
    QTest::newRow("larger than the answer views' viewer") << ScreenNames::AnswerViewExhibit << QSize(1000, 700);
    QTest::newRow("larger than the other viewer") << ScreenNames::QuestionExhibit << QSize(1000, 700);
    QTest::newRow("wider only") << ScreenNames::QuestionExhibit << QSize(900, 50);
}

// No opener is registered here, so the viewer reads the program-wide ExhibitPath.
void TestExhibitViewer::pictureAtNaturalSize()
{
    QFETCH(ScreenName, viewer);
    QFETCH(QSize, size);
    ShellFixture f(2);
    const QString path = QDir(f.bank().folder()).filePath(QStringLiteral("picture.png"));
    QVERIFY(PictureFiles::write(path, PictureFiles::framed(size, Fill, Frame)));
    f.values().ExhibitPath = QStringLiteral("picture.png"); // as the bank names it, in its folder
    f.screens().show(viewer);
    auto *picture = f.control<ExhibitPicture>(viewer, QStringLiteral("Picture1"));
    // An empty note means the picture loaded.
    QCOMPARE(picture->note(), QString());
    const QImage shot = picture->grab().toImage();
    const QRect area = picture->rect();
    // This is the part of the picture that fits. For example, 200x100 keeps 200x100, and 1000x700
    // in the 729x505 area keeps 729x505.
    const QRect drawn = area & QRect(QPoint(0, 0), size);
    // The area's bottom-right pixel is background only when the picture ends inside the area. For
    // 1000x700 it is Fill, but then the checks that use the background are skipped.
    const QColor background = shot.pixelColor(area.bottomRight());

    // Only the visible corner is kept.
    QCOMPARE(picture->image().size(), drawn.size());
    // The picture's own top-left corner sits at the area's corner.
    QCOMPARE(shot.pixelColor(0, 0), Frame);
    QCOMPARE(shot.pixelColor(1, 1), Fill);
    // At its right and bottom: the picture's frame where it ends inside the area, otherwise
    // the fill cut off at the area's edge (a scaled picture would show its frame there).
    const bool endsInside = size.width() <= area.width();
    // For example, 200 wide gives Frame at column 199, while 900 wide in a 729-wide area gives
    // Fill at column 728.
    QCOMPARE(shot.pixelColor(drawn.right(), drawn.height() / 2), endsInside ? Frame : Fill);
    // When the picture's height fits, its bottom row is frame, and the row below it is neither
    // frame nor picture at the left edge.
    if (size.height() <= area.height()) {
        QCOMPARE(shot.pixelColor(drawn.width() / 2, drawn.bottom()), Frame);
        QVERIFY(shot.pixelColor(drawn.width() / 2, drawn.bottom() + 1) != Frame);
        QCOMPARE(shot.pixelColor(0, drawn.bottom() + 1), background);
    } else {
        QCOMPARE(shot.pixelColor(drawn.width() / 2, drawn.bottom()), Fill);
    }
    // The background must differ from both picture colours, or the checks beside the picture's
    // edge would prove nothing.
    if (endsInside) {
        QCOMPARE(shot.pixelColor(drawn.right() + 1, 0), background);
        QVERIFY(background != Fill && background != Frame);
    }
}

void TestExhibitViewer::picturesThatCannotBeShown_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // "dir" makes a folder, "none" nothing, "huge" a 20000 x 20000 PNG
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.png" << QByteArray("none") << "File not found.";
    QTest::newRow("not an image") << "notes.png" << QByteArray("just some text\n") << "Not an image the program can read.";
    QTest::newRow("empty file") << "empty.png" << QByteArray() << "Not an image the program can read.";
    QTest::newRow("unknown format") << "picture.xyz" << QByteArray("\x01\x02\x03\x04garbage", 11)
                                    << "Not an image the program can read.";
    QTest::newRow("cut-off PNG header") << "cut.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
                                        << "Not an image the program can read.";
    QTest::newRow("a folder") << "folder.png" << QByteArray("dir") << "The file cannot be opened.";
    // The reason quotes the file's pixel size.
    QTest::newRow("20000 x 20000 PNG") << "huge.png" << QByteArray("huge") << "Too large to show: 20000 × 20000 pixels.";
    // A bank names pictures in its own folder; nothing it names elsewhere is opened.
    QTest::newRow("absolute path") << "/etc/passwd" << QByteArray("none")
                                   << "The picture must be named relative to the question bank's folder.";
    // ELSEWHERE is replaced in the test by the name of a second temporary folder, so the path
    // climbs out of the bank's folder into a real file.
    QTest::newRow("up and out") << "../ELSEWHERE/p.png" << QByteArray("outside")
                                << "The picture lies outside the question bank's folder.";
    // A symbolic link inside the bank's folder that points at the picture in the other folder.
    QTest::newRow("a link leading out") << "link.png" << QByteArray("link")
                                        << "The picture lies outside the question bank's folder.";
}

void TestExhibitViewer::picturesThatCannotBeShown()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // Picture files are written straight into the fixture bank's folder.
    ShellFixture f(2, {1});
    QDir folder(f.bank().folder());
    QTemporaryDir elsewhere;
    const QString outsidePicture = elsewhere.filePath(QStringLiteral("p.png"));
    // Both rows need a real picture outside, so the refusal can only come from where it lies, not
    // from a missing file.
    if (content == "outside" || content == "link")
        QVERIFY(PictureFiles::write(outsidePicture, PictureFiles::framed(QSize(30, 20), Qt::red, Qt::blue)));
    file.replace(QStringLiteral("ELSEWHERE"), QFileInfo(elsewhere.path()).fileName());
    // Two content values are tokens beyond the column's comment. "outside" only checks that the
    // climbing path really reaches the file, and "link" makes the link. Any other content is
    // written as the file's bytes, so an empty array gives an empty file.
    if (content == "dir")
        QVERIFY(folder.mkdir(file));
    else if (content == "link")
        QVERIFY(QFile::link(outsidePicture, folder.filePath(file)));
    else if (content == "outside")
        QVERIFY(QFileInfo(folder.filePath(file)).isFile());
    else if (content == "huge")
        QVERIFY(PictureFiles::writeHugePng(folder.filePath(file), 20000, 20000));
    else if (content != "none" && content != "outside")
        QVERIFY(PictureFiles::writeBytes(folder.filePath(file), content));

    // Exam screen 1 is shown first so that it is the opener Return must go back to.
    f.values().ExamSelector = 1;
    f.screens().show(ScreenNames::ExamScreen1);
    // Asked for by the exam screen, relative to the working folder, as stored in the bank.
    f.shell().exhibits().open(ScreenNames::QuestionExhibit, ScreenNames::ExamScreen1, file);
    f.screens().show(ScreenNames::QuestionExhibit);
    auto *picture = f.control<ExhibitPicture>(ScreenNames::QuestionExhibit, QStringLiteral("Picture1"));
    // A refused file keeps no image.
    QVERIFY(picture->image().isNull());
    // The note's first line is fixed, the second is the name exactly as the bank gave it, and the
    // third is the reason.
    QCOMPARE(picture->note(), QStringLiteral("The exhibit picture could not be shown.\n%1\n%2").arg(file, reason));
    // The note is drawn in the area's top-left corner.
    const QImage shot = picture->grab().toImage();
    // The bottom-right corner is far from the note, so it reads as background.
    const QColor background = shot.pixelColor(shot.rect().bottomRight());
    bool inked = false;
    // Looks for any inked pixel in the top-left 200x40.
    for (int y = 0; y < 40 && !inked; ++y)
        for (int x = 0; x < 200 && !inked; ++x)
            inked = shot.pixelColor(x, y) != background;
    QVERIFY(inked);
    // The failure shows only in the viewer, with no prompt asked.
    QVERIFY(f.prompts().asked.isEmpty());

    // A viewer showing a note still returns to its opener and unloads.
    f.control<QPushButton>(ScreenNames::QuestionExhibit, QStringLiteral("Command1"))->click();
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::ExamScreen1);
    QVERIFY(!f.screens().find(ScreenNames::QuestionExhibit)->isLoaded());
}

void TestExhibitViewer::formats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG") << "p.png" << QSize(30, 20);
    QTest::newRow("JPEG") << "p.jpg" << QSize(30, 20);
    QTest::newRow("BMP") << "p.bmp" << QSize(30, 20);
    // writeGif takes no size, so the 1x1 is what that helper writes.
    QTest::newRow("GIF") << "p.gif" << QSize(1, 1);
    QTest::newRow("JPEG larger than the area") << "big.jpg" << QSize(1600, 1200);
    // PNG content under a .jpg name, so loading must go by the bytes rather than the suffix.
    QTest::newRow("PNG under a misleading name") << "png.jpg" << QSize(30, 20);
    QTest::newRow("the fixture's own streamed PNG") << "streamed.png" << QSize(300, 200);
}

// An ExhibitPicture is built directly under a bare parent with the larger viewer's area, with no
// screens involved.
void TestExhibitViewer::formats()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QString path = m_dir.filePath(file);
    if (file.endsWith(u".gif")) {
        QVERIFY(PictureFiles::writeGif(path));
    } else if (file == u"streamed.png") {
        QVERIFY(PictureFiles::writeHugePng(path, size.width(), size.height(), true));
    } else if (file == u"png.jpg") {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Fill);
        QVERIFY(image.save(path, "PNG"));
    } else {
        QVERIFY(PictureFiles::write(path, PictureFiles::framed(size, Fill, Frame)));
    }
    QWidget parent;
    ExhibitPicture picture(&parent, QRect(0, 0, 729, 505));
    // Pictures are named relative to the bank's folder, the one the program runs in.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const bool loaded = picture.load(file);
    QDir::setCurrent(previous);
    QVERIFY2(loaded, qPrintable(picture.note()));
    // For example, 1600x1200 is kept as 729x505, while 30x20 is kept whole.
    QCOMPARE(picture.image().size(), size.boundedTo(picture.size()));
}

void TestExhibitViewer::eachOpeningLoadsItsOwnPicture()
{
    ShellFixture f(4, {2, 3});
    QDir folder(f.bank().folder());
    QVERIFY(folder.mkdir(QStringLiteral("exhibits")));
    // The two pictures differ in size, so the kept image's size tells which file the viewer shows.
    QVERIFY(PictureFiles::write(folder.filePath(QStringLiteral("exhibits/e1q2.png")), PictureFiles::framed({50, 50}, Fill, Frame)));
    QVERIFY(PictureFiles::write(folder.filePath(QStringLiteral("exhibits/e1q3.png")), PictureFiles::framed({60, 40}, Fill, Frame)));
    f.values().ExamSelector = 1;
    f.screens().show(ScreenNames::ExamScreen1);
    auto *exam = f.screens().find<ExamScreen>(ScreenNames::ExamScreen1);
    const auto pictureSize = [&] {
        return f.control<ExhibitPicture>(ScreenNames::QuestionExhibit, QStringLiteral("Picture1"))->image().size();
    };

    // Moving to question 2 and asking for its exhibit opens the viewer on exhibits/e1q2.png.
    exam->nextQuestion();
    exam->showExhibit();
    QCOMPARE(pictureSize(), QSize(50, 50));
    // Brought forward again while open, it keeps its picture whatever another screen read since;
    // only its own opener asking for another picture changes it.
    f.screens().show(ScreenNames::MainWindow);
    f.values().ExhibitPath = QStringLiteral("exhibits/e1q3.png");
    f.screens().show(ScreenNames::QuestionExhibit);
    QCOMPARE(pictureSize(), QSize(50, 50));
    f.screens().show(ScreenNames::MainWindow);
    // Only a new request from the same opener replaces the picture.
    f.shell().exhibits().open(ScreenNames::QuestionExhibit, ScreenNames::ExamScreen1, QStringLiteral("exhibits/e1q3.png"));
    f.screens().show(ScreenNames::QuestionExhibit);
    QCOMPARE(pictureSize(), QSize(60, 40));
    f.control<QPushButton>(ScreenNames::QuestionExhibit, QStringLiteral("Command1"))->click();
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::ExamScreen1);

    // Opening again from question 2 reads that question's picture afresh, not the last one shown.
    exam->showExhibit();
    QCOMPARE(pictureSize(), QSize(50, 50));
    f.control<QPushButton>(ScreenNames::QuestionExhibit, QStringLiteral("Command1"))->click();
    // Question 3 opens its own picture, the 60x40 one.
    exam->nextQuestion();
    exam->showExhibit();
    QCOMPARE(pictureSize(), QSize(60, 40));
}

QTEST_MAIN(TestExhibitViewer)
#include "tst_exhibitviewer.moc"
