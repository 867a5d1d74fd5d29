#pragma once

#include "app/screenkit/ExamAttempts.h"
#include "app/screenkit/ExhibitLinks.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/ScreenContext.h"
#include "app/screenkit/ScreenRegistry.h"

#include "history/HistoryStore.h"
#include "history/HistoryWriter.h"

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
    // The history for what runs on this thread (a training room's outbox); null without one.
    HistoryStore *history() { return m_history.get(); }
    HistoryWriter *historyWriter() { return m_historyWriter.get(); }

private:
    ProgramValues m_values;
    ExamAttempts m_attempts;
    ExhibitLinks m_exhibits;
    std::unique_ptr<HistoryStore> m_history;
    std::unique_ptr<HistoryWriter> m_historyWriter;
    ScreenRegistry m_screens;
    ScreenContext m_context;
};
