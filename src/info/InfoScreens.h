#pragma once

class ScreenRegistry;

// The help and information screens and the about box.
void registerInfoScreens(ScreenRegistry &screens);
