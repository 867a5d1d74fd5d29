#pragma once

#include "ShellFixture.h"

#include <functional>

// Opens every screen of the program in turn, as a candidate reaches it, and hands each one, on
// show and in front, to `visit`. The fixture needs exhibits on questions 3 and 7.
void tourEveryScreen(ShellFixture &fixture, const std::function<void(ScreenName, QWidget *)> &visit);
