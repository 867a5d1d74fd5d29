#pragma once

struct ProgramValues;
class ScreenRegistry;
class UserPrompts;

// What every screen may reach: the program-wide values, the other screens, the candidate.
struct ScreenContext final
{
    ProgramValues &values;
    ScreenRegistry &screens;
    UserPrompts &prompts;
};
