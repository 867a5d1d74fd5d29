#pragma once

class ScreenRegistry;

// The results screens: the score sheet and the three missed-question reviews.
void registerResultsScreens(ScreenRegistry &screens);
