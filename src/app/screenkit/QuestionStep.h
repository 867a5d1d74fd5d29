#pragma once

#include <QString>

#include <functional>

class RecordView;

// "Next Question" and "Previous Question" on every screen that pages through questions.
namespace QuestionStep {

enum class Direction { Next, Previous };

// Tells the candidate why a move failed; `target` is the 1-based place it was going to.
using Report = std::function<void(int target)>;

// Moves the view one question on or back; past either end it steps back onto the question it
// left, so the first and the last question stay on show. A move that fails is reported, and the
// view, its controls and the candidate's unsaved ticks stay as they were. True when the view
// stands on the question to show now; false after a failure, and for a view without a question,
// which does not move.
bool step(RecordView &view, Direction direction, const Report &report);

// What the candidate is told when a question could not be read on a screen that stores nothing.
QString unreadable(const RecordView &view);

} // namespace QuestionStep
