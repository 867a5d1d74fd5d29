// The windows' frames as a real window manager draws them: openbox on a private X server, which
// under_openbox.sh starts. Openbox says what it offers on a window in _NET_WM_ALLOWED_ACTIONS and
// draws a title bar button for each of them; the size of its frame is _NET_FRAME_EXTENTS.
#include "app/screenkit/ScreenNames.h"
#include "ShellFixture.h"

#include <QGuiApplication>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, qstrlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A 32-bit list property of a window, or nothing while the window manager has not set it.
std::optional<QList<quint32>> windowProperty(QWidget *window, const char *name, xcb_atom_t type)
{
    const auto id = static_cast<xcb_window_t>(window->winId());
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection(), xcb_get_property(connection(), 0, id, atom(name), type, 0, 1024), nullptr),
        &std::free);
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32)
        return std::nullopt;
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool allows(QWidget *window, const char *action)
{
    return windowProperty(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM).value_or(QList<quint32>()).contains(atom(action));
}

} // namespace

class TestWindowFrames final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void titleBarButtons_data();
    void titleBarButtons();
    void splashHasNoFrame();
};

void TestWindowFrames::initTestCase()
{
    if (!connection())
        QSKIP("needs an X server with a window manager: run through under_openbox.sh");
}

namespace {

const ScreenName Framed[] = {ScreenNames::MainWindow, ScreenNames::About, ScreenNames::Instructions};

} // namespace

void TestWindowFrames::titleBarButtons_data()
{
    QTest::addColumn<int>("screen"); // in Framed
    QTest::addColumn<bool>("minimizeAndMaximize");
    // The main window shows that the window manager offers both where a window may have them.
    QTest::newRow("main window") << 0 << true;
    QTest::newRow("about box") << 1 << false;
    QTest::newRow("instructions dialog") << 2 << false;
}

void TestWindowFrames::titleBarButtons()
{
    QFETCH(int, screen);
    QFETCH(bool, minimizeAndMaximize);
    ShellFixture f;
    QVERIFY(f.isValid());
    f.shell().start();
    f.screens().show(Framed[screen]);
    QWidget *window = f.window(Framed[screen]);
    QVERIFY(window && window->isVisible());
    // The window manager lists what it offers once it manages the window, a moment after the
    // window is mapped, and may change the list while it reads the window's hints.
    QTRY_VERIFY_WITH_TIMEOUT(allows(window, "_NET_WM_ACTION_CLOSE"), 10000);
    QTRY_COMPARE(allows(window, "_NET_WM_ACTION_MINIMIZE"), minimizeAndMaximize);
    QTRY_COMPARE(allows(window, "_NET_WM_ACTION_MAXIMIZE_HORZ"), minimizeAndMaximize);
    QTRY_COMPARE(allows(window, "_NET_WM_ACTION_MAXIMIZE_VERT"), minimizeAndMaximize);
    const auto frame = windowProperty(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    QVERIFY(frame && frame->value(2) > 0); // a title bar
}

void TestWindowFrames::splashHasNoFrame()
{
    ShellFixture f;
    QVERIFY(f.isValid());
    f.shell().start();
    f.screens().show(ScreenNames::Splash);
    QWidget *splash = f.window(ScreenNames::Splash);
    QVERIFY(splash && splash->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(allows(splash, "_NET_WM_ACTION_CLOSE"), 10000);
    QCOMPARE(windowProperty(splash, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).value_or(QList<quint32>()),
             QList<quint32>({0, 0, 0, 0}));
}

QTEST_MAIN(TestWindowFrames)
#include "tst_windowframes.moc"
