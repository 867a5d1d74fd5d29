#pragma once

#include "app/UserPrompts.h"

#include <QStringList>
#include <QVector>

#include <functional>

// Answers the program's prompts for the candidate and remembers what was asked.
class ScriptedPrompts final : public UserPrompts
{
public:
    struct Asked {
        QString kind; // "yesno", "text", "tell" or "savefile"
        QString title;
        QString text;
        QString defaultText;
        Icon icon = Icon::None;
    };

    bool askYesNo(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    std::optional<QString> askText(QWidget *parent, const QString &title, const QString &label,
                                   const QString &defaultText) override;
    void tell(QWidget *parent, const QString &title, const QString &text, Icon icon) override;
    std::optional<QString> askSaveFile(QWidget *parent, const QString &title, const QString &suggested,
                                       const QString &filter) override;

    // Answers used in order; with none left, Yes/No answers No and a text prompt takes its default.
    QVector<bool> yesNoAnswers;
    QVector<std::optional<QString>> textAnswers;
    // Files chosen in save dialogs, in order; with none left, the dialog is cancelled.
    QVector<std::optional<QString>> saveFileAnswers;
    // Runs while a message is open, as the event loop would keep running meanwhile.
    std::function<void()> whileOpen;

    QVector<Asked> asked;
};
