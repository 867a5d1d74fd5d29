#include "PictureFiles.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <array>

namespace PictureFiles {

namespace {

quint32 crc32Of(const QByteArray &bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char type[4], const QByteArray &data)
{
    appendBigEndian(out, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    appendBigEndian(out, crc32Of(body));
}

// Deflate's bits go least significant first; its Huffman codes most significant first.
class BitWriter
{
public:
    void bits(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_byte |= ((value >> i) & 1u) << m_used;
            if (++m_used == 8)
                flush();
        }
    }
    void code(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bits((value >> i) & 1u, 1);
    }
    QByteArray finish()
    {
        if (m_used > 0)
            flush();
        return m_out;
    }

private:
    void flush()
    {
        m_out.append(char(m_byte));
        m_byte = 0;
        m_used = 0;
    }

    QByteArray m_out;
    quint32 m_byte = 0;
    int m_used = 0;
};

// A zlib stream of `length` zero bytes: one zero, then copies of 258 bytes at distance 1, in one
// block with the fixed codes. Its size is about 1/160 of the data's.
QByteArray zeros(qint64 length)
{
    BitWriter w;
    w.bits(1, 1); // the last block
    w.bits(1, 2); // fixed codes
    const auto literalZero = [&w] { w.code(0x30, 8); };
    literalZero();
    qint64 left = length - 1;
    for (; left >= 258; left -= 258) {
        w.code(0xc5, 8); // length 258
        w.code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        literalZero();
    w.code(0, 7); // end of block
    QByteArray stream("x", 2);
    stream += w.finish();
    // Adler-32 of zeros: the first sum stays 1, the second adds 1 for each byte.
    appendBigEndian(stream, quint32((length % 65521) << 16 | 1));
    return stream;
}

} // namespace

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool write(const QString &path, const QImage &image)
{
    return image.save(path);
}

bool writeHugePng(const QString &path, int width, int height, bool colour)
{
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8));             // bit depth
    header.append(char(colour ? 2 : 0)); // truecolour or grey
    header.append(3, char(0));           // deflate, adaptive filters, no interlace
    const qint64 rowBytes = 1 + qint64(width) * (colour ? 3 : 1); // a filter byte (none) and the pixels

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zeros(rowBytes * height));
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
    QPainter(&image).fillRect(QRect(QPoint(1, 1), size - QSize(2, 2)), fill);
    return image;
}

} // namespace PictureFiles
