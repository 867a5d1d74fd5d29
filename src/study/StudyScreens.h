#pragma once

class ScreenRegistry;

// The study review of each exam's answer key.
void registerStudyScreens(ScreenRegistry &screens);
