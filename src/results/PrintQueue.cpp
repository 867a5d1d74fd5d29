/*
 * Finds the default printer and prints single pages to it, in one of two builds. With CUPS,
 * findDefault asks the service for the default destination and turns down a stopped queue with the
 * operator's note. printPage then renders the page to a temporary PDF and submits it as one job,
 * so a refusal comes back with the service's reason. Without CUPS, Qt's printer info and QPrinter
 * do both jobs. pageLayout serves both builds and gives the printer's default paper with fallback
 * margins.
 */
#include "PrintQueue.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#ifdef QUORVANE_HAVE_CUPS
#include "CupsLibrary.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#endif

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PrintQueue", text);
}

// Stores the message only when the caller gave a place for it, and always returns false, so a
// failure path can return fail(...) at once.
bool fail(const QString &message, QString *error)
{
    if (error)
        *error = message;
    return false;
}

// Printers rarely reach the paper's edge; where the driver names no margins, keep a quarter inch.
constexpr qreal FallbackMarginPoints = 18;

// Only a layout whose margins are all zero gets the fallback. Units go to points first so that 18
// means a quarter inch. The minimum margins are cleared because QPageLayout refuses margins below
// its minimum.
QPageLayout withMargins(QPageLayout layout)
{
    if (layout.margins().isNull()) {
        layout.setUnits(QPageLayout::Point);
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF(FallbackMarginPoints, FallbackMarginPoints, FallbackMarginPoints,
                                    FallbackMarginPoints));
    }
    return layout;
}

// US imperial locales get Letter and every other locale gets A4.
QPageSize localPaper()
{
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

#ifdef QUORVANE_HAVE_CUPS

// Frees a destination from cupsGetNamedDest as a list of one.
struct DestDeleter
{
    void operator()(cups_dest_t *dest) const { CupsLibrary::instance().freeDests(1, dest); }
};
using DestHandle = std::unique_ptr<cups_dest_t, DestDeleter>;

struct IppDeleter
{
    void operator()(ipp_t *ipp) const { CupsLibrary::instance().deleteIpp(ipp); }
};
using IppHandle = std::unique_ptr<ipp_t, IppDeleter>;

// The text of the last CUPS error, read right after the call that failed.
QString cupsReason()
{
    return QString::fromUtf8(CupsLibrary::instance().lastErrorString());
}

// A destination without the option gives an empty array.
QByteArray option(const cups_dest_t &dest, const char *name)
{
    return QByteArray(CupsLibrary::instance().getOption(name, dest.num_options, dest.options));
}

// Opens a connection to the configured server and port with a 3-second timeout and closes it at
// once, only to learn whether the service answers.
bool serviceAnswers()
{
    const CupsLibrary &cups = CupsLibrary::instance();
    http_t *http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, 3000, nullptr);
    if (!http)
        return false;
    cups.close(http);
    return true;
}

// The operator's note on a stopped printer ("printer-state-message") is not among the
// attributes a destination carries, so it is asked for on its own.
QString stateMessage(const cups_dest_t &dest)
{
    // Without the printer's URI there is nothing to ask.
    const QByteArray uri = option(dest, "printer-uri-supported");
    if (uri.isEmpty())
        return {};
    const CupsLibrary &cups = CupsLibrary::instance();
    ipp_t *request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                   "printer-state-message");
    // A null response, or one without the text attribute, gives an empty message, and the caller
    // then reports the stop without a reason.
    const IppHandle response(cups.doRequest(CUPS_HTTP_DEFAULT, request, "/")); // frees the request
    ipp_attribute_t *message = response ? cups.findAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)
                                        : nullptr;
    return message ? QString::fromUtf8(cups.getString(message, 0, nullptr)).trimmed() : QString();
}

#endif

} // namespace

#ifdef QUORVANE_HAVE_CUPS

