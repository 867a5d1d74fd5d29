/*
 * Finds the bank password: an environment variable, when set, wins over the INI settings file that
 * sits in the executable's folder. Failures come back as nullopt, with a translated message in the
 * optional error string.
 */
#include "BankSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString BankSettings::settingsFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(SettingsFileName));
}

std::optional<QString> BankSettings::password(QString *error)
{
    if (qEnvironmentVariableIsSet(PasswordVariable))
        return qEnvironmentVariable(PasswordVariable);

    const QString path = settingsFilePath();
    // Checked beforehand because QSettings reading a missing file just yields no keys, which would
    // then be reported as a missing password.
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QCoreApplication::translate("BankSettings",
                         "The settings file %1 is missing, so the question bank cannot be unlocked.")
                         .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("bank/password"));
    if (!value.isValid()) {
        if (error)
            *error = QCoreApplication::translate("BankSettings",
                         "The settings file %1 holds no bank password.")
                         .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    return value.toString();
}
