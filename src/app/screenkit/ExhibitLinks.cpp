/*
 * Holds at most one opener-and-picture link per viewer in a hash: open() replaces any earlier link
 * for that viewer, and of() returns nullopt once close() has removed it.
 */
#include "app/screenkit/ExhibitLinks.h"

void ExhibitLinks::open(ScreenName viewer, ScreenName opener, const QString &path)
{
    m_links.insert(viewer, Link{opener, path});
}

std::optional<ExhibitLinks::Link> ExhibitLinks::of(ScreenName viewer) const
{
    const auto it = m_links.constFind(viewer);
    if (it == m_links.constEnd())
        return std::nullopt;
    return *it;
}

void ExhibitLinks::close(ScreenName viewer)
{
    m_links.remove(viewer);
}
