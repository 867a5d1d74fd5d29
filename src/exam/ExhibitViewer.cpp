#include "ExhibitViewer.h"

#include "ExhibitPicture.h"

#include "app/widgets/ExhibitButton.h"
#include "app/screenkit/ExhibitLinks.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/ScreenRegistry.h"

#include <QPushButton>

namespace {

struct ViewerLook
{
    QString caption;
    QRect area; // twips
};

ViewerLook lookOf(ExhibitViewer::Kind kind)
{
    if (kind == ExhibitViewer::Kind::FromAnswerView)
        return {ExhibitViewer::nameOf(kind).text(), QRect(840, 0, 10935, 7335)}; // captioned with its name
    return {QStringLiteral("Image"), QRect(480, 120, 10935, 7575)};
}

} // namespace

ExhibitViewer::ExhibitViewer(Kind kind, ScreenContext &context)
    : Screen(nameOf(kind), context), m_kind(kind)
{
}

ScreenName ExhibitViewer::nameOf(Kind kind)
{
    return kind == Kind::FromAnswerView ? ScreenNames::AnswerViewExhibit : ScreenNames::QuestionExhibit;
}

QWidget *ExhibitViewer::buildWindow()
{
    const ViewerLook look = lookOf(m_kind);
    auto *window = new QWidget;
    window->setWindowTitle(look.caption);
    Look::setBackground(window, Look::LightGrey);
    const QRect area = look.area;
    m_picture = new ExhibitPicture(window, Look::twips(area.x(), area.y(), area.width(), area.height()));

    QPushButton *back = Look::button(window, "Command1", tr("&Return"),
                                     Look::twips(area.x() + area.width() - 1935, area.y() + area.height() + 120, 1935, 495));
    back->setFocus();
    connect(back, &QPushButton::clicked, this, &ExhibitViewer::returnToOpener);

    window->resize(Look::pixels(area.x() + area.width() + 480), Look::pixels(area.y() + area.height() + 1200));
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

QString ExhibitViewer::requestedPath()
{
    // A viewer shown by no screen of the program (a gallery's drawing) takes the last path read.
    const std::optional<ExhibitLinks::Link> link = exhibits().of(name());
    return link ? link->path : values().ExhibitPath;
}

void ExhibitViewer::load()
{
    showPicture(requestedPath());
}

void ExhibitViewer::activate()
{
    // Only its own opener, asking again, changes the picture; an empty path names none.
    const QString path = requestedPath();
    if (isLoaded() && ExhibitButton::hasExhibit(path) && path != m_shownPath)
        showPicture(path);
}

void ExhibitViewer::showPicture(const QString &path)
{
    m_shownPath = path;
    // A picture that cannot be shown leaves its own note in the area.
    const bool shown = m_picture->load(path);
    Q_UNUSED(shown)
}

void ExhibitViewer::returnToOpener()
{
    if (!isLoaded())
        return;
    const std::optional<ExhibitLinks::Link> link = exhibits().of(name());
    exhibits().close(name());
    // Without an opener, never leave the candidate without a window.
    screens().show(link ? link->opener : ScreenNames::MainWindow);
    screens().hide(name());
    screens().unload(name());
}

bool ExhibitViewer::closeRequested()
{
    returnToOpener();
    return false;
}

void ExhibitViewer::unloading()
{
    m_picture = nullptr;
    m_shownPath.clear();
}
