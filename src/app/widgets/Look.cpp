/*
 * Gathers the screens' shared helpers: font fallbacks and construction, fixed-place labels,
 * buttons and text boxes, palette changes, tab order, and an X11 window-type setting. Each builder
 * creates its widget as a child of the given parent, names it, places it and returns it, so the
 * parent owns it.
 */
#include "app/widgets/Look.h"

#include "app/widgets/LockedTextBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace Look {

void installFontSubstitutes()
{
    // Where a named family is missing, its substitutes are tried in list order: MS Sans Serif
    // tries Liberation Sans, then Arial.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"), {QStringLiteral("Comic Neue")});
}

QFont font(const QString &family, qreal points, bool bold)
{
    // The point size is set as a real number, so sizes such as 8.25 or 9.75 are kept rather than
    // rounded to whole points.
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont sansSerif(qreal points, bool bold)
{
    return font(QStringLiteral("MS Sans Serif"), points, bold);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &place, const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text keeps a "<" or "&" in the text from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setGeometry(place);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &place, const QFont &font)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setFont(font);
    // A button that is not auto-default does not become the default when it takes the focus, so
    // Enter in another control does not press it.
    b->setAutoDefault(false);
    return b;
}

void fixedDialogFrame(QWidget *window)
{
    // Some X11 window managers (openbox) put minimize and maximize on every dialog and utility
    // window whatever its hints say; a toolbar window keeps its title and close box and gets
    // neither, and stays out of the task bar as a utility window does. The type belongs to the
    // native window, so that is made first.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window->winId();
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // The Window colour is painted only once auto-fill is on; without it the parent's background
    // shows through.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    // All three text roles are set, so one call colours a label (WindowText), a text box (Text) or
    // a button (ButtonText).
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QPlainTextEdit *lockedTextBox(QWidget *parent, const QString &name, const QRect &place)
{
    // Built as a LockedTextBox, so the frame overlay is made at fractional scales; the caller sees
    // only a QPlainTextEdit.
    auto *box = new LockedTextBox(parent);
    box->setObjectName(name);
    // With the scroll bar always shown, the wrap width stays the same whether or not the text
    // overflows.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines break at word boundaries, and inside a word only when that word is wider than the
    // line.
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setFont(Look::font(QStringLiteral("Courier New"), 9.75));
    box->setGeometry(place);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    box->setPalette(palette);
    return box;
}

void setTabChain(const QList<QWidget *> &chain)
{
    // Each control is linked to the next one: for A, B, C the calls are (A, B), then (B, C). A
    // list of one or no controls makes no call.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // An empty list leaves the focus where it was.
    if (!chain.isEmpty())
        chain.first()->setFocus();
}

} // namespace Look
