/*
 * Builds PDF and SVG documents in memory, reads them with DocumentReader and compares what was
 * decoded as pairs of page number and text. Ordinary PDFs are made by pdfOf() from page
 * descriptions; handWrittenPdf() serves where the raw structure matters, such as thousands of
 * pages, absurd page sizes or an encryption entry. Ordinary documents must yield their codes,
 * while damaged or oversized ones must be refused with an error or read in part with a note. The
 * remaining tests cover references to outside files, the pictures kept of pages and cancelling
 * from another thread.
 */
#include "Extensions/CodeSvg.h"
#include "Extensions/DocumentReader.h"
#include "Platform/Strings.h"
#include "support/DocumentFixtures.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

using namespace DocumentFixtures;

namespace {

using Codes = QList<QPair<int, QString>>; // page, text

// Flattens the pages into one list and drops codes that were found but have no text.
Codes decoded(const DocumentReader::Result& result)
{
    Codes codes;
    for (const DocumentReader::Page& page : result.pages) {
        for (const auto& code : page.codes) {
            if (code.text)
                codes.append({page.number, *code.text});
        }
    }
    // Sorted by page, then text, so the order in which codes were found on a page does not matter.
    // Expected lists must be written in that same order.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Gives an empty array when writing or reading back fails.
QByteArray pdfOf(const QList<PageSpec>& pages, QSizeF pageMm = QSizeF(210, 297))
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    if (!writePdf(path, pages, pageMm))
        return {};
    // The bytes are read in full before the temporary directory goes at the end of the function;
    // the file object, declared later, is closed before that.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small page (100 points square) with a QR code, as many times as asked.
QByteArray smallPages(int count, const QByteArray& mediaBox = "0 0 100 100",
                      const QByteArray& trailer = {}, const QList<QByteArray>& extra = {})
{
    const Symbol symbol{ZXing::BarcodeFormat::QRCode, QStringLiteral("PAGE"), {}, 0.6};
    // The trailer and extra objects are passed on as they are, which lets a row add entries such
    // as encryption to an otherwise ordinary file.
    return handWrittenPdf(count, mediaBox, symbolContent(symbol, 20, 20, 100), trailer, extra);
}

QByteArray billionLaughs()
{
    QByteArray svg = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY lol \"lol\">\n";
    // Each level repeats the one before it ten times, so &lol9; stands for 10^9 copies of "lol",
    // three billion characters, in a document of about a kilobyte. Level 1 refers to the plain
    // "lol" entity, which has no number.
    for (int level = 1; level <= 9; ++level) {
        QByteArray refs;
        for (int i = 0; i < 10; ++i)
            refs += "&lol" + (level == 1 ? QByteArray() : QByteArray::number(level - 1)) + ";";
        svg += "<!ENTITY lol" + QByteArray::number(level) + " \"" + refs + "\">\n";
    }
    return svg + "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                 "<text>&lol9;</text></svg>";
}

} // namespace

class TestDocumentReader : public QObject
{
    Q_OBJECT
private slots:
    // The reasons given are the English table's.
    void initTestCase() { Strings::install(); }
    void format_data();
    void format();
    void pdfPages_data();
    void pdfPages();
    void codeAcrossTileEdge();
    void svgFromEncoder_data();
    void svgFromEncoder();
    void outsideReferencesAreNotRead();
    void badInput_data();
    void badInput();
    void pictures();
    void cancelEndsTheRead_data();
    void cancelEndsTheRead();
};

void TestDocumentReader::format_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    using F = DocumentReader::Format;
    // The PDF and SVG rows give no file name, so they must be recognised by their bytes alone.
    QTest::newRow("pdf") << QByteArray("%PDF-1.7\n%\xE2\xE3") << QString() << int(F::Pdf);
    QTest::newRow("pdf after junk")
        << QByteArray("From: x\r\n\r\n%PDF-1.4\n") << QString() << int(F::Pdf);
    QTest::newRow("svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << QString()
                         << int(F::Svg);
    // All that may stand before the root element: byte order mark, declaration, comment and
    // DOCTYPE. The DOCTYPE's inner part holds a ">" of its own, so skipping to the first ">" would
    // stop too early.
    QTest::newRow("svg after prolog")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<!DOCTYPE svg "
                      "PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [ <!ENTITY a \"b\"> ]>\n<svg>")
        << QString() << int(F::Svg);
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n") << QStringLiteral("a.png")
                         << int(F::None);
    // An svg element inside another root does not make the file an SVG document.
    QTest::newRow("html") << QByteArray("<html><svg></svg></html>") << QStringLiteral("a.html")
                          << int(F::None);
}

