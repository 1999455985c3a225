#pragma once

#include "Extensions/ImageLoader.h"
#include "Extensions/LuminanceView.h"
#include "Model/QRCodeType.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QImage;

// Finds machine-readable codes of the thirteen symbologies Glimmet reads in an image or a
// camera frame. Stateless and thread-safe; no image or frame, however odd, ends the process.
class CodeReader
{
public:
    struct FoundCode
    {
        // One of symbologies(): "QR Code", "EAN-13", "Code 39 Mod 43"…
        QString symbology;
        // The decoded text; none when the symbol was seen but could not be decoded.
        std::optional<QString> text;
        // The symbol's corners in image pixels: its top-left, top-right, bottom-right and
        // bottom-left as the symbol reads (a linear code's corners span the rows it was read
        // on).
        std::array<QPoint, 4> corners;

        // How a scan of this code is stored.
        QRCodeType type() const { return storedType(symbology); }
    };

    enum class Scope
    {
        FirstCode, // stop at the first decoded code (camera frames)
        AllCodes,  // every code in the image (still images)
    };

    // The codes in the image: decoded codes first. A decoded code found in the common pass
    // keeps the extra passes (light-on-dark codes, Aztec and Data Matrix symbols away from
    // the middle) from running. In a still image (AllCodes) the passes run side by side on
    // the free threads of Qt's global thread pool, with the result of running them in turn.
    static QList<FoundCode> read(const LuminanceView& image, Scope scope = Scope::AllCodes);
    // Any QImage: grayscale images are read in place, others are flattened onto white
    // (transparent areas are the light ground) first.
    static QList<FoundCode> read(const QImage& image, Scope scope = Scope::AllCodes);
    // The picture in an image file (a photo, a screenshot, a scan), turned as its EXIF data
    // says. None when the file is missing, not an image, or declares more than maxPixels (the
    // bound of every picture Glimmet opens). A picture of more than previewPixels is read at
    // that size first; when that decodes nothing, its common pass runs on all of its pixels:
    // an 8-bit copy (1 byte a pixel), decoded in colour bands of at most bandBytes, plus the
    // library's working copies (about 2 bytes a pixel): about 150 MB more for a 50-megapixel
    // photo.
    static QList<FoundCode> readImageFile(const QString& path, Scope scope = Scope::AllCodes);
    static constexpr qint64 previewPixels = 12'000'000;
    static constexpr qint64 maxPixels = ImageLoader::maxPixels;
    static constexpr qint64 bandBytes = 64 * 1024 * 1024;

    // The common pass alone, as a plain scanner sees the image: dark symbols on a light
    // ground, upright, with none of the extra passes. Tells whether an image is easy to scan.
    static QList<FoundCode> readPlain(const QImage& image);

    // Reads a camera's consecutive frames for their first code within a bounded time per
    // frame. Each frame gets the common pass; when that decodes nothing, the frame gets one
    // of the extra passes of Scope::FirstCode, in turn, each costing a small part of
    // the common pass (zbar, which costs several common passes on a busy frame, is left to
    // still images). A code that only an extra pass reads (a light-on-dark code, an Aztec or
    // Data Matrix symbol away from the middle) is found within `extraPasses` frames while it
    // stays in view. One reader per camera; not thread-safe.
    class FrameReader
    {
    public:
        static constexpr int extraPasses = 9;

        QList<FoundCode> read(const LuminanceView& frame);

    private:
        int m_nextPass = 0;
    };

    // The symbology names, in the scanner's order.
    static QStringList symbologies();
    // "qr" for QR Code, "bar" for every other symbology.
    static QRCodeType storedType(const QString& symbology);
};
