#pragma once

class ExamAttempts;
class ExhibitLinks;
class HistoryWriter;
struct ProgramValues;
class ScreenRegistry;
class UserPrompts;

// What every screen may reach: the program-wide values, the other screens, the candidate, the
// run's exam attempts and who opened each exhibit viewer.
struct ScreenContext final
{
    ProgramValues &values;
    ScreenRegistry &screens;
    UserPrompts &prompts;
    ExamAttempts &attempts;
    ExhibitLinks &exhibits;
    // Records into the candidate's attempt history; null where the run keeps none.
    HistoryWriter *historyWriter;
};
