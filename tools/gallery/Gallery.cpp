/*
 * Saves one loaded screen's window as a PNG in the output folder, printing the path on success. On
 * failure it prints a message to stderr and sets m_failed, so a run can go on and still report
 * failure.
 */
#include "Gallery.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QWidget>

bool Gallery::save(ScreenName screen, const QString &state)
{
    Screen *s = m_shell.screens().find(screen);
    QWidget *window = s ? s->window() : nullptr;
    const QString suffix = m_percent == 100 ? QString() : QStringLiteral("@%1").arg(m_percent);
    const QString file = QDir(m_output).filePath(screen.text() + (state.isEmpty() ? QString() : u'-' + state) + suffix + ".png");
    if (!window) {
        QTextStream(stderr) << "not loaded: " << screen.text() << Qt::endl;
        m_failed = true;
        return false;
    }
    // Offscreen "maximized" windows take the platform's small default screen.
    if (window->windowState() & Qt::WindowMaximized) {
        window->setWindowState(Qt::WindowNoState);
        const QRect used = window->childrenRect();
        // The window becomes at least 1024×768, or large enough for its children plus a 16 px
        // margin.
        window->resize(QSize(1024, 768).expandedTo(QSize(used.right() + 16, used.bottom() + 16)));
    }
    // Processing events lets the new size and layout take effect before the grab.
    QCoreApplication::processEvents();
    if (!window->grab().save(file)) {
        QTextStream(stderr) << "could not write " << file << Qt::endl;
        m_failed = true;
        return false;
    }
    QTextStream(stdout) << file << Qt::endl;
    return true;
}
