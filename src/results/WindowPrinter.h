#pragma once

#include <QString>

class QWidget;
class UserPrompts;

// Prints an image of a window on the system's default printer, without a printer dialog:
// scaled to the printable area with its aspect kept, centred, on the page turned the way that
// fits it best. The window is only looked at, never changed.
namespace WindowPrinter {

// False with the reason when nothing was printed.
bool print(QWidget *window, QString *error);
// The same; a page that was not printed is reported to the candidate.
void printOrReport(QWidget *window, UserPrompts &prompts);

} // namespace WindowPrinter
