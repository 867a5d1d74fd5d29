/*
 * Builds the help screens from their page records. Each has a text box holding the page's text
 * resource, with addresses filled in from the settings file. Below it sit an optional ordering
 * link, a web-help link and a Return button. Key presses in the text box pass through this
 * screen's event filter, which swallows Alt chords. Return hides this screen and shows the main
 * window. A link opens through the injected browser service; when that fails, the address is shown
 * so it can be typed in.
 */
#include "HelpScreen.h"

#include "HelpTexts.h"
#include "settings/ProgramSettings.h"
#include "LinkLabel.h"

#include "app/screenkit/AppVersion.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int Margin = 120;
constexpr int TextWidth = 7650;
constexpr int LinkHeight = 285;

// Makes the page's text box. Its object name, font size, height, scroll bar and whether it can be
// typed into all come from the page record.
QPlainTextEdit *textBox(QWidget *parent, const HelpScreen::Page &page, const QString &text)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(page.textBox));
    box->setFont(Look::sansSerif(page.points));
    box->setAccessibleName(QString::fromLatin1(page.caption));
    box->setTabStopDistance(QFontMetricsF(box->font()).averageCharWidth() * 8); // a tab of eight characters
    box->setGeometry(Look::twips(Margin, Margin, TextWidth, page.textHeight));
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(page.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true); // Tab leads on to the links, also from a text that can be typed in
    // A read-only box still allows selecting, so its text can be copied.
    if (page.readOnly) {
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    QPalette palette = box->palette();
    // The box's background takes the menu's window colour from the application palette.
    palette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    box->setPalette(palette);
    box->setPlainText(text);
    // Puts the cursor, and with it the view, at the start of the text.
    box->moveCursor(QTextCursor::Start);
    return box;
}

} // namespace

HelpScreen::HelpScreen(const Page &page, const InfoServices &services, ScreenContext &context)
    : Screen(page.name, context), m_page(page), m_services(services)
{
}

const QList<HelpScreen::Page> &HelpScreen::pages()
{
    // One record per help screen, in the field order of Page: name, caption, text box name,
    // resource, point size, read-only, scroll bar, text height in twips, Return caption, help link
    // name and ordering link. Only the ordering page shows the ordering link.
    static const QList<Page> all = {
        {ScreenNames::HelpNavigation, "Navigation", "Text1", "navigation.txt", 9.75, true, true, 6375, "&Return", "HyperLink1", false},
        {ScreenNames::HelpCertification, "Certification..", "Text1", "certification.txt", 9.75, true, true, 7125, "&Return", "HyperLink1",
         false},
        {ScreenNames::HelpReadMe, "Read Me", "Text1", "readme.txt", 8.25, false, true, 5325, "Return", "HyperLink1", false},
        {ScreenNames::HelpOrdering, "Ordering", "Text2", "ordering.txt", 8.25, false, false, 2925, "Return", "HyperLink3", true},
    };
    return all;
}

QWidget *HelpScreen::buildWindow()
{
    const InfoLinks settings = ProgramSettings(m_services.settingsFile).infoLinks();
    auto *window = new QWidget;
    window->setWindowTitle(QString::fromLatin1(m_page.caption));
    QPlainTextEdit *box = textBox(window, m_page, HelpTexts::text(QString::fromLatin1(m_page.resource), settings));
    box->installEventFilter(this);

    // The link row sits one margin below the text box. For a text height of 6375 twips, it starts
    // at 120 + 6375 + 120 = 6615 twips.
    int line = Margin + m_page.textHeight + Margin;
    // The lambda captures line by reference, so a link made after line moves down lands on the new
    // row.
    const auto link = [&](const char *name, const QString &text, const QString &target, int left) {
        auto *l = new LinkLabel(text, QUrl(target), window);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(Look::sansSerif(9.75));
        // The link is at most as wide as the span from its left edge to 2400 twips short of the
        // text's width, which leaves room for the Return button.
        l->setGeometry(Look::twips(left, line, TextWidth - left - 2400, LinkHeight));
        l->resize(qMin(l->sizeHint().width(), l->width()), l->height()); // clicks and focus on the text alone
        connect(l, &LinkLabel::activated, this, &HelpScreen::openLink);
        return l;
    };
    QWidget *ordering = nullptr;
    // With an ordering link, that link takes the first row. The help link and Return button then
    // move down by 285 + 120 = 405 twips.
    if (m_page.orderingLink) {
        ordering = link("HyperLink2", settings.orderingPage, settings.orderingPage, 600);
        line += LinkHeight + 120;
    }
    QWidget *help = link(m_page.helpLink, tr("Click Here for Web help"), settings.helpPage, Margin);

    auto *back = new QPushButton(QString::fromLatin1(m_page.returnCaption), window);
    back->setObjectName(QStringLiteral("Command1"));
    back->setFont(Look::sansSerif(12, true));
    // Return shares the last link row. It is raised 45 twips, half the 90 by which it is taller
    // than a link, so the two are centred on one line.
    back->setGeometry(Look::twips(Margin + TextWidth - 2400, line - 45, 2400, 375));
    connect(back, &QPushButton::clicked, this, &HelpScreen::returnToMain);

    // Tab goes from the text to the links to Return, in reading order.
    if (ordering)
        QWidget::setTabOrder(box, ordering);
    QWidget::setTabOrder(ordering ? ordering : box, help);
    QWidget::setTabOrder(help, back);

    // Gives the window a normal size to return to when it leaves the maximized state.
    window->resize(800, 600);
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

bool HelpScreen::eventFilter(QObject *watched, QEvent *event)
{
    // An Alt+letter that is no access key of the screen must not type its letter into the text.
    if (event->type() == QEvent::KeyPress) {
        // Shift is masked out, so Alt+Shift+letter counts as Alt alone. Alt with Ctrl or any other
        // modifier passes through to the text.
        const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent *>(event)->modifiers() & ~Qt::ShiftModifier;
        if (modifiers == Qt::AltModifier)
            return true;
    }
    return Screen::eventFilter(watched, event);
}

void HelpScreen::returnToMain()
{
    // The help screen is hidden rather than unloaded, and the main window is shown in its place.
    screens().hide(name());
    screens().show(ScreenNames::MainWindow);
}

void HelpScreen::openLink(const QUrl &target)
{
    // openUrl returns false when no browser could be started.
    if (m_services.openUrl(target))
        return;
    prompts().tell(window(), AppVersion::title(),
                   tr("No web browser could be started. Please open this address yourself:\n\n%1")
                       .arg(target.toString()),
                   UserPrompts::Icon::None);
}
