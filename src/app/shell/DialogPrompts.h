/*
 * Declares DialogPrompts, the UserPrompts whose four overrides each block in a real modal dialog
 * until the candidate answers, with the same results as the interface describes.
 */
#pragma once

#include "app/screenkit/UserPrompts.h"

// The candidate's prompts as the desktop's own modal dialogs.
class DialogPrompts final : public UserPrompts
{
public:
    bool askYesNo(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    std::optional<QString> askText(QWidget *parent, const QString &title, const QString &label,
                                   const QString &defaultText) override;
    void tell(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    std::optional<QString> askSaveFile(QWidget *parent, const QString &title, const QString &suggested,
                                       const QString &filter) override;
};
