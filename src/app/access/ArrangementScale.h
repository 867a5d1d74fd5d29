#pragma once

class QWidget;

// Draws a screen's fixed arrangement larger: every place, size and font grows by one factor, so
// the screen keeps its look and nothing that fitted stops fitting. The first scaling remembers
// each control's own place and font, so going back to 1 restores them exactly; a window never
// scaled is left as it was built.
namespace ArrangementScale {

void apply(QWidget *window, double factor);
// The factor the window was last drawn at; 1 for one never scaled.
double factorOf(const QWidget *window);
// A control of the window that is not part of its arrangement (it keeps its own place).
void keepOut(QWidget *control);
// A message box or input dialog over a scaled window gets the same factor for its text.
void matchDialog(QWidget *dialog, const QWidget *over);

} // namespace ArrangementScale
