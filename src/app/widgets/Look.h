#pragma once

#include <QColor>
#include <QList>
#include <QFont>
#include <QRect>
#include <Qt>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The screens' fonts, colours and fixed places. Places are given in twips, as the screens
// were drawn, and become pixels at 96 DPI.
namespace Look {

// Font names the screens were drawn with, mapped to their metric twins where they are missing.
void installFontSubstitutes();

constexpr int pixels(int twips) { return (twips + 7) / 15; }
constexpr QRect twips(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

QFont font(const QString &family, qreal points, bool bold = false);
QFont sansSerif(qreal points = 8.25, bool bold = false); // "MS Sans Serif"

// A label at a fixed place; its text is always plain, never markup.
QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &place, const QFont &font);

// A command button at a fixed place, in the screens' font unless told; it is pressed by a click or
// its access key, never by Enter elsewhere on the screen.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &place,
                    const QFont &font = sansSerif());

// A question screen's text box: white, Courier New 9.75, a vertical scroll bar, lines wrapped
// at word boundaries; its text can be selected and copied but never edited.
QPlainTextEdit *lockedTextBox(QWidget *parent, const QString &name, const QRect &place);

// Tab goes through the controls in this order; the first one takes the focus.
void setTabChain(const QList<QWidget *> &chain);

// A fixed-size dialog outside the task bar: a title bar with a close box, no minimize or maximize
// button. fixedDialogFrame() makes window managers that ignore these flags keep to them too.
inline constexpr Qt::WindowFlags FixedDialogFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
void fixedDialogFrame(QWidget *window);

void setBackground(QWidget *widget, const QColor &colour);
void setTextColour(QWidget *widget, const QColor &colour);

inline const QColor LightGrey{224, 224, 224};
inline const QColor ScrollBarGrey{200, 200, 200}; // the system scroll-bar colour
inline const QColor DesktopBlue{58, 110, 165};    // the desktop's system colour
inline const QColor ClockRed{128, 0, 0};

} // namespace Look
