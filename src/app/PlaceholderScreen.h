#pragma once

#include "Screen.h"

#include <functional>

// Stands in for a screen that a later release builds, so that every button leads somewhere.
// Its Return runs what the real screen's way back will do.
class PlaceholderScreen final : public Screen
{
    Q_OBJECT

public:
    using Return = std::function<void(ScreenContext &)>;

    PlaceholderScreen(const QString &name, const QString &caption, ScreenContext &context, Return onReturn = {});

    static void add(ScreenRegistry &screens, const QString &name, const QString &caption, Return onReturn = {});
    // A Return that shows the main window and hides the screen.
    static Return backToMain(const QString &self);

protected:
    QWidget *buildWindow() override;

private:
    QString m_caption;
    Return m_onReturn;
    ScreenContext &m_context;
};
