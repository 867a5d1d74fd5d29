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

// A label pressed like a button is a button named by its text; pressing it from assistive
// technology emits the label's clicked() signal.
void pressableLabel(QLabel *label);

// A label that speaks as it appears: an alert named by its text.
void alertLabel(QLabel *label);

// A screen's window is a window with its title, not a nameless pane.
void screenWindow(QWidget *window);

} // namespace AccessibleRoles
