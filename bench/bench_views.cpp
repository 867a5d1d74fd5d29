// How long the answer view and the exhibit viewer take to come up, and how much memory a picture
// costs while it opens: Show Answer Now! on the first and the last question, and an exhibit
// click for a 900 x 650 PNG, a 4000 x 3000 PNG, a 20000 x 20000 PNG and an 8000 x 6000 JPEG
// (a format whose reader decodes only the visible corner).
//   bench_views [rounds]     (default: 5)
#include "BenchSupport.h"
#include "PictureFiles.h"
#include "ShellFixture.h"

#include "exam/ExamScreen.h"
#include "exam/ExhibitPicture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// One case's result: how long the first round took, the median time of the later rounds, and the
// largest growth of peak resident memory seen in any round.
struct Figure
{
    double firstMs = 0;
    double medianMs = 0;
    qint64 peakKiB = 0;
};

// Each round flushes pending events, resets the peak-memory counter and takes the resident size.
// It then times the action plus one more event pass, so that showing and painting count, and runs
// `between` to put the screens back. The first round is kept apart because it includes building
// the window for the first time. With rounds = 5 the median is taken over rounds 2 to 5.
template<typename Action>
Figure measure(int rounds, Action &&action, const std::function<void()> &between)
{
    QVector<double> times;
    qint64 peak = 0;
    for (int r = 0; r < rounds; ++r) {
        QCoreApplication::processEvents();
        BenchSupport::resetPeakMemory();
        const qint64 before = BenchSupport::residentKiB();
        QElapsedTimer timer;
        timer.start();
        action();
        QCoreApplication::processEvents(); // shown and painted
        times << timer.nsecsElapsed() / 1e6;
        // The growth is measured against this round's own starting size, and the largest growth
        // across rounds is kept.
        peak = std::max(peak, BenchSupport::peakResidentKiB() - before);
        between();
    }
    Figure f;
    f.firstMs = times.first();
    f.medianMs = times.size() > 1 ? BenchSupport::median(times.mid(1)) : times.first();
    f.peakKiB = peak;
    return f;
}

// A white picture with a line drawn every 25 px from the top edge to the mirrored point on the
// bottom edge. A width of 900 gives 36 lines, at x = 0, 25, ..., 875.
QImage examplePicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < size.width(); x += 25)
        painter.drawLine(x, 0, size.width() - x, size.height());
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    // No argument gives 5 rounds. A value below 2, or text that does not parse (it reads as 0),
    // becomes 2, so there is always at least one later round for the median.
    const int rounds = std::max(2, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5);

    ShellFixture f(58, {1, 2, 3, 4});
    QDir folder(f.bank().folder());
    folder.mkdir(QStringLiteral("exhibits"));
    // The files e1q1 to e1q4 match questions 1 to 4, which the picture loop visits in turn. The
    // `||` chain stops at the first failure, so an invalid fixture writes no files and the program
    // exits with 1.
    if (!f.isValid() || !PictureFiles::write(folder.filePath(QStringLiteral("exhibits/e1q1.png")), examplePicture({900, 650}))
        || !PictureFiles::write(folder.filePath(QStringLiteral("exhibits/e1q2.png")), examplePicture({4000, 3000}))
        || !PictureFiles::writeHugePng(folder.filePath(QStringLiteral("exhibits/e1q3.png")), 20000, 20000, true)
        // A JPEG under the name the fixture bank gives it: the readers go by the content.
        || !examplePicture({8000, 6000}).save(folder.filePath(QStringLiteral("exhibits/e1q4.png")), "JPEG")) {
        QTextStream(stderr) << "could not make the fixture" << Qt::endl;
        return 1;
    }

    f.values().ExamSelector = 1;
    f.screens().show(ScreenNames::ExamScreen1);
    auto *exam = f.screens().find<ExamScreen>(ScreenNames::ExamScreen1);
    // Builds the `between` step: a closure that clicks the named button on the named screen. It
    // closes the answer view or the exhibit viewer so that the next round starts again from the
    // exam screen.
    const auto back = [&](ScreenName screen, const char *button) {
        return [&f, screen, button] { f.control<QPushButton>(screen, QString::fromLatin1(button))->click(); };
    };

    QTextStream out(stdout);
    out << "case\tfirst_ms\tmedian_later_ms\tpeak_rss_growth_KiB\n";
    // Each case is reported twice: its first-round time through figureOnly, and a tab-separated
    // row. The row is flushed at once so that it appears as soon as its case ends.
    const auto report = [&out](const QString &name, const Figure &figure) {
        BenchSupport::figureOnly(name + QStringLiteral(", first"), figure.firstMs, QStringLiteral("ms"));
        out << name << '\t' << QString::number(figure.firstMs, 'f', 2) << '\t' << QString::number(figure.medianMs, 'f', 2)
            << '\t' << figure.peakKiB << '\n';
        out.flush();
    };

    report(QStringLiteral("Show Answer Now! on question 1"), measure(rounds, [&] { exam->showAnswer(); }, back(ScreenNames::AnswerView1, "cmdEnd")));
    // 57 steps forward from question 1 reach question 58. The same number of steps back at 107
    // returns to question 1, so the picture loop starts on the question whose exhibit is e1q1.
    for (int i = 0; i < 57; ++i)
        exam->nextQuestion();
    report(QStringLiteral("Show Answer Now! on question 58"), measure(rounds, [&] { exam->showAnswer(); }, back(ScreenNames::AnswerView1, "cmdEnd")));
    for (int i = 0; i < 57; ++i)
        exam->previousQuestion();

    const char *const pictures[] = {"900 x 650 PNG", "4000 x 3000 PNG", "20000 x 20000 PNG", "8000 x 6000 JPEG"};
    for (const char *picture : pictures) {
        // After the timed rounds the viewer is opened once more to read its note, and only the
        // last line of that note is printed. The viewer is then closed and the exam moves on to
        // the next question, whose exhibit is the next file.
        const Figure figure = measure(rounds, [&] { exam->showExhibit(); }, back(ScreenNames::QuestionExhibit, "Command1"));
        report(QStringLiteral("exhibit click, %1").arg(QString::fromLatin1(picture)), figure);
        exam->showExhibit();
        const QString note = f.control<ExhibitPicture>(ScreenNames::QuestionExhibit, QStringLiteral("Picture1"))->note();
        if (!note.isEmpty())
            out << "  shown: " << note.split(u'\n').last() << '\n';
        back(ScreenNames::QuestionExhibit, "Command1")();
        exam->nextQuestion();
    }
    return 0;
}
