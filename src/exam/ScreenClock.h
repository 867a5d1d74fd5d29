#pragma once

// The clocks are shared with the study review, so they live with the screen machinery.
#include "app/ScreenClock.h"
