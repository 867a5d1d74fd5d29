/*
 * Reads the ini settings file and the environment into typed values. Each getter opens the file
 * anew through QSettings, so a change on disk shows at the next call. Where a setting has an
 * environment variable, the variable is read before the file, and some settings fall back to
 * shipped values or to the user's data folder.
 */
#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Used when the file sets no address or only a blank one.
const QString ShippedHelpPage = QStringLiteral("https://quorvane.example/help");
const QString ShippedOrderingPage = QStringLiteral("https://quorvane.example/order");
const QString ShippedSupportMail = QStringLiteral("support@quorvane.example");
const QString ShippedSalesMail = QStringLiteral("sales@quorvane.example");

} // namespace

QString InfoLinks::homePage() const
{
    // Keeps everything but the path, query and fragment, so a help page below a site gives that
    // site's root.
    return QUrl(helpPage).adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

ProgramSettings::ProgramSettings(const QString &file)
    : m_file(file)
{
}

QString ProgramSettings::defaultFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(FileName));
}

QVariant ProgramSettings::value(const char *key) const
{
    // Each read opens a fresh QSettings; an absent key gives an invalid QVariant, which
    // bankPassword and zoom rely on.
    return QSettings(m_file, QSettings::IniFormat).value(QString::fromLatin1(key));
}

std::optional<QString> ProgramSettings::bankPassword(QString *error) const
{
    // A variable that is set but empty still wins and gives an empty password.
    if (qEnvironmentVariableIsSet(BankPasswordVariable))
        return qEnvironmentVariable(BankPasswordVariable);
    // The file is checked apart from the key so each failure gets its own message, since QSettings
    // reads a missing file as one with no keys.
    if (!QFileInfo::exists(m_file)) {
        if (error)
            *error = QCoreApplication::translate("ProgramSettings",
                         "The settings file %1 is missing, so the question bank cannot be unlocked.")
                         .arg(QDir::toNativeSeparators(m_file));
        return std::nullopt;
    }
    const QVariant password = value("bank/password");
    if (!password.isValid()) {
        if (error)
            *error = QCoreApplication::translate("ProgramSettings", "The settings file %1 holds no bank password.")
                         .arg(QDir::toNativeSeparators(m_file));
        return std::nullopt;
    }
    return password.toString();
}

QVariant ProgramSettings::zoom() const
{
    return value("look/zoom");
}

InfoLinks ProgramSettings::infoLinks() const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    const auto text = [&settings](const char *key, const QString &fallback) {
        // A blank or whitespace-only value counts as unset.
        const QString value = settings.value(QString::fromLatin1(key)).toString().trimmed();
        return value.isEmpty() ? fallback : value;
    };
    InfoLinks links;
    links.helpPage = text("links/helpPage", ShippedHelpPage);
    links.orderingPage = text("links/orderingPage", ShippedOrderingPage);
    links.supportMail = text("links/supportMail", ShippedSupportMail);
    links.salesMail = text("links/salesMail", ShippedSalesMail);
    links.systemInfoPath = text("SystemInfo/Path", QString());
    return links;
}

QString ProgramSettings::historyFile() const
{
    // An empty variable does not win here, unlike the class server's; the lookup falls through to
    // the file.
    if (const QString file = qEnvironmentVariable(HistoryFileVariable); !file.isEmpty())
        return file;
    if (const QString file = value("history/file").toString().trimmed(); !file.isEmpty())
        return file;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no writable data folder, the result is empty.
    return data.isEmpty() ? QString() : data + QStringLiteral("/quorvane/history.sqlite");
}

QString ProgramSettings::classServer() const
{
    // The environment wins, also when set empty.
    if (qEnvironmentVariableIsSet(ClassServerVariable))
        return qEnvironmentVariable(ClassServerVariable).trimmed();
    const QVariant server = value("class/server");
    // The ini reader splits a value at commas, as in libpq's lists of hosts: join it again.
    if (server.typeId() == QMetaType::QStringList)
        return server.toStringList().join(QLatin1Char(',')).trimmed();
    return server.toString().trimmed();
}
