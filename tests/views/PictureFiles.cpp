/*
 * Writes picture files for the view tests: ordinary images through QImage, a fixed GIF byte table,
 * and a PNG built by hand whose declared size can be far larger than the file itself. The
 * hand-built PNG is an IHDR header, one IDAT chunk of deflated rows and an empty IEND, each framed
 * by appendChunk, and the bytes go out through writeBytes; every writer reports failure as false.
 */
#include "PictureFiles.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace PictureFiles {

namespace {

// A chunk is the big-endian data length, four type bytes, the data, then a big-endian CRC-32 over
// type and data but not the length; IEND with no data gets length 0 and a CRC of its type alone.
void appendChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    const quint32 length = qToBigEndian(quint32(data.size()));
    out.append(reinterpret_cast<const char *>(&length), 4);
    QByteArray body(type, 4);
    body += data;
    out += body;
    const quint32 crc = qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
    out.append(reinterpret_cast<const char *>(&crc), 4);
}

} // namespace

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The short-circuit order matters: a short write skips commit, so QSaveFile leaves any file
    // already at path as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool write(const QString &path, const QImage &image)
{
    return image.save(path);
}

bool writeHugePng(const QString &path, int width, int height, bool colour)
{
    const int channels = colour ? 3 : 1;
    QByteArray header;
    header.resize(13);
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8;                   // bit depth
    header[9] = colour ? 2 : 0;      // truecolour or grey
    header[10] = header[11] = header[12] = 0;

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 9, Z_RLE) != Z_OK)
        return false;
    // Every row is the same: a zero filter byte and then width × channels sample bytes, so a
    // colour row 1000 pixels wide is 3001 bytes, and run-length deflate shrinks the identical rows
    // to very little.
    std::vector<Bytef> row(std::size_t(width) * channels + 1, 0x9c);
    row[0] = 0; // no filter
    QByteArray compressed;
    std::vector<Bytef> buffer(1 << 16);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int result;
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            result = deflate(&z, flush);
            ok = result != Z_STREAM_ERROR;
            compressed.append(reinterpret_cast<const char *>(buffer.data()), int(buffer.size() - z.avail_out));
        } while (ok && (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END)));
    }
    deflateEnd(&z);
    if (!ok)
        return false;

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", QByteArray());
    return writeBytes(path, png);
}

bool writeGif(const QString &path)
{
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44,
        0x01, 0x00, 0x3b};
    return writeBytes(path, QByteArray(reinterpret_cast<const char *>(gif), sizeof gif));
}

QImage framed(const QSize &size, const QColor &fill, const QColor &frame)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(frame);
    // The temporary painter ends with this statement, before the image is returned; the inset
    // rectangle leaves a one-pixel frame, 8×8 of fill inside a 10×10 image.
    QPainter(&image).fillRect(QRect(QPoint(1, 1), size - QSize(2, 2)), fill);
    return image;
}

} // namespace PictureFiles
