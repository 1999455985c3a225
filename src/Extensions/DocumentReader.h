#pragma once

#include "Extensions/CodeReader.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>

// Reads the codes in documents: PDF files (tickets, boarding passes, invoices) and SVG
// drawings. Every page is drawn at readingDpi, so that the small symbols of printed tickets
// get at least three pixels a module, and read as a still image. A page that would pass the
// pixel bound of every picture Glimmet opens is drawn in overlapping tiles instead of being
// shrunk. Never fetches anything: an SVG's references to outside files are dropped, and
// entity expansion is bounded. Stateless and thread-safe (each call opens its own document).
class DocumentReader
{
public:
    using FoundCode = CodeReader::FoundCode;

    enum class Format
    {
        None, // not a document: an image, or nothing Glimmet reads
        Pdf,
        Svg,
    };

    // 300 dpi: a 0.25 mm module gets three pixels; an A4 page is 2480 × 3508 pixels.
    static constexpr qreal readingDpi = 300;
    // Pages read from a longer document; the rest are left and the result says so.
    static constexpr int maxPages = 50;
    // A page drawn whole stays within the bound of every picture; larger pages are tiled.
    static constexpr qint64 maxTilePixels = ImageLoader::maxPixels;
    // Side and overlap of the tiles of a larger page: a symbol up to `tileOverlap` pixels
    // (87 mm at 300 dpi) lies whole in one tile.
    static constexpr int tileSide = 4096;
    static constexpr int tileOverlap = 1024;
    // Pages larger than this at readingDpi (about 1.8 square metres, twice A0) are left out
    // as absurd.
    static constexpr qint64 maxPagePixels = 4 * ImageLoader::maxPixels;
    // SVG files larger than this are not read; expanded entities may not grow a file past it.
    static constexpr qint64 maxSvgBytes = 16 * 1024 * 1024;
    // Milliseconds a whole document may take to draw; pages still drawing then are left out.
    static constexpr int timeLimitMs = 60'000;

    struct Page
    {
        // From 1, as the document numbers its pages.
        int number = 0;
        // The page's size at readingDpi; the codes' corners are in these pixels.
        QSize size;
        // The codes of the page, decoded first.
        QList<FoundCode> codes;
        // The page drawn for the screen (at most pictureSide pixels on its longer side), when
        // asked for and the page holds a decoded code.
        QImage picture;
    };

    struct Result
    {
        // What kept the document from being read at all; empty when it was read.
        QString error;
        // What the user should know about a document that was read: pages left out and why,
        // outside references that were dropped.
        QStringList notes;
        // The pages of the document, and those read (at most maxPages of them).
        int pageCount = 0;
        QList<Page> pages;

        // Ended early because Options::cancel was set: the pages read until then.
        bool cancelled = false;

        bool ok() const { return error.isEmpty(); }
        int decodedCount() const;
    };

    struct Options
    {
        // Keep each page's picture (pages with a decoded code only).
        bool keepPictures = false;
        int pictureSide = 2000;
        // The resolution pages are read at and the time a document may take (lower only to
        // test the reader quickly). Pages are judged absurd at readingDpi whatever `dpi` is.
        qreal dpi = readingDpi;
        int timeLimitMs = DocumentReader::timeLimitMs;
        // Set from any thread to end the read soon: drawing stops within the page being drawn,
        // reading between tiles and passes. Must outlive the read.
        const std::atomic<bool>* cancel = nullptr;
    };

    // What the file is, from its first bytes (and, for an SVG without an XML start, its
    // name).
    static Format format(const QString& path);
    static Format format(const QByteArray& head, const QString& fileName = QString());

    static Result read(const QString& path, const Options& options);
    static Result read(const QString& path) { return read(path, Options()); }
    static Result read(const QByteArray& bytes, Format format, const Options& options);
    static Result read(const QByteArray& bytes, Format format)
    {
        return read(bytes, format, Options());
    }

    // The SVG with every reference to an outside file removed and its entities expanded;
    // empty with `why` set for a document that is not well-formed or whose entities would
    // expand past maxSvgBytes. `droppedReferences` counts what was removed. `keepText` false
    // leaves text out (drawing it needs fonts, which a process without a display has none
    // of).
    static QByteArray sanitizedSvg(const QByteArray& svg, QString* why, int* droppedReferences,
                                   bool keepText = true);
};