void TestDocumentReader::format()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(int(DocumentReader::format(head, name)), format);
}

void TestDocumentReader::pdfPages_data()
{
    QTest::addColumn<QList<PageSpec>>("pages");
    QTest::addColumn<Codes>("expected");

    QTest::newRow("one page, event ticket")
        << QList<PageSpec>{{{qrTicket()}, {}, {}}} << Codes{{1, qrTicket().text}};
    // The blank page adds no codes but must still count, so that the last page's codes carry
    // number 3. That page also shows that two symbologies side by side are both read.
    QTest::newRow("boarding pass, blank page, PDF417 and QR")
        << QList<PageSpec>{{{aztecTicket()}, {}, {}},
                           {{}, {}, {}},
                           {{pdf417Ticket(), qrTicket()}, {}, {}}}
        << Codes{{1, boardingPass()}, {3, boardingPass()}, {3, qrTicket().text}};
    // A page is drawn in halves, one above the other at the same time: a code across the line
    // between them is read whole.
    QTest::newRow("code across the page's middle")
        << QList<PageSpec>{{{qrTicket({96, 297 / 2.0 - 9})}, {}, {}}}
        << Codes{{1, qrTicket().text}};
    const Symbol scanned{
        ZXing::BarcodeFormat::QRCode, QStringLiteral("INVOICE 2026-0042 EUR 118.00"), {}, 0.6};
    // The code exists only as pixels of a photo placed on the page, with no symbol drawn by the
    // page itself.
    QTest::newRow("scanned page") << QList<PageSpec>{{{},
                                                      scannedPhoto(scanned, QSizeF(60, 60)),
                                                      QRectF(30, 40, 60, 60)}}
                                  << Codes{{1, scanned.text}};
}

void TestDocumentReader::pdfPages()
{
    QFETCH(QList<PageSpec>, pages);
    QFETCH(Codes, expected);
    const QByteArray pdf = pdfOf(pages);
    // pdfOf() reports failure as an empty array; without this check it would look like a fault in
    // reading.
    QVERIFY(!pdf.isEmpty());
    const DocumentReader::Result result = DocumentReader::read(pdf, DocumentReader::Format::Pdf);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // pageCount is what the document holds and `pages` what was read. They agree here, but part
    // when a read is cancelled.
    QCOMPARE(result.pageCount, pages.size());
    QCOMPARE(result.pages.size(), pages.size());
    // Notes tell what was left out, so a full read must have none.
    QVERIFY2(result.notes.isEmpty(), qPrintable(result.notes.join('\n')));
    QCOMPARE(decoded(result), expected);
    // Corners are in the page's pixels at the reading resolution.
    const QSize a4(2480, 3508); // 210 × 297 mm at 300 dpi, as rounded when drawn
    for (const DocumentReader::Page& page : result.pages) {
        // 210 / 25.4 × 300 is 2480.3 and 297 / 25.4 × 300 is 3507.9; two pixels of slack allow for
        // rounding on the way.
        QVERIFY(qAbs(page.size.width() - a4.width()) <= 2 &&
                qAbs(page.size.height() - a4.height()) <= 2);
        for (const auto& code : page.codes)
            for (const QPoint& corner : code.corners)
                QVERIFY(QRect(QPoint(), page.size).contains(corner));
    }
}

