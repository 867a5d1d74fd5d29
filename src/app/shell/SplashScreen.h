#pragma once

#include "app/screenkit/Screen.h"

#include <QByteArray>
#include <QList>

#include <utility>

class RecordView;

// frmSplash: the exam's descriptive record, before the instructions. Any character key or a
// click on the upper frame closes it; "Next >>" goes on to the instructions.
class SplashScreen final : public Screen
{
    Q_OBJECT

public:
    explicit SplashScreen(ScreenContext &context);

    void next();
    void close();

protected:
    QWidget *buildWindow() override;
    void load() override;
    void unloading() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordView *m_view = nullptr;
    QList<std::pair<QObject *, QByteArray>> m_fields; // each bound control and its text property
};
