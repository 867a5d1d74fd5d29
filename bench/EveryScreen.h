#pragma once

#include "app/screenkit/ScreenNames.h"

#include <functional>

class Shell;

// Shows every screen of the program at once over the bank in the working folder, each painted, as
// a candidate could have them open: the exhibit viewers on a 900 x 650 picture made in the working
// folder. `beforeEach` runs before each screen is shown. Returns how many screens are loaded.
int loadEveryScreen(Shell &shell, const std::function<void(ScreenName)> &beforeEach = {});
