/*
 * Each prompt first records its kind, title, text and any default or suggested name in asked, and
 * then runs whileOpen if one is set, so that callback already sees the prompt it runs under; the
 * answer, where there is one, comes off the front of that prompt's queue.
 */
#include "ScriptedPrompts.h"

bool ScriptedPrompts::askYesNo(QWidget *, const QString &title, const QString &text, Icon icon)
{
    asked.append({QStringLiteral("yesno"), title, text, {}, icon});
    if (whileOpen)
        whileOpen();
    // An empty queue answers false, so an unscripted Yes/No question never gets Yes.
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
}

std::optional<QString> ScriptedPrompts::askText(QWidget *, const QString &title, const QString &label,
                                                const QString &defaultText)
{
    asked.append({QStringLiteral("text"), title, label, defaultText, Icon::None});
    if (whileOpen)
        whileOpen();
    return textAnswers.isEmpty() ? std::optional<QString>(defaultText) : textAnswers.takeFirst();
}

void ScriptedPrompts::tell(QWidget *, const QString &title, const QString &text, Icon icon)
{
    asked.append({QStringLiteral("tell"), title, text, {}, icon});
    if (whileOpen)
        whileOpen();
}

std::optional<QString> ScriptedPrompts::askSaveFile(QWidget *, const QString &title, const QString &suggested,
                                                    const QString &)
{
    asked.append({QStringLiteral("savefile"), title, {}, suggested, Icon::None});
    if (whileOpen)
        whileOpen();
    // With no file left in the queue, nullopt reports the save dialog as cancelled.
    return saveFileAnswers.isEmpty() ? std::nullopt : saveFileAnswers.takeFirst();
}
