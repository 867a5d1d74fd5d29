#include "PlaceholderScreen.h"

#include "Look.h"
#include "ScreenRegistry.h"

#include <QLabel>
#include <QPushButton>

PlaceholderScreen::PlaceholderScreen(const QString &name, const QString &caption, ScreenContext &context,
                                     Return onReturn)
    : Screen(name, context), m_caption(caption), m_onReturn(std::move(onReturn)), m_context(context)
{
}

void PlaceholderScreen::add(ScreenRegistry &screens, const QString &name, const QString &caption, Return onReturn)
{
    // The lambda captures by value, so the strings and the callback live as long as the registry
    // keeps this factory.
    screens.add(name, [=](ScreenContext &c) { return std::make_unique<PlaceholderScreen>(name, caption, c, onReturn); });
}

PlaceholderScreen::Return PlaceholderScreen::backToMain(const QString &self)
{
    return [self](ScreenContext &c) {
        c.screens.show(QStringLiteral("Form1"));
        // The main window is shown before this screen hides, so some window is always up.
        c.screens.hide(self);
    };
}

QWidget *PlaceholderScreen::buildWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(m_caption);
    Look::setBackground(window, Look::LightGrey);
    auto *note = new QLabel(tr("%1 comes with a later release.").arg(m_caption), window);
    // Plain text keeps any markup in the caption from being read as rich text.
    note->setTextFormat(Qt::PlainText);
    note->setFont(Look::sansSerif(12, true));
    note->setGeometry(Look::twips(480, 480, 9000, 495));
    // Without a callback there is no Return button, and closing the window is the only way back.
    if (m_onReturn) {
        auto *back = new QPushButton(tr("&Return"), window);
        back->setObjectName(QStringLiteral("cmdEnd"));
        back->setFont(Look::sansSerif(12));
        back->setGeometry(Look::twips(480, 1200, 1935, 495));
        connect(back, &QPushButton::clicked, this, [this] { m_onReturn(m_context); });
    }
    window->resize(800, 600);
    window->setWindowState(Qt::WindowMaximized);
    return window;
}
