#pragma once

#include "InfoServices.h"

#include "app/screenkit/Screen.h"

class QPlainTextEdit;

// One help screen: a fixed text in one large text box, its web links and a Return button.
// The four help screens differ only in their page record.
class HelpScreen final : public Screen
{
    Q_OBJECT

public:
    struct Page {
        ScreenName name;
        const char *caption;
        const char *textBox;
        const char *resource; // under :/info/
        qreal points;
        bool readOnly;
        bool scrollBar;
        int textHeight; // twips
        const char *returnCaption;
        const char *helpLink;
        bool orderingLink;
    };

    HelpScreen(const Page &page, const InfoServices &services, ScreenContext &context);

    static const QList<Page> &pages();

    void returnToMain();
    void openLink(const QUrl &target);

protected:
    QWidget *buildWindow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Page m_page;
    InfoServices m_services;
};
