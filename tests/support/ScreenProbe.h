#pragma once

#include "app/screenkit/ScreenNames.h"
#include "exam/ExhibitPicture.h"
#include "info/LinkLabel.h"

#include <QTest>
#include <QWidget>

#include <memory>
#include <source_location>
#include <vector>

// Screen names as QCOMPARE prints them.
inline char *toString(ScreenName name)
{
    return qstrdup(name.latin1());
}

// Finds the controls of a screen for a test. A control that is not there fails the test that
// asked for it, naming the screen and the control, and the test gets a stand-in that belongs to
// no window instead of null: it runs to its end without touching the screens, and the other
// tests still run.
class ScreenProbe final
{
public:
    template<typename T>
    T *control(QWidget *window, ScreenName screen, const QString &name, const std::source_location &where)
    {
        if (T *found = window ? window->findChild<T *>(name) : nullptr)
            return found;
        const QString why = window ? QStringLiteral("%1 has no control %2 of the type asked for").arg(screen.text(), name)
                                   : QStringLiteral("%1 is not loaded, so there is no control %2").arg(screen.text(), name);
        QTest::qFail(qPrintable(why), where.file_name(), int(where.line()));
        T *standIn = makeStandIn<T>();
        m_standIns.emplace_back(standIn);
        return standIn;
    }

private:
    template<typename T>
    static T *makeStandIn()
    {
        if constexpr (std::is_same_v<T, ExhibitPicture>)
            return new ExhibitPicture(nullptr, QRect());
        else if constexpr (std::is_same_v<T, LinkLabel>)
            return new LinkLabel(QString(), QUrl(), nullptr);
        else
            return new T;
    }

    std::vector<std::unique_ptr<QWidget>> m_standIns;
};
