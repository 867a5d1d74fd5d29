#pragma once

#include <QString>

#include <optional>

class QWidget;

// The modal questions and messages the screens put to the candidate. Screens never open a
// message box themselves, so tests can answer for the candidate.
class UserPrompts
{
public:
    enum class Icon { None, Warning };

    virtual ~UserPrompts() = default;

    // Yes/No question; true for Yes.
    virtual bool askYesNo(QWidget *parent, const QString &title, const QString &text, Icon icon) = 0;
    // Text prompt with OK and Cancel; nullopt on Cancel.
    virtual std::optional<QString> askText(QWidget *parent, const QString &title, const QString &label,
                                           const QString &defaultText) = 0;
    // A message with an OK button.
    virtual void tell(QWidget *parent, const QString &title, const QString &text, Icon icon) = 0;
    // The name of a file to write, chosen in a save dialog that starts at `suggested` and asks
    // before an existing file is replaced; nullopt on Cancel.
    virtual std::optional<QString> askSaveFile(QWidget *parent, const QString &title, const QString &suggested,
                                               const QString &filter) = 0;
};
