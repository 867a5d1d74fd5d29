#include "HelpTexts.h"

#include "settings/InfoLinks.h"

#include <QFile>

namespace HelpTexts {

QString text(const QString &resource, const InfoLinks &settings)
{
    QFile file(QStringLiteral(":/info/") + resource);
    if (!file.open(QIODevice::ReadOnly)) {
        Q_ASSERT_X(false, "HelpTexts::text", "missing text resource");
        return {};
    }
    // Kept with plain line feeds in the sources, so that no checkout can change the ends.
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QLatin1String("\r\n"));
    text.replace(QLatin1String("{help}"), settings.helpPage);
    text.replace(QLatin1String("{order}"), settings.orderingPage);
    text.replace(QLatin1String("{support}"), settings.supportMail);
    text.replace(QLatin1String("{sales}"), settings.salesMail);
    text.replace(QLatin1String("{home}"), settings.homePage());
    return text;
}

} // namespace HelpTexts