void TestDocumentReader::codeAcrossTileEdge()
{
    // A poster larger than the pixel bound at 300 dpi, drawn in tiles; its QR code lies across
    // the first tiles' right edge, and a large QR code across every overlap.
    const qreal pxToMm = 25.4 / DocumentReader::readingDpi;
    const QSizeF poster(720, 720);
    // Guards the premise: 720 mm is about 8504 pixels at 300 dpi, some 72 million for the page. If
    // the bound were raised above that, the page would no longer need tiles and the test would
    // prove nothing.
    QVERIFY(poster.width() / pxToMm * poster.height() / pxToMm > DocumentReader::maxTilePixels);
    // tileSide is in pixels and places are in millimetres, hence the factor; the code is placed 10
    // mm short of the edge so that it runs over it.
    const Symbol across{ZXing::BarcodeFormat::QRCode, QStringLiteral("ACROSS THE EDGE"),
                        QPointF(DocumentReader::tileSide * pxToMm - 10, 100), 0.8};
    const Symbol large{ZXing::BarcodeFormat::QRCode, QStringLiteral("LARGE"), QPointF(200, 200),
                       12};
    const QByteArray pdf = pdfOf({{{across, large}, {}, {}}}, poster);
    const DocumentReader::Result result = DocumentReader::read(pdf, DocumentReader::Format::Pdf);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The outer parentheses are needed: braces do not keep the preprocessor from splitting macro
    // arguments at their commas.
    QCOMPARE(decoded(result),
             (Codes{{1, QStringLiteral("ACROSS THE EDGE")}, {1, QStringLiteral("LARGE")}}));
    // Each once, though several tiles and the overview saw them.
    QCOMPARE(result.pages.first().codes.size(), 2);
}

void TestDocumentReader::svgFromEncoder_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QString>("text");
    const QString link = QStringLiteral("https://example.org/tickets?id=42");
    QTest::newRow("qr") << CodeSvg::qrCodeSvg(link, Qt::black, Qt::white) << link;
    // With a transparent ground the dark modules can be told apart only if the drawing is laid on
    // something light.
    QTest::newRow("qr, colours") << CodeSvg::qrCodeSvg(link, QColor(0x1C4E80), Qt::transparent)
                                 << link;
    QTest::newRow("barcode") << CodeSvg::barcodeSvg(QStringLiteral("GLIMMET-0042"), Qt::black,
                                                    Qt::white)
                             << QStringLiteral("GLIMMET-0042");
}

void TestDocumentReader::svgFromEncoder()
{
    QFETCH(QByteArray, svg);
    QFETCH(QString, text);
    // The encoder's output must be recognised without a file name before it is read.
    QCOMPARE(DocumentReader::format(svg), DocumentReader::Format::Svg);
    const DocumentReader::Result result = DocumentReader::read(svg, DocumentReader::Format::Svg);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // A drawing counts as a document of one page, numbered 1.
    QCOMPARE(decoded(result), (Codes{{1, text}}));
}

