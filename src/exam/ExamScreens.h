#pragma once

class ScreenRegistry;

// The exam-taking screens: the three exam screens, their answer views and the exhibit viewers.
void registerExamScreens(ScreenRegistry &screens);
