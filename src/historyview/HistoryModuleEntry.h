#pragma once

#include <QString>

class Screen;
struct ScreenContext;

// What the history window's module gives the program that loads it: one function, under this
// name, that makes the window's screen over the history file named (empty: the user's default).
// The module's other symbols (the screen kit, the bank, the history store) are the program's own.
using MakeHistoryScreen = Screen *(*)(ScreenContext &context, const QString &historyFile);
inline constexpr char MakeHistoryScreenSymbol[] = "quorvaneMakeHistoryScreen";
