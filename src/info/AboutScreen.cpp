/*
 * Builds and runs the about box, a fixed-size dialog laid out in twips. It holds a logo, a title
 * and version that load fills in, a description, an etched separator, and OK and system-info
 * buttons. OK and Escape both lead to ok, which unloads the screen through the registry. The
 * system-info button reads the settings file, starts the tool it finds, and otherwise tells the
 * candidate and brings the box back to the front.
 */
#include "AboutScreen.h"

#include "settings/ProgramSettings.h"
#include "SystemInfoLauncher.h"

#include "app/screenkit/AppVersion.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int BoxWidth = 5730;
constexpr int TextLeft = 1050;
constexpr int TextWidth = 4440;
constexpr int SeparatorTop = 2400;

// Draws a horizontal rule as a frameless frame filled with the colour. Set at 120 twips and
// BoxWidth - 240 wide, it leaves 120 twips on each side. Its thickness is in pixels, not twips.
QFrame *line(QWidget *parent, const QColor &colour, int top, int thickness)
{
    auto *l = new QFrame(parent);
    l->setObjectName(QStringLiteral("Line1"));
    l->setFrameShape(QFrame::NoFrame);
    Look::setBackground(l, colour);
    l->setGeometry(Look::pixels(120), Look::pixels(top), Look::pixels(BoxWidth - 240), thickness);
    return l;
}

} // namespace

AboutScreen::AboutScreen(const InfoServices &services, ScreenContext &context)
    : Screen(ScreenNames::About, context), m_services(services)
{
}

QWidget *AboutScreen::buildWindow()
{
    // A dialog, so that Enter presses the focused button or else the default one, and Escape
    // the cancel one.
    auto *window = new QDialog(nullptr, Look::FixedDialogFlags);
    window->setFixedSize(Look::pixels(BoxWidth), Look::pixels(3900));
    window->move(Look::pixels(2880), Look::pixels(2160));
    Look::fixedDialogFrame(window);

    auto *logo = new QLabel(window);
    logo->setObjectName(QStringLiteral("Picture1"));
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    logo->setScaledContents(true);
    logo->setGeometry(Look::twips(240, 240, 720, 720));
    logo->setAccessibleName(tr("Quorvane logo"));

    // Title and version start empty; load fills them from AppVersion when the screen is shown.
    Look::label(window, "lblTitle", QString(), Look::twips(TextLeft, 240, TextWidth, 480),
                Look::sansSerif(12, true));
    Look::label(window, "lblVersion", QString(), Look::twips(TextLeft, 780, TextWidth, 285), Look::sansSerif(9.75));
    QLabel *description = Look::label(
        window, "lblDescription",
        tr("Each Exam comtains 58 questions and you have to answer in 90 minutes. The Quorvane fully comply with "
           "Tamsorel(r) ORVEX  Exam Objectives.  "),
        Look::twips(TextLeft, 1125, TextWidth, 1170), Look::sansSerif());
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The etched separator: a grey line over a white one of twice its width.
    line(window, QColor(128, 128, 128), SeparatorTop, 1);
    line(window, Qt::white, SeparatorTop + 15, 2);

    QLabel *disclaimer = Look::label(window, "lblDisclaimer", QString(),
                                     Look::twips(240, SeparatorTop + 225, 3870, 1080), Look::sansSerif());
    disclaimer->setWordWrap(true);
    // Runs after the last label is made, so every label, the logo included, gets black text.
    for (QLabel *text : window->findChildren<QLabel *>())
        Look::setTextColour(text, Qt::black);

    auto *okButton = new QPushButton(tr("OK"), window);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter unless another button has the focus.
    okButton->setDefault(true);
    okButton->setGeometry(Look::twips(4245, SeparatorTop + 225, 1260, 345));
    connect(okButton, &QPushButton::clicked, this, &AboutScreen::ok);
    // Escape: the dialog's reject is the OK button's click.
    connect(window, &QDialog::rejected, this, &AboutScreen::ok);

    auto *sysInfo = new QPushButton(tr("&System Info..."), window);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setGeometry(Look::twips(4260, SeparatorTop + 675, 1245, 345));
    connect(sysInfo, &QPushButton::clicked, this, &AboutScreen::startSysInfo);
    okButton->setFocus();
    return window;
}

void AboutScreen::load()
{
    window()->setWindowTitle(tr("About ") + AppVersion::title());
    // The labels are found by the object names given in buildWindow, so those names must stay in
    // step.
    window()->findChild<QLabel *>(QStringLiteral("lblVersion"))->setText(AppVersion::line());
    window()->findChild<QLabel *>(QStringLiteral("lblTitle"))->setText(AppVersion::title());
}

void AboutScreen::ok()
{
    // OK and Escape both close the box by unloading this screen's own name.
    screens().unload(name());
}

void AboutScreen::startSysInfo()
{
    // A new ProgramSettings is read on each click, so a changed tool path applies without a
    // restart.
    if (SystemInfoLauncher::start(ProgramSettings(m_services.settingsFile).infoLinks(), m_services))
        return;
    // Reached when no tool was found or the one found would not start.
    prompts().tell(window(), AppVersion::title(), tr("System Information Is Unavailable At This Time"),
                   UserPrompts::Icon::None);
    // The box stays open and in front: the window manager may hand the focus elsewhere.
    if (window()) {
        window()->raise();
        window()->activateWindow();
    }
}
