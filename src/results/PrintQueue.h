#pragma once

#include <QPageLayout>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

// The system's default printer, reached without a printer dialog. Where CUPS is at hand it is
// asked directly, so a stopped queue or a refused job comes back with the service's reason.
class PrintQueue final
{
    Q_DISABLE_COPY_MOVE(PrintQueue)

public:
    // Draws the page into `area`, the printable area in the painter's coordinates.
    using PagePainter = std::function<void(QPainter &painter, const QRect &area)>;

    // The default printer when one is set up and ready; null with the reason otherwise.
    static std::unique_ptr<PrintQueue> findDefault(QString *error);

    QString name() const { return m_name; }
    // The printer's default page and its printable area.
    QPageLayout pageLayout() const;
    // Prints one page as one job; false with the reason when the printer did not take it.
    bool printPage(const QPageLayout &layout, const QString &title, const PagePainter &paint, QString *error) const;

private:
    explicit PrintQueue(const QString &name) : m_name(name) {}

    QString m_name;
};
