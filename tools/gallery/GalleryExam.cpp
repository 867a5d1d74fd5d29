/*
 * Draws exams 1 to 3, a ticked and paused state of exam 1, the first answer view with and without
 * an exhibit, and then both exhibit viewers over three pictures. Each step sets a program value
 * such as ExamSelector or ExhibitPath before showing a screen, then saves it through the Gallery.
 * The answer view steps depend on exam 1's screen keeping the question it reached in the loop, so
 * the calls must stay in this order.
 */
#include "Gallery.h"

#include "exam/AnswerView.h"
#include "exam/ExamScreen.h"
#include "app/screenkit/ScreenClock.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// A picture with a grid every 50 pixels, so the viewer's clipping can be seen.
QImage gridPicture(const QSize &size, const QString &title)
{
    // RGB32 has no alpha channel, so the fill covers every pixel before the grid goes on.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(250, 246, 230));
    QPainter painter(&image);
    painter.setPen(QColor(180, 190, 210));
    // Lines fall at 0, 50, 100 and so on: a 320-wide picture gets seven vertical lines, from 0 to
    // 300.
    for (int x = 0; x < size.width(); x += 50)
        painter.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 50)
        painter.drawLine(0, y, size.width(), y);
    painter.setPen(QPen(QColor(30, 60, 140), 3));
    // The frame is moved in by one pixel and made three pixels smaller, so the 3-pixel pen stays
    // inside the image: for 320 x 200 the frame is 317 x 197, starting at (1, 1).
    painter.drawRect(QRect(QPoint(1, 1), size - QSize(3, 3)));
    // The radii are a quarter of each side, so the ellipse is half the picture across: 160 x 100,
    // centred at (160, 100), on the small picture.
    painter.drawEllipse(QPoint(size.width() / 2, size.height() / 2), size.width() / 4, size.height() / 4);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 18));
    painter.drawText(QPoint(20, 40), title);
    return image;
}

void drawViewers(Gallery &gallery)
{
    // Inside the bank's folder and named relative to it, as a bank names its pictures: the viewers
    // refuse any other place. Removed again once drawn.
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("gallery-XXXXXX")));
    const QString folder = QDir::current().relativeFilePath(dir.path());
    const QString small = folder + QStringLiteral("/small.png");
    const QString large = folder + QStringLiteral("/large.png");
    gridPicture({320, 200}, QStringLiteral("320 x 200")).save(small);
    gridPicture({1400, 1000}, QStringLiteral("1400 x 1000, cut off at the area's edges")).save(large);
    const QList<QPair<QString, QString>> pictures = {
        {QStringLiteral("small"), small}, {QStringLiteral("oversized"), large}, {QStringLiteral("unreadable"), QStringLiteral("exhibits/missing.png")}};
    // Three pictures for each of two viewers make six saves.
    for (const ScreenName viewer : {ScreenNames::AnswerViewExhibit, ScreenNames::QuestionExhibit}) {
        for (const auto &[state, path] : pictures) {
            gallery.values().ExhibitPath = path;
            gallery.screens().show(viewer);
            gallery.save(viewer, state);
            gallery.screens().hide(viewer);
            // The viewer is hidden and unloaded before the next path is set, so each picture gets
            // a fresh show.
            gallery.screens().unload(viewer);
        }
    }
}

} // namespace

void drawExamScreens(Gallery &gallery)
{
    ScreenRegistry &screens = gallery.screens();
    for (int exam = 1; exam <= 3; ++exam) {
        const ScreenName name = ExamScreenNames::of(exam).examScreen;
        // This is set before show, so the screen that is shown belongs to this exam.
        gallery.values().ExamSelector = exam;
        screens.show(name);
        auto *screen = screens.find<ExamScreen>(name);
        screen->clock()->tick();
        gallery.save(name);
        if (exam == 1) {
            // Ticks on a question without an exhibit, with the countdown paused later on.
            screen->nextQuestion();
            gallery.control<QCheckBox>(name, QStringLiteral("Check2"))->setChecked(true);
            gallery.control<QCheckBox>(name, QStringLiteral("Check4"))->setChecked(true);
            // Together with the tick before the first save, this makes 1800 ticks.
            for (int i = 0; i < 1799; ++i)
                screen->clock()->tick();
            screen->togglePause();
            gallery.save(name, QStringLiteral("ticked-paused"));
            gallery.control<QCheckBox>(name, QStringLiteral("Check2"))->setChecked(false);
            gallery.control<QCheckBox>(name, QStringLiteral("Check4"))->setChecked(false);
        }
    }
    // The loop left the selector at 3.
    gallery.values().ExamSelector = 1;
    // Exam 1's screen is still on the question it moved to in the loop, so the next step up lands
    // on question 3.
    auto *exam = screens.find<ExamScreen>(ScreenNames::ExamScreen1);
    exam->showAnswer();
    auto *answer = screens.find<AnswerView>(ScreenNames::AnswerView1);
    for (int i = 0; i < 42; ++i)
        answer->clock()->tick();
    gallery.save(ScreenNames::AnswerView1);
    // Question 3 has an exhibit.
    gallery.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();
    exam->nextQuestion();
    exam->showAnswer();
    gallery.save(ScreenNames::AnswerView1, QStringLiteral("exhibit"));
    gallery.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();

    // The viewers are drawn last, and each one is unloaded after its save.
    drawViewers(gallery);
}
