#pragma once

#include <QByteArray>
#include <QString>

class FixtureBank;
class QWidget;

// Helpers for the screens that show the answer key.
namespace ViewsFixture {

// A digest of the whole bank file: equal digests, nothing was written.
QByteArray digest(const QString &path);
// Runs one statement on the fixture bank, outside any view (to empty or drop a key table).
bool execute(FixtureBank &bank, const QString &statement);
// The text a label, line or text box of the window shows.
QString shownText(QWidget *window, const QString &control);
// Clicks every check box, presses space on it, and types into every text box of the window.
void pokeEverything(QWidget *window);

} // namespace ViewsFixture
