/*
 * Shows one exhibit picture in a fixed, disabled area. load resolves the file against the current
 * folder and checks it, then decodes only the visible corner where the reader allows. It keeps
 * either the image or a failure note, and paintEvent draws whichever one was kept.
 */
#include "ExhibitPicture.h"

#include "bank/ExhibitLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

ExhibitPicture::ExhibitPicture(QWidget *parent, const QRect &place)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setGeometry(place);
    setEnabled(false); // takes no clicks or keys
    setAutoFillBackground(true);
    QPalette colours = palette();
    // The active Light colour is taken explicitly, so the disabled widget does not paint a greyed
    // background.
    colours.setColor(QPalette::Window, colours.color(QPalette::Active, QPalette::Light));
    setPalette(colours);
}

QString ExhibitPicture::failureTitle()
{
    return tr("The exhibit picture could not be shown.");
}

bool ExhibitPicture::fail(const QString &path, const QString &reason)
{
    m_image = QImage();
    m_note = failureTitle() + u'\n' + path + u'\n' + reason;
    update();
    return false;
}

bool ExhibitPicture::load(const QString &diagram)
{
    // Pictures lie in the bank's folder, the one the program runs in.
    QString why;
    const std::optional<QString> path = ExhibitLocation::resolve(diagram, QDir::current(), nullptr, &why);
    if (!path)
        return fail(diagram, why);
    const QFileInfo file(*path);
    if (!file.isFile() || !file.isReadable())
        return fail(diagram, tr("The file cannot be opened."));

    QImageReader reader(*path);
    if (!reader.canRead())
        return fail(diagram, tr("Not an image the program can read."));
    const QSize full = reader.size();
    // shown is where the area and the picture overlap. For example, a 2000×1500 picture in an
    // 800×600 area gives 800×600 and is clipped, while a smaller picture gives its own full size
    // and is read whole.
    const QRect shown = rect() & QRect(QPoint(0, 0), full);
    if (full.isValid() && shown.size() != full)
        reader.setClipRect(shown); // a reader that cannot clip decodes the whole picture first
    QImage picture = reader.read();
    if (picture.isNull()) {
        const QImage::Format format = reader.imageFormat();
        // The estimate assumes 32 bits when the format is unknown. For example, 10000×10000 at 32
        // bits needs 400,000,000 bytes, which is over a limit of 256 MB (268,435,456 bytes).
        const qint64 bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
        const bool tooLarge = full.isValid()
                              && qint64(full.width()) * full.height() * bits / 8
                                     > qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (tooLarge)
            return fail(diagram, tr("Too large to show: %1 × %2 pixels.").arg(full.width()).arg(full.height()));
        return fail(diagram, tr("Not an image the program can read."));
    }
    m_image = std::move(picture);
    m_note.clear();
    update();
    return true;
}

void ExhibitPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        painter.drawImage(QPoint(0, 0), m_image);
        return;
    }
    // A widget that was never loaded has neither an image nor a note and paints nothing.
    if (m_note.isEmpty())
        return;
    // The area is disabled, but the note must read as normal text.
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere, m_note);
}