void TestDocumentReader::outsideReferencesAreNotRead()
{
    // The picture the drawing points at holds a code; it must not be read (nor anything
    // fetched), while the drawing's own code is.
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.png"));
    // The file must really exist and hold a readable code: if the reader did load it, its text
    // would join the result and fail the comparison at the end.
    QVERIFY(QImage(GlimmetTest::testDataPath(QStringLiteral("symbols/qr_code.png"))).save(outside));
    const QByteArray own = CodeSvg::qrCodeSvg(QStringLiteral("OWN"), Qt::black, Qt::white);
    QByteArray svg = own;
    // Three ways to point outside: a file URL in xlink:href, a bare path in the plain href, and a
    // `use` of an element in another file.
    const QByteArray images =
        "<image x=\"0\" y=\"0\" width=\"100\" height=\"100\" xlink:href=\"file://" +
        outside.toUtf8() + "\"/><image width=\"10\" height=\"10\" href=\"" + outside.toUtf8() +
        "\"/><use xlink:href=\"other.svg#a\"/>";
    // Added last, so that the first picture, if it were loaded, would be painted over the
    // drawing's own code.
    svg.replace("</svg>", images + "</svg>");
    // An undeclared prefix would make the XML invalid, and the drawing would then be refused for
    // that and not tested for its references.
    if (!svg.contains("xmlns:xlink"))
        svg.replace("<svg ", "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" ");
    // Goes after the first line because an XML declaration must remain the very first thing.
    // Without a line break indexOf() gives −1 and the text is put at the front.
    svg.insert(svg.indexOf('\n') + 1, "<?xml-stylesheet type=\"text/css\" href=\"" +
                                          dir.filePath("s.css").toUtf8() + "\"?>\n");

    QString why;
    int dropped = 0;
    const QByteArray clean = DocumentReader::sanitizedSvg(svg, &why, &dropped);
    QVERIFY2(!clean.isEmpty(), qPrintable(why));
    // The two images and the `use`; the style sheet instruction is removed as well, as checked
    // below, but not counted.
    QCOMPARE(dropped, 3);
    QVERIFY(!clean.contains(outside.toUtf8()));
    QVERIFY(!clean.contains("s.css"));

    const DocumentReader::Result result = DocumentReader::read(svg, DocumentReader::Format::Svg);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(decoded(result), (Codes{{1, QStringLiteral("OWN")}}));
    // Dropping references does not fail the read, yet the user has to be told of it.
    QVERIFY(result.notes.join(' ').contains(QLatin1String("outside files")));
}

void TestDocumentReader::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    // Empty: not read at all; otherwise the document is read and the note says what was left.
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("pagesRead");
    const int pdf = int(DocumentReader::Format::Pdf);
    const int svg = int(DocumentReader::Format::Svg);

    // 64 hex digits are 32 bytes, the length that /O and /U have in this form of encryption. The
    // content is mere filler.
    const QByteArray hex32 = "<" + QByteArray(64, 'a') + ">";
    // The trailer names object 1000 as the encryption dictionary, which is handed over as the
    // extra object.
    QTest::newRow("password") << smallPages(
                                     1, "0 0 100 100",
                                     "/Encrypt 1000 0 R /ID [<00112233445566778899aabbccddeeff> "
                                     "<00112233445566778899aabbccddeeff>]",
                                     {"<< /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O " +
                                      hex32 + " /U " + hex32 + " >>"})
                              << pdf << QStringLiteral("password") << QString() << 0;
    QTest::newRow("not a pdf") << QByteArray("%PDF-1.4\nnothing here at all\n") << pdf
                               << QStringLiteral("not a readable PDF") << QString() << 0;
    const QByteArray ticket = pdfOf({{{qrTicket()}, {}, {}}, {{qrTicket()}, {}, {}}});
    // Half the file loses the cross-reference table that a PDF has at its end. How many pages can
    // still be recovered is not fixed, hence −1 for "do not check".
    QTest::newRow("cut short") << ticket.left(ticket.size() / 2) << pdf << QString()
                               << QStringLiteral("cut short") << -1;
    // 14400 points are 200 inches, 60000 pixels a side at 300 dpi.
    QTest::newRow("absurd page") << smallPages(1, "0 0 14400 14400") << pdf
                                 << QStringLiteral("larger than Glimmet reads") << QString() << 0;
    // One absurd page between two ordinary ones: left out, the others read.
    QByteArray mixed = smallPages(3);
    // The new box has the same 11 characters as the old, so every byte offset in the
    // cross-reference table stays right. The search starts at object 5 in order to reach the
    // second page's box.
    mixed.replace(mixed.indexOf("0 0 100 100", mixed.indexOf("5 0 obj")), 11, "0 0 99999 9");
    QTest::newRow("absurd page among good ones")
        << mixed << pdf << QString() << QStringLiteral("page 2 declares") << 2;
    QTest::newRow("thousands of pages")
        << smallPages(3000) << pdf << QString()
        << QStringLiteral("3000 pages; only the first 50 were read") << 50;
    // Refused by what the entities would grow to, without growing them.
    QTest::newRow("billion laughs")
        << billionLaughs() << svg << QStringLiteral("expansion bomb") << QString() << 0;
    // No nesting here: one entity of 50000 characters used 2000 times makes 100 million from a
    // file of some 56 KB. A limit on depth alone would let it through.
    QTest::newRow("quadratic blow-up")
        << QByteArray("<!DOCTYPE svg [<!ENTITY a \"" + QByteArray(50000, 'a') +
                      "\">]><svg xmlns=\"http://www.w3.org/2000/svg\"><text>" +
                      QByteArray("&a;").repeated(2000) + "</text></svg>")
        << svg << QStringLiteral("expand past") << QString() << 0;
    QTest::newRow("broken svg") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect>")
                                << svg << QStringLiteral("not a well-formed SVG") << QString() << 0;
    QTest::newRow("svg of no size")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>") << svg
        << QStringLiteral("no usable size") << QString() << 0;
    QTest::newRow("absurd svg")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000000\" "
                      "height=\"1000000\"/>")
        << svg << QStringLiteral("larger than Glimmet reads") << QString() << 0;
}

