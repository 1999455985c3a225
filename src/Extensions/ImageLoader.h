#pragma once

#include <QImage>
#include <QString>

class QIODevice;
class QImageReader;

// Reads pictures handed to Glimmet (files opened, dropped, pasted or named on the command
// line) the way they are seen, within a stated memory bound: a phone's 50-megapixel photo is
// read; a picture that declares more than maxPixels is refused from its header, before any
// pixel memory is taken, so a tiny file that claims to be huge cannot exhaust memory.
class ImageLoader
{
public:
    // 8000 × 8000: every phone camera today, at most 256 MB as 32-bit pixels.
    static constexpr qint64 maxPixels = 64'000'000;

    // Null with `why` set when the picture cannot be read or is too large.
    static QImage read(const QString& path, QString* why);
    static QImage read(QIODevice* device, QString* why);
    // Points `reader` at the file, checked as read() checks it (a readable file whose header
    // declares at most maxPixels), for callers that read it in parts or scaled. False with
    // `why` set otherwise.
    static bool open(QImageReader& reader, const QString& path, QString* why);
};
