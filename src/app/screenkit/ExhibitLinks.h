#pragma once

#include "app/screenkit/ScreenNames.h"

#include <QHash>
#include <QString>

#include <optional>

// Which screen opened each exhibit viewer, and for which picture. The viewer shows that picture
// and goes back to that screen: nothing another screen reads later can move it.
class ExhibitLinks final
{
public:
    struct Link
    {
        ScreenName opener;
        QString path;
    };

    void open(ScreenName viewer, ScreenName opener, const QString &path);
    std::optional<Link> of(ScreenName viewer) const;
    void close(ScreenName viewer);

private:
    QHash<ScreenName, Link> m_links;
};