void TestDocumentReader::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QString, error);
    QFETCH(QString, note);
    QFETCH(int, pagesRead);
    const DocumentReader::Result result =
        DocumentReader::read(bytes, DocumentReader::Format(format));
    if (!error.isEmpty()) {
        QVERIFY2(!result.ok(), "read although it should not be");
        // Only a part of the message is compared, in the English wording that initTestCase()
        // installs.
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        // A refused document must not hand over pages along with its error.
        QVERIFY(result.pages.isEmpty());
        return;
    }
    // Read as far as it goes (or, for a file too damaged, refused), saying why.
    const QString said = result.error + result.notes.join('\n');
    QVERIFY2(said.contains(note), qPrintable(said));
    // −1 leaves open both whether the read succeeded and how many pages it gave.
    if (pagesRead >= 0) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.pages.size(), pagesRead);
    }
}

void TestDocumentReader::pictures()
{
    // The scanner shows the pages with codes: their pictures, no larger than asked.
    const QByteArray pdf = pdfOf({{{qrTicket()}, {}, {}}, {{}, {}, {}}});
    DocumentReader::Options options;
    options.keepPictures = true;
    options.pictureSide = 800;
    const DocumentReader::Result result =
        DocumentReader::read(pdf, DocumentReader::Format::Pdf, options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.pages.size(), 2);
    const QImage& picture = result.pages.at(0).picture;
    // Bounds the longer side, so an A4 page becomes 800 high and about 566 wide.
    QCOMPARE(std::max(picture.width(), picture.height()), 800);
    // A page without codes keeps its place in the list but gets no picture.
    QVERIFY(result.pages.at(1).picture.isNull());
    // The picture is the page: the code's place maps onto dark modules.
    const auto& code = result.pages.at(0).codes.first();
    // Corners are in pixels of the full reading resolution; the scale brings them to the smaller
    // picture, here by roughly 566 / 2480, or 0.23.
    const qreal scale = qreal(picture.width()) / result.pages.at(0).size.width();
    const QPoint corner = (QPointF(code.corners[0]) * scale).toPoint();
    // The darkest of 5 × 5 pixels is taken, because scaling down softens edges and rounding can
    // put the corner just outside the symbol.
    int darkest = 255;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            darkest = std::min(darkest, qGray(picture.pixel(corner + QPoint(dx, dy))));
    QVERIFY(darkest < 100);
    QCOMPARE(qGray(picture.pixel(10, picture.height() - 10)), 255); // the paper
}

void TestDocumentReader::cancelEndsTheRead_data()
{
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("before the first page") << false;
    QTest::newRow("while a page is read") << true;
}

void TestDocumentReader::cancelEndsTheRead()
{
    // Fifty pages of print take many seconds to read; a cancelled read ends soon, and says so.
    QFETCH(bool, whileReading);
    const QByteArray pdf = handWrittenPdf(50, "0 0 595 842", printedMarks());
    // For the first row the flag is already set when read() is called, so no page at all may be
    // read.
    std::atomic<bool> cancel{!whileReading};
    DocumentReader::Options options;
    // The reader gets a pointer and looks at the flag while it works, so the flag must outlive the
    // call; being atomic, it can be set from the other thread.
    options.cancel = &cancel;
    std::thread canceller;
    if (whileReading)
        canceller = std::thread([&cancel] {
            // Long enough for reading to have begun, short against the seconds that fifty pages
            // take.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel = true;
        });
    const DocumentReader::Result result =
        DocumentReader::read(pdf, DocumentReader::Format::Pdf, options);
    // Joined before the checks, because a failed check returns at once and destroying a thread
    // that is still joinable ends the program. Without a thread, in the first row, there is
    // nothing to join.
    if (canceller.joinable())
        canceller.join();
    QVERIFY(result.cancelled);
    // The number of pages is known even if none was read.
    QCOMPARE(result.pageCount, 50);
    // None for a read cancelled beforehand; fewer than ten of the fifty otherwise, which leaves
    // room for pages finished before the flag was seen.
    QVERIFY2(result.pages.size() < (whileReading ? 10 : 1),
             qPrintable(QString::number(result.pages.size())));
}

GLIMMET_TEST_GUILESS_MAIN(TestDocumentReader)
#include "tst_documentreader.moc"
