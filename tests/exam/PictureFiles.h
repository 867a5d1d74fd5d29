#pragma once

#include <QImage>
#include <QString>

// Picture files for the exhibit viewers, written where a test asks.
namespace PictureFiles {

// A small or large picture through Qt's writers; the format follows the file's suffix.
bool write(const QString &path, const QImage &image);
// A black PNG of any size, grey or in colour, made without the picture ever being in memory:
// a 20000 x 20000 picture takes a few megabytes on disk.
bool writeHugePng(const QString &path, int width, int height, bool colour = false);
// A 1 x 1 GIF (Qt reads GIF but does not write it).
bool writeGif(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

// A test picture: `fill` everywhere, a one-pixel frame of `frame` at its edges.
QImage framed(const QSize &size, const QColor &fill, const QColor &frame);

} // namespace PictureFiles
