/*
 * Prints a picture of a window on the default print queue: print grabs the window first, finds the
 * queue, picks a page layout for the picture's size and paints the picture fitted into the
 * printable area. printOrReport wraps print and turns any failure into a warning for the
 * candidate.
 */
#include "WindowPrinter.h"

#include "PagePlacement.h"
#include "PrintQueue.h"

#include "app/screenkit/AppVersion.h"
#include "app/screenkit/UserPrompts.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace WindowPrinter {

bool print(QWidget *window, QString *error)
{
    // The picture is taken first, so nothing that follows can change what is printed.
    const QImage picture = window->grab().toImage();
    // With no default queue, printing ends here with false and whatever reason findDefault put
    // into error.
    const std::unique_ptr<PrintQueue> queue = PrintQueue::findDefault(error);
    if (!queue)
        return false;
    const QPageLayout layout = PagePlacement::bestLayout(picture.size(), queue->pageLayout());
    return queue->printPage(layout, window->windowTitle(),
                            [&picture](QPainter &painter, const QRect &area) {
                                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                                painter.drawImage(PagePlacement::fit(picture.size(), area), picture);
                            },
                            error);
}

void printOrReport(QWidget *window, UserPrompts &prompts)
{
    QString error;
    if (print(window, &error))
        return;
    // The reason is made to end as a sentence, so "No printer" becomes "No printer." inside the
    // message.
    if (!error.endsWith(u'.') && !error.endsWith(u'!'))
        error += u'.';
    prompts.tell(window, AppVersion::title(),
                 QCoreApplication::translate("WindowPrinter", "This page was not printed.\n\n%1").arg(error),
                 UserPrompts::Icon::Warning);
}

} // namespace WindowPrinter
