#pragma once

#include "app/screenkit/ExamAttempts.h"
#include "app/screenkit/ExhibitLinks.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/ScreenContext.h"
#include "app/screenkit/ScreenRegistry.h"

#include "history/HistoryStore.h"

#include <memory>

class UserPrompts;

// The running program: its values, its screens and the way to the candidate.
class Shell final
{
    Q_DISABLE_COPY_MOVE(Shell)

public:
    // The screens are registered by whoever makes the shell (the program's composition root).
    // `historyFile` names the attempt history; empty, the run records none.
    explicit Shell(UserPrompts &prompts, const QString &historyFile = QString());
    ~Shell();

    // Shows the main window and nothing else.
    void start();

    ScreenContext &context() { return m_context; }
    ScreenRegistry &screens() { return m_screens; }
    ProgramValues &values() { return m_values; }
    ExamAttempts &attempts() { return m_attempts; }
    ExhibitLinks &exhibits() { return m_exhibits; }

private:
    ProgramValues m_values;
    ExamAttempts m_attempts;
    ExhibitLinks m_exhibits;
    std::unique_ptr<HistoryStore> m_history;
    ScreenRegistry m_screens;
    ScreenContext m_context;
};
