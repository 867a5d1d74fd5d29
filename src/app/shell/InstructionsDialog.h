#pragma once

#include "app/screenkit/Screen.h"

// Dialog: the instructions before an exam. OK opens the chosen exam; Cancel goes back to the
// main window. The program never hides it, and neither button is the default or cancel
// button, so Enter and Escape do nothing here.
class InstructionsDialog final : public Screen
{
    Q_OBJECT

public:
    explicit InstructionsDialog(ScreenContext &context);

    void ok();
    void cancel();

protected:
    QWidget *buildWindow() override;
};
