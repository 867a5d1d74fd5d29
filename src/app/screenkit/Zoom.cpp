/*
 * Keeps the screens' drawing scale as a whole percent from 100 to 200 and applies it to every
 * screen window. The constructor reads the candidate's remembered look/zoom first, falls back to
 * the shipped settings' zoom, and cleans either with sanitized. From then on, each window the
 * registry reports built gets the three shortcuts and the current scale through adopt. setPercent,
 * which those shortcuts reach, rescales all loaded windows, writes the value back to the
 * remembered file and emits changed.
 */
#include "app/screenkit/Zoom.h"

#include "app/access/ArrangementScale.h"
#include "app/screenkit/ScreenRegistry.h"

#include <QCoreApplication>
#include <QKeySequence>
#include "settings/ProgramSettings.h"

#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QWidget>

namespace {

// QSettings reads this as the key zoom in the [look] group of the INI file.
constexpr const char *ZoomKey = "look/zoom";

} // namespace

Zoom::Zoom(ScreenRegistry &screens, const QString &shippedFile, const QString &rememberedFile, QObject *parent)
    : QObject(parent)
    , m_screens(screens)
    , m_rememberedFile(rememberedFile)
{
    QVariant value;
    // An empty name skips the remembered file; a missing key leaves the value invalid, so the
    // shipped setting is used.
    if (!rememberedFile.isEmpty())
        value = QSettings(rememberedFile, QSettings::IniFormat).value(QLatin1String(ZoomKey));
    if (!value.isValid())
        value = ProgramSettings(shippedFile).zoom();
    m_percent = sanitized(value);
    // Only windows built after this connection get the shortcuts and the scale.
    connect(&screens, &ScreenRegistry::windowBuilt, this, &Zoom::adopt);
}

int Zoom::sanitized(const QVariant &value)
{
    bool number = false;
    // " 150% " gives 150, "300" is bounded to 200 and "50" to 100; text that is no number, or an
    // invalid value (an empty string), gives 100.
    const int percent = value.toString().trimmed().remove(u'%').toInt(&number);
    return number ? qBound(Smallest, percent, Largest) : Smallest;
}

QString Zoom::defaultRememberedFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // With no writable configuration folder the name is empty, which the constructor takes as
    // nothing remembered.
    return folder.isEmpty() ? QString() : folder + QLatin1String("/look.ini");
}

void Zoom::setPercent(int percent)
{
    // Bounded before the comparison: zoomIn at 200 asks for 225, gets 200 and returns here with no
    // redraw, write or signal.
    percent = qBound(Smallest, percent, Largest);
    if (percent == m_percent)
        return;
    m_percent = percent;
    // 125 % is applied as the factor 1.25; the division by 100.0 keeps the fraction.
    for (QWidget *window : m_screens.loadedWindows())
        ArrangementScale::apply(window, m_percent / 100.0);
    if (!m_rememberedFile.isEmpty()) {
        // Losing the choice only costs the candidate a key press next time: not worth a message.
        QSettings remembered(m_rememberedFile, QSettings::IniFormat);
        remembered.setValue(QLatin1String(ZoomKey), m_percent);
    }
    emit changed(m_percent);
}

void Zoom::adopt(QWidget *window)
{
    // Each shortcut is a child of the window, so it goes with it, and it calls the given member on
    // this Zoom.
    const auto keys = [window, this](const QList<QKeySequence> &sequences, void (Zoom::*change)()) {
        for (const QKeySequence &sequence : sequences) {
            auto *shortcut = new QShortcut(sequence, window);
            connect(shortcut, &QShortcut::activated, this, change);
        }
    };
    // Ctrl+= is where Ctrl+Plus is on keyboards that need Shift for the plus.
    keys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &Zoom::zoomIn);
    keys({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &Zoom::zoomOut);
    keys({QKeySequence(Qt::CTRL | Qt::Key_0)}, &Zoom::reset);
    // Applied here, before the first show, so a new window never appears at the designed size
    // first.
    ArrangementScale::apply(window, m_percent / 100.0);
}
