#pragma once

#include "InfoServices.h"

class ScreenRegistry;

// The help and information screens and the about box, on the real desktop.
void registerInfoScreens(ScreenRegistry &screens);
// The same over the given settings file, browser and program starter.
void registerInfoScreens(ScreenRegistry &screens, const InfoServices &services);
