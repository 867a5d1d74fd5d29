#pragma once

class QLabel;
class QString;
class QWidget;

// What assistive technology is told a widget is, where the toolkit's own guess misleads.
namespace AccessibleRoles {

// A label that shows a changing value (the question number, a clock) is read as a name for the
// value and the value itself: "Time left", "01:29:59". A plain label given a name would hide its
// text behind the name.
void valueLabel(QLabel *label, const QString &name);

// A screen's window is a window with its title, not a nameless pane.
void screenWindow(QWidget *window);

} // namespace AccessibleRoles
