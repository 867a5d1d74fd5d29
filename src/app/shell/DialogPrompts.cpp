/*
 * Answers the screens' prompts with Qt's modal dialogs. Each dialog is built on the stack, matched
 * to its parent's scale through ArrangementScale::matchDialog and run with exec, which returns
 * only once the candidate has answered.
 */
#include "app/shell/DialogPrompts.h"

#include "app/access/ArrangementScale.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

QMessageBox::Icon boxIcon(UserPrompts::Icon icon)
{
    // Icon::None, and any value other than Warning, shows no icon.
    return icon == UserPrompts::Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon;
}

} // namespace

bool DialogPrompts::askYesNo(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Plain text, so markup in the message, such as "<b>", is shown as typed.
    box.setTextFormat(Qt::PlainText);
    ArrangementScale::matchDialog(&box, parent);
    // Any way of closing the box other than Yes gives false.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogPrompts::askText(QWidget *parent, const QString &title, const QString &label,
                                              const QString &defaultText)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(defaultText);
    ArrangementScale::matchDialog(&dialog, parent);
    // Cancel, Escape or the close box gives nullopt; OK on an empty field gives an empty string,
    // not nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void DialogPrompts::tell(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    ArrangementScale::matchDialog(&box, parent);
    box.exec();
}

std::optional<QString> DialogPrompts::askSaveFile(QWidget *parent, const QString &title, const QString &suggested,
                                                  const QString &filter)
{
    QFileDialog dialog(parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets the filter's: "CSV files (*.csv)" gives ".csv".
    const QRegularExpressionMatch ending = QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)")).match(filter);
    // Only the first match is used: "Text (*.txt);;All (*)" gives "txt"; a filter like "All (*.*)"
    // has no word after the dot and sets no suffix.
    if (ending.hasMatch())
        dialog.setDefaultSuffix(ending.captured(1));
    ArrangementScale::matchDialog(&dialog, parent);
    // The empty check keeps constFirst from running on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
