#pragma once

#include "app/screenkit/Screen.h"

class QMenu;

// Form1: the empty main window under the File, Exam and Help menus.
class MainScreen final : public Screen
{
    Q_OBJECT

public:
    explicit MainScreen(ScreenContext &context);

    void startExam(int exam);
    void openStudyReview(int selector);
    void askToExit();

protected:
    QWidget *buildWindow() override;

private:
    void addItem(QMenu *menu, const char *name, const QString &caption, std::function<void()> handler);
};
