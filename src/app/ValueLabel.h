#pragma once

class QLabel;
class QString;

// A label that shows a changing value (the question number, a clock) is read by a screen reader
// as a name for the value and the value itself: "Time left", "01:29:59". A plain label given a
// name would hide its text behind the name.
namespace ValueLabel {

void name(QLabel *label, const QString &name);

} // namespace ValueLabel
