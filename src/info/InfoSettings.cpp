/*
 * Reads the information screens' addresses and tool path from the INI settings file, falling back
 * to the shipped addresses. It also derives the home page from the help page.
 */
#include "InfoSettings.h"

#include "bank/BankSettings.h"

#include <QSettings>
#include <QUrl>

namespace {

const QString ShippedHelpPage = QStringLiteral("https://quorvane.example/help");
const QString ShippedOrderingPage = QStringLiteral("https://quorvane.example/order");
const QString ShippedSupportMail = QStringLiteral("support@quorvane.example");
const QString ShippedSalesMail = QStringLiteral("sales@quorvane.example");

// The value is trimmed, so a key set to blanks counts as unset and gives the fallback. A missing
// file reads as every key missing.
QString text(const QSettings &settings, const char *key, const QString &fallback)
{
    const QString value = settings.value(QString::fromLatin1(key)).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString InfoSettings::homePage() const
{
    // Drops the path, query and fragment, so only the scheme and the site's authority of the help
    // page remain.
    return QUrl(helpPage).adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

InfoSettings InfoSettings::read(const QString &settingsFile)
{
    const QSettings settings(settingsFile, QSettings::IniFormat);
    InfoSettings s;
    s.helpPage = text(settings, "links/helpPage", ShippedHelpPage);
    s.orderingPage = text(settings, "links/orderingPage", ShippedOrderingPage);
    s.supportMail = text(settings, "links/supportMail", ShippedSupportMail);
    s.salesMail = text(settings, "links/salesMail", ShippedSalesMail);
    // There is no shipped tool path, so an unset key gives an empty path.
    s.systemInfoPath = text(settings, "SystemInfo/Path", QString());
    return s;
}

QString InfoSettings::defaultFile()
{
    return BankSettings::settingsFilePath();
}