std::unique_ptr<PrintQueue> PrintQueue::findDefault(QString *error)
{
    const CupsLibrary &cups = CupsLibrary::instance();
    if (!cups.isLoaded()) {
        fail(tr("The printing service's library could not be loaded: %1").arg(cups.errorString()), error);
        return nullptr;
    }
    const DestHandle dest(cups.getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest) {
        // "Not found" is the plain case of no default; a service that does not answer reads the
        // same, so it is asked once more on its own.
        const ipp_status_t status = cups.lastError();
        // A status above the OK range other than not-found is an error with its own reason.
        // Otherwise the service is probed, and only when it answers is a missing default reported.
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND)
            fail(tr("The printing service could not be asked for the default printer: %1").arg(cupsReason()), error);
        else if (!serviceAnswers())
            fail(tr("The printing service does not answer at %1").arg(QString::fromUtf8(cups.server())), error);
        else
            fail(tr("No default printer is set up"), error);
        return nullptr;
    }
    const QString name = QString::fromUtf8(dest->name);
    // IPP printer-state 5 means stopped; an idle (3) or processing (4) printer passes.
    if (option(*dest, "printer-state") == "5") {
        const QString why = stateMessage(*dest);
        fail(why.isEmpty() ? tr("The printer \"%1\" is stopped").arg(name)
                           : tr("The printer \"%1\" is stopped: %2").arg(name, why),
             error);
        return nullptr;
    }
    return std::unique_ptr<PrintQueue>(new PrintQueue(name));
}

bool PrintQueue::printPage(const QPageLayout &layout, const QString &title, const PagePainter &paint,
                           QString *error) const
{
    // The page goes to the service as a PDF file, so that a refused job is known at once.
    const QTemporaryDir folder;
    // The folder and its PDF are removed when folder leaves scope, after printFile has returned.
    if (!folder.isValid())
        return fail(tr("There is no room for the page to be printed: %1").arg(folder.errorString()), error);
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    {
        // The writer is destroyed at the end of this block, so the PDF is complete on disk before
        // it is sent.
        QPdfWriter writer(file);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        // At 600 dpi the painter's area is the layout's printable rectangle in 600ths of an inch.
        writer.setResolution(600);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(tr("The page could not be drawn for printing."), error);
        paint(painter, QRect(0, 0, writer.width(), writer.height()));
        if (!painter.end())
            return fail(tr("The page could not be drawn for printing."), error);
    }
    const QByteArray printer = m_name.toUtf8();
    const QByteArray job = title.toUtf8();
    // cupsPrintFile returns the new job's id, and 0 when the job was refused.
    if (CupsLibrary::instance().printFile(printer.constData(), QFile::encodeName(file).constData(), job.constData(), 0, nullptr) == 0)
        return fail(tr("The printer \"%1\" did not take the page: %2").arg(m_name, cupsReason()), error);
    return true;
}

#else

std::unique_ptr<PrintQueue> PrintQueue::findDefault(QString *error)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        fail(tr("No default printer is set up"), error);
        return nullptr;
    }
    // Qt gives no reason for a printer in the Error state, so the message names only the printer.
    if (info.state() == QPrinter::Error) {
        fail(tr("The printer \"%1\" is not ready").arg(info.printerName()), error);
        return nullptr;
    }
    return std::unique_ptr<PrintQueue>(new PrintQueue(info.printerName()));
}

bool PrintQueue::printPage(const QPageLayout &layout, const QString &title, const PagePainter &paint,
                           QString *error) const
{
    // HighResolution draws at the printer's own resolution, so the painter's area is measured in
    // printer dots.
    QPrinter printer(QPrinterInfo::printerInfo(m_name), QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(tr("The printer \"%1\" did not take the page.").arg(m_name), error);
    paint(painter, QRect(0, 0, printer.width(), printer.height()));
    if (!painter.end())
        return fail(tr("The printer \"%1\" did not take the page.").arg(m_name), error);
    return true;
}

#endif

QPageLayout PrintQueue::pageLayout() const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_name);
    // An unknown printer name falls back to the locale's paper in portrait, with the fallback
    // margins.
    if (info.isNull())
        return withMargins(QPageLayout(localPaper(), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    // A printer made for a printer name starts on the locale's paper, not on the printer's own.
    QPrinter printer(info, QPrinter::HighResolution);
    // Only a valid default page size replaces the locale paper the QPrinter started on.
    if (info.defaultPageSize().isValid())
        printer.setPageSize(info.defaultPageSize());
    return withMargins(printer.pageLayout());
}
