#include "EveryScreen.h"

#include "BenchSupport.h"

#include "app/screenkit/Screen.h"
#include "app/shell/Shell.h"

#include <QDir>
#include <QImage>

int loadEveryScreen(Shell &shell, const std::function<void(ScreenName)> &beforeEach)
{
    shell.values().ExamSelector = 1;
    shell.values().AnswersReviewSelector = 1;
    // The exhibit viewers show the picture of the question last asked for its exhibit.
    // Made and let go before the screens: the benchmark's own 2.3 MB are no part of the figure.
    QDir().mkpath(QStringLiteral("exhibits"));
    {
        QImage picture(900, 650, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(QStringLiteral("exhibits/e1q1.png"));
    }
    shell.values().ExhibitPath = QStringLiteral("exhibits/e1q1.png");
    int loaded = 0;
    for (const ScreenName name : ScreenNames::All) {
        if (beforeEach)
            beforeEach(name);
        shell.screens().show(name);
        Screen *screen = shell.screens().find(name);
        if (screen && screen->isLoaded()) {
            ++loaded;
            BenchSupport::waitPainted(screen->window());
        }
    }
    return loaded;
}
