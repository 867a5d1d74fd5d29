#pragma once

#include "InfoServices.h"

#include "app/screenkit/Screen.h"

// frmAbout: the title, the version, what the practice exams are, and a way to the system's
// information tool. OK closes it; the next showing builds it afresh.
class AboutScreen final : public Screen
{
    Q_OBJECT

public:
    AboutScreen(const InfoServices &services, ScreenContext &context);

    void ok();
    void startSysInfo();

protected:
    QWidget *buildWindow() override;
    void load() override;

private:
    InfoServices m_services;
};
