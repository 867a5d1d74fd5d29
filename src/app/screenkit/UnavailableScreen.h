#pragma once

#include "app/screenkit/Screen.h"

// Stands in for a screen that could not be made (its module failed to load): each Show tells
// the candidate why, and nothing opens.
class UnavailableScreen final : public Screen
{
    Q_OBJECT

public:
    UnavailableScreen(ScreenName name, ScreenContext &context, QString reason);

protected:
    QWidget *buildWindow() override;
    void load() override;

private:
    const QString m_reason;
};
