/*
 * Runs the decode, encode and inspect commands as child processes and checks exit status, standard
 * output and standard error. The statuses tested are 0 for success, 1 when an image holds no code
 * and 2 for bad usage or input and files that cannot be read or written. Pictures made by encode
 * are mostly read back in this process with CodeReader, so they are judged by what a reader finds
 * in them. initTestCase() prepares the files and the data folder that run() hands to each command,
 * and the last test checks that this folder is still empty.
 */
#include "Extensions/CodeReader.h"
#include "support/ChildProcess.h"
#include "support/GlimmetTest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Result
{
    // Stays -1 when run() gives up on the process, so a crash or a timeout cannot pass for one of
    // the statuses 0, 1 and 2.
    int exitCode = -1;
    QString out;
    QString err;
};

// A symbol drawn for this repository's tests (tests/data/symbols/SOURCES.md).
QString symbol(const char* name)
{
    return GlimmetTest::testDataPath(QStringLiteral("symbols/")) + QString::fromLatin1(name);
}

QString sample(const char* name)
{
    return GlimmetTest::sharedPath(QStringLiteral("samples/barcodes/")) + QString::fromLatin1(name);
}

// Line ends are CR LF, also after END:VCARD, and some letters are outside ASCII; the round trips
// compare the text exactly. The first two parts of ADR are empty, so the street is the third,
// followed by city, region, postal code and country.
const QString vCard = QStringLiteral(
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lindqvist;Åsa;;;\r\nFN:Åsa Lindqvist\r\n"
    "ORG:Glimmet AS\r\nTITLE:Directrice\r\nTEL;TYPE=CELL:+47 912 34 567\r\n"
    "EMAIL;TYPE=INTERNET:asa@example.no\r\n"
    "ADR;TYPE=WORK:;;Kongens gate 1;Trondheim;Trøndelag;7011;Norge\r\nEND:VCARD\r\n");

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void help_data();
    void help();
    void badUsage_data();
    void badUsage();
    void decode();
    void decodeJson();
    void decodeExitCodes_data();
    void decodeExitCodes();
    void decodeStandardInput();
    void encodeReadsBack_data();
    void encodeReadsBack();
    void encodeColoursAndShare();
    void encodeSvgReadsBack();
    void encodeStandardInputUnchanged();
    void encodeFailures();
    void encodeSymbology_data();
    void encodeSymbology();
    void inspect();
    void inspectContact();
    void inspectWifi();
    void inspectOtpKey();
    void encodeFromFields();
    // Declared last on purpose: Qt Test calls the slots in the order of their declaration, so by
    // then the commands of the other tests have run with the same data folder.
    void leavesTheUsersStoreAlone();

private:
    Result run(const QStringList& arguments, const QByteArray& input = {});
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Holds all files the tests write; the folder is removed with them when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Passed to each command as GLIMMET_DATA_DIR. It is set in initTestCase(), so run() may not be
    // called before that.
    QString m_dataDir;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(GlimmetTest::glimmetBinary()));
    m_dataDir = path(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(m_dataDir));
    // An image that can be read but has no code in it, for exit status 1.
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(blank.save(path(QStringLiteral("blank.png"))));
    // The name says PNG and the content is text, so opening it as an image fails: exit status 2.
    // The file is written out when the QFile goes out of scope.
    QFile text(path(QStringLiteral("not-an-image.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is text\n");
}

Result TestCommandLine::run(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    // No display at all, and a platform that would need one: the commands must not care.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("GLIMMET_DATA_DIR"), m_dataDir);
    process.setProcessEnvironment(environment);
    process.start(GlimmetTest::glimmetBinary(), arguments);
    // QProcess keeps the bytes and sends them while waitForFinished() runs. The close in the next
    // line takes effect after the last of them, so large input is not cut short and the command
    // still sees its end.
    process.write(input);
    process.closeWriteChannel();
    Result result;
    // On a timeout or a crash the default Result is returned: exit code -1 and no output, even if
    // the process had printed something.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    GlimmetTest::showSanitizerReport(result.exitCode, result.err);
    return result;
}

void TestCommandLine::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mentions");
    // Each string in the second column must occur somewhere in the help text; the order and the
    // words around them are free.
    QTest::newRow("glimmet --help")
        << QStringList{QStringLiteral("--help")}
        << QStringList{QStringLiteral("decode"), QStringLiteral("encode"),
                       QStringLiteral("inspect")};
    QTest::newRow("decode --help")
        << QStringList{QStringLiteral("decode"), QStringLiteral("--help")}
        << QStringList{QStringLiteral("Usage: glimmet decode"), QStringLiteral("--json")};
    QTest::newRow("encode --help")
        << QStringList{QStringLiteral("encode"), QStringLiteral("--help")}
        << QStringList{QStringLiteral("Usage: glimmet encode"),
                       QStringLiteral("--barcode"),
                       QStringLiteral("--share"),
                       QStringLiteral("--foreground"),
                       QStringLiteral("--background"),
                       QStringLiteral("-o")};
    QTest::newRow("inspect -h") << QStringList{QStringLiteral("inspect"), QStringLiteral("-h")}
                                << QStringList{QStringLiteral("Usage: glimmet inspect"),
                                               QStringLiteral("--barcode"),
                                               QStringLiteral("--json")};
    // The expected version comes from the build through the macro, so this row stays right when
    // the version changes.
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")}
                               << QStringList{QStringLiteral(GLIMMET_VERSION)};
}

void TestCommandLine::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mentions);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    // Help that was asked for goes to standard output with status 0, while badUsage() expects its
    // messages on standard error.
    QVERIFY(result.err.isEmpty());
    for (const QString& text : mentions)
        QVERIFY2(result.out.contains(text), qPrintable(text));
}

void TestCommandLine::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The rows that need an output file share this name. No row may create it, and badUsage()
    // checks that after each one.
    const QString out = path(QStringLiteral("unused.png"));
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")}
                                     << QStringLiteral("unknown command 'frobnicate'");
    QTest::newRow("decode nothing")
        << QStringList{QStringLiteral("decode")} << QStringLiteral("no IMAGE");
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("decode"), QStringLiteral("--fast"),
                       sample("qr_code/zxcpp_qrcode-6_10.png")}
        << QStringLiteral("fast");
    // The output is given, so the missing text is the single mistake and the message has to be
    // about it.
    QTest::newRow("encode no text")
        << QStringList{QStringLiteral("encode"), QStringLiteral("-o"), out}
        << QStringLiteral("no TEXT");
    QTest::newRow("encode two texts") << QStringList{QStringLiteral("encode"), QStringLiteral("-o"),
                                                     out, QStringLiteral("a"), QStringLiteral("b")}
                                      << QStringLiteral("one TEXT");
    QTest::newRow("encode no output") << QStringList{QStringLiteral("encode"), QStringLiteral("hi")}
                                      << QStringLiteral("-o OUT.png");
    // Five hex digits fit no form of a colour, as #RGB has three and #RRGGBB six. The message has
    // to quote the value as typed.
    QTest::newRow("encode bad colour") << QStringList{QStringLiteral("encode"),
                                                      QStringLiteral("--background"),
                                                      QStringLiteral("#12345"),
                                                      QStringLiteral("-o"),
                                                      out,
                                                      QStringLiteral("hi")}
                                       << QStringLiteral("'#12345' is not a color");
    QTest::newRow("inspect nothing")
        << QStringList{QStringLiteral("inspect"), QStringLiteral("--json")}
        << QStringLiteral("no TEXT");
    QTest::newRow("wifi-connect, not a Wi-Fi code")
        << QStringList{QStringLiteral("wifi-connect"), QStringLiteral("https://example.org")}
        << QStringLiteral("not a Wi-Fi code");
}

void TestCommandLine::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // Each message about bad usage also points to --help.
    QVERIFY(result.err.contains(QStringLiteral("--help")));
    QVERIFY(!QFile::exists(path(QStringLiteral("unused.png"))));
}

void TestCommandLine::decode()
{
    GLIMMET_REQUIRE_SHARED("samples/barcodes");
    // Four images in one call: the output has one line per code in the order of the arguments,
    // whatever the symbology.
    const Result result =
        run({QStringLiteral("decode"), sample("qr_code/zxcpp_qrcode-6_10.png"),
             sample("ean_13/zxcpp_ean13-1_29.png"), sample("aztec/zxcpp_aztec-1_Historico.png"),
             // The photo that makes a plain zxing-cpp 1.4 read abort.
             GlimmetTest::sharedPath(QStringLiteral("testdata/itf-photo-aborts-zxing-1.4.jpg"))});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("1234567890\n4007817327098\nHistórico\n2167361334\n"));
    QVERIFY(result.err.isEmpty());
}

void TestCommandLine::decodeJson()
{
    GLIMMET_REQUIRE_SHARED("samples/barcodes");
    // A contact card, made by the encode command, next to a link and a barcode.
    const QString card = path(QStringLiteral("card.png"));
    // The text comes through standard input, and the closing CR LF of the card is part of the
    // code; the comparison with vCard below includes it.
    QCOMPARE(run({QStringLiteral("encode"), QStringLiteral("-o"), card, QStringLiteral("-")},
                 vCard.toUtf8())
                 .exitCode,
             0);
    const QString link = sample("qr_code/zxcpp_qrcode-3_05.png");
    const QString bar = sample("code_128/zxcpp_code128-3_1.png");
    const Result result =
        run({QStringLiteral("decode"), QStringLiteral("--json"), card, link, bar});
    QCOMPARE(result.exitCode, 0);
    QJsonParseError error;
    const QJsonArray images = QJsonDocument::fromJson(result.out.toUtf8(), &error).array();
    // Without a parse error the whole of standard output is one JSON document, so no message has
    // slipped in before or after it.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(images.size(), 3);

    // In the order of the decode arguments, because entry i of the output is compared with entry i
    // here. The type tells just QR code from barcode, the symbology names the exact kind.
    const struct
    {
        QString file, symbology, type, contentType, text;
    } expected[] = {
        {card, QStringLiteral("QR Code"), QStringLiteral("qr"), QStringLiteral("vcard"), vCard},
        {link, QStringLiteral("QR Code"), QStringLiteral("qr"), QStringLiteral("url"),
         QStringLiteral("http://arnaud.sahuguet.com/graffiti/test.php?ll=-74.00309961503218,"
                        "40.74102573163046,0")},
        {bar, QStringLiteral("Code 128"), QStringLiteral("bar"), QStringLiteral("string"),
         QStringLiteral("10064908")},
    };
    for (int i = 0; i < 3; ++i) {
        const QJsonObject image = images[i].toObject();
        QCOMPARE(image[QStringLiteral("file")].toString(), expected[i].file);
        const QJsonArray codes = image[QStringLiteral("codes")].toArray();
        QCOMPARE(codes.size(), 1);
        const QJsonObject code = codes[0].toObject();
        QCOMPARE(code[QStringLiteral("symbology")].toString(), expected[i].symbology);
        QCOMPARE(code[QStringLiteral("type")].toString(), expected[i].type);
        QCOMPARE(code[QStringLiteral("contentType")].toString(), expected[i].contentType);
        QCOMPARE(code[QStringLiteral("text")].toString(), expected[i].text);
        // Four points, each an array [x, y] of JSON numbers in pixels of the image; x must not be
        // negative.
        const QJsonArray corners = code[QStringLiteral("corners")].toArray();
        QCOMPARE(corners.size(), 4);
        for (const auto& corner : corners) {
            QCOMPARE(corner.toArray().size(), 2);
            QVERIFY(corner.toArray()[0].isDouble() && corner.toArray()[0].toInt() >= 0);
        }
    }
}

void TestCommandLine::decodeExitCodes_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("named");
    const QString good = symbol("qr_code.png");
    const QString blank = path(QStringLiteral("blank.png"));
    const QString missing = path(QStringLiteral("missing.png"));
    const QString text = path(QStringLiteral("not-an-image.png"));
    // The last column lists the files that standard error has to name, so a user with many images
    // can tell which ones failed.
    QTest::newRow("no code") << QStringList{blank} << 1 << QString() << QStringList{blank};
    // The code that was found is still printed, although the status is 1 because of the other
    // image.
    QTest::newRow("one of two without a code")
        << QStringList{good, blank} << 1 << QStringLiteral("Glimmet QR\n") << QStringList{blank};
    // The unreadable file comes first and the good one after it is decoded all the same; a failure
    // does not end the run.
    QTest::newRow("missing file") << QStringList{missing, good} << 2
                                  << QStringLiteral("Glimmet QR\n") << QStringList{missing};
    QTest::newRow("not an image") << QStringList{text} << 2 << QString() << QStringList{text};
    // Both kinds of failure in one call: 2, for a file that cannot be read, wins over 1, for an
    // image without a code.
    QTest::newRow("unreadable and empty")
        << QStringList{blank, text} << 2 << QString() << QStringList{blank, text};
    // A folder exists but cannot be read as an image, so it counts as unreadable, not as empty.
    QTest::newRow("a folder") << QStringList{m_dir.path()} << 2 << QString()
                              << QStringList{m_dir.path()};
}

void TestCommandLine::decodeExitCodes()
{
    QFETCH(QStringList, images);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QStringList, named);
    const Result result = run(QStringList{QStringLiteral("decode")} + images);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    for (const QString& file : named)
        QVERIFY2(result.err.contains(file), qPrintable(result.err));
}

void TestCommandLine::decodeStandardInput()
{
    // The bytes of the PNG file go through standard input unchanged; there is no file name from
    // which the format could be told.
    QFile file(symbol("ean_8.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Result result = run({QStringLiteral("decode"), QStringLiteral("-")}, file.readAll());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("12345670\n"));
}

void TestCommandLine::encodeReadsBack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QSize>("size");
    // A version 2 symbol is 25 modules wide, plus a quiet zone of 4 on each side: 33 modules of 12
    // pixels, 396 in all.
    QTest::newRow("qr") << QStringList() << QStringLiteral("Grüße, Glimmet! ✓")
                        << QStringLiteral("QR Code") << QSize(33 * 12, 33 * 12); // version 2
    // The default QSize is invalid, which makes encodeReadsBack() leave out the size check for
    // this row.
    QTest::newRow("barcode") << QStringList{QStringLiteral("--barcode")}
                             << QStringLiteral("GLIMMET-0042") << QStringLiteral("Code 128")
                             << QSize();
    QTest::newRow("qr share") << QStringList{QStringLiteral("--share")}
                              << QStringLiteral("https://example.com/share")
                              << QStringLiteral("QR Code") << QSize(1024, 1024);
    // Thirteen digits with a valid EAN-13 check digit, yet --barcode makes a Code 128 of them, and
    // that is what must be read back.
    QTest::newRow("barcode share")
        << QStringList{QStringLiteral("--share"), QStringLiteral("--barcode"),
                       QStringLiteral("--scale"), QStringLiteral("1")}
        << QStringLiteral("4006381333931") << QStringLiteral("Code 128") << QSize(512, 256);
}

void TestCommandLine::encodeReadsBack()
{
    QFETCH(QStringList, options);
    QFETCH(QString, text);
    QFETCH(QString, symbology);
    QFETCH(QSize, size);
    const QString out = path(QStringLiteral("encoded.png"));
    // The rows share one file name. Without this a run that wrote nothing would be judged by the
    // picture of the row before.
    QFile::remove(out);
    const Result result = run(QStringList{QStringLiteral("encode")} + options +
                              QStringList{QStringLiteral("-o"), out, text});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    const QImage image(out);
    QVERIFY(!image.isNull());
    if (size.isValid())
        QCOMPARE(image.size(), size);
    const auto codes = CodeReader::read(image);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.first().symbology, symbology);
    // The text is an optional; comparing it with a filled one fails both for a wrong text and for
    // none at all.
    QCOMPARE(codes.first().text, std::optional<QString>(text));
}

// The format follows the file's name: OUT.svg is a vector drawing any viewer shows.
void TestCommandLine::encodeSvgReadsBack()
{
    for (const bool barcode : {false, true}) {
        const QString text =
            barcode ? QStringLiteral("GLIMMET-SVG-7") : QStringLiteral("Grüße als SVG");
        // In capitals, so the test also shows that the ending is matched without regard to case.
        const QString out = path(QStringLiteral("encoded.SVG"));
        QFile::remove(out);
        QStringList arguments{QStringLiteral("encode"),
                              QStringLiteral("--background"),
                              QStringLiteral("#FFFFFF"),
                              QStringLiteral("-o"),
                              out,
                              text};
        // Index 1 is right after the command name, ahead of the other options.
        if (barcode)
            arguments.insert(1, QStringLiteral("--barcode"));
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        QSvgRenderer renderer(out);
        QVERIFY(renderer.isValid());
        // The pixels of a new QImage are not initialised, so it is cleared before the drawing is
        // rendered onto it; the white ground comes from --background in the SVG itself.
        QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // Drawing has to be finished before the image is read; the painter would otherwise still
        // be active on it.
        painter.end();
        const auto codes = CodeReader::read(image);
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.first().text, std::optional<QString>(text));
    }
}

void TestCommandLine::encodeColoursAndShare()
{
    const QString out = path(QStringLiteral("colored.png"));
    QCOMPARE(run({QStringLiteral("encode"), QStringLiteral("--foreground"),
                  QStringLiteral("#C00000"), QStringLiteral("-o"), out, QStringLiteral("red")})
                 .exitCode,
             0);
    QImage image(out);
    // Transparent ground, red modules.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // The quiet zone is 4 modules of 12 pixels, so pixel 48 is the first of the upper left finder
    // pattern, which is dark in any QR code.
    QCOMPARE(image.pixel(4 * 12, 4 * 12), qRgb(0xC0, 0, 0));

    QCOMPARE(run({QStringLiteral("encode"), QStringLiteral("--background"),
                  QStringLiteral("#00FF00"), QStringLiteral("-o"), out, QStringLiteral("green")})
                 .exitCode,
             0);
    // Each run overwrites the same file, so the image is loaded again before it is looked at.
    image = QImage(out);
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0xFF, 0));
    QCOMPARE(image.pixel(4 * 12, 4 * 12), qRgb(0, 0, 0));
    // The code fills the picture as it does without a background: the finder patterns sit in
    // the far corners, the quiet zone around them.
    QCOMPARE(image.size(), QSize(29 * 12, 29 * 12)); // version 1
    // The picture is 348 pixels wide, so this is x = 348 - 48 - 1 = 299, the last pixel of the
    // upper right finder pattern. The next line does the same for the lower left one, and the one
    // after it looks at the outermost pixel of the quiet zone.
    QCOMPARE(image.pixel(image.width() - 4 * 12 - 1, 4 * 12), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(4 * 12, image.height() - 4 * 12 - 1), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), qRgb(0, 0xFF, 0));

    QCOMPARE(
        run({QStringLiteral("encode"), QStringLiteral("--share"), QStringLiteral("--background"),
             QStringLiteral("#0000FF"), QStringLiteral("--foreground"), QStringLiteral("#FFFFFF"),
             QStringLiteral("-o"), out, QStringLiteral("share")})
            .exitCode,
        0);
    image = QImage(out);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // rounded corner
    // At the left edge, halfway down a picture 1024 pixels high: clear of the rounded corners and
    // outside the code, so it shows the plain background.
    QCOMPARE(image.pixel(20, 512), qRgb(0, 0, 0xFF));
    QCOMPARE(CodeReader::read(image).size(), 1); // light on dark reads too
}

void TestCommandLine::encodeStandardInputUnchanged()
{
    const QString out = path(QStringLiteral("stdin.png"));
    // Leading spaces, CR LF, a closing line break and letters outside ASCII: encode puts the input
    // into the code byte for byte, where the add command drops a piped line break at the end.
    for (const QByteArray& input : {QByteArray("  two lines\r\nand a trailing newline\n"),
                                    QByteArray("☃ snow"), vCard.toUtf8()}) {
        QCOMPARE(
            run({QStringLiteral("encode"), QStringLiteral("-o"), out, QStringLiteral("-")}, input)
                .exitCode,
            0);
        const auto codes = CodeReader::read(QImage(out));
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.first().text, std::optional<QString>(QString::fromUtf8(input)));
    }
}

void TestCommandLine::encodeFailures()
{
    const QString out = path(QStringLiteral("never.png"));
    // One byte more than the largest QR code takes. Small letters force the byte mode with its
    // limit of 2953; capitals or digits would be packed tighter and still fit.
    Result result = run({QStringLiteral("encode"), QStringLiteral("-o"), out, QStringLiteral("-")},
                        QByteArray(2954, 'a'));
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("2954 bytes")) &&
                 result.err.contains(QStringLiteral("2953")),
             qPrintable(result.err));

    // The message names the character that does not fit, not just the rule.
    result = run({QStringLiteral("encode"), QStringLiteral("--barcode"), QStringLiteral("-o"), out,
                  QStringLiteral("Smørrebrød")});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("ASCII")) &&
                 result.err.contains(QStringLiteral("ø")),
             qPrintable(result.err));
    // Checked once for both calls above, as they share the name: refused input must not leave a
    // file behind.
    QVERIFY(!QFile::exists(out));

    // The folder does not exist and is not created by encode; the message has to name the whole
    // path.
    const QString unwritable = path(QStringLiteral("no/such/folder/out.png"));
    result =
        run({QStringLiteral("encode"), QStringLiteral("-o"), unwritable, QStringLiteral("hi")});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(unwritable), qPrintable(result.err));
}

void TestCommandLine::inspect()
{
    Result result = run({QStringLiteral("inspect"), QStringLiteral("https://example.com/a?b=c")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out,
             QStringLiteral("type: qr\ncontentType: url\n"
                            "displayText: https://example.com/a?b=c\n"
                            "payload:\n  kind: url\n  url: https://example.com/a?b=c\n"));

    // The text is a link again, but as a barcode it counts as a plain string: links are recognised
    // in QR codes.
    result = run({QStringLiteral("inspect"), QStringLiteral("--barcode"), QStringLiteral("--json"),
                  QStringLiteral("https://example.com")});
    QCOMPARE(result.exitCode, 0);
    const QJsonObject bar = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(bar[QStringLiteral("type")].toString(), QStringLiteral("bar"));
    QCOMPARE(bar[QStringLiteral("contentType")].toString(), QStringLiteral("string"));
    // isNull() is false for a missing key, so "contact" has to be present with the value null when
    // the code is no contact.
    QVERIFY(bar[QStringLiteral("contact")].isNull());

    // Leading space: not a link. An empty text shows the "no data" text.
    result = run({QStringLiteral("inspect"), QStringLiteral(" https://example.com")});
    QVERIFY(result.out.contains(QStringLiteral("contentType: string")));
    // Unlike encode with --symbology, inspect accepts an empty text, and the status is 0.
    result = run({QStringLiteral("inspect"), QString()});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.contains(QStringLiteral("displayText: No data")));
}

void TestCommandLine::inspectWifi()
{
    const QString text = QStringLiteral("WIFI:S:Attic;T:WPA;P:hunter22;H:true;;");
    Result result = run({QStringLiteral("inspect"), text});
    QCOMPARE(result.exitCode, 0);
    // The security is shown in readable form: T:WPA in the code becomes WPA/WPA2.
    QVERIFY2(result.out.contains(QStringLiteral("  ssid: Attic\n  security: WPA/WPA2\n")),
             qPrintable(result.out));
    QVERIFY(result.out.contains(QStringLiteral("hidden: yes")));
    // The password is left out of the plain form unless --show-password is given, as in the JSON
    // call below.
    QVERIFY(!result.out.contains(QStringLiteral("hunter22")));

    result = run({QStringLiteral("inspect"), QStringLiteral("--json"),
                  QStringLiteral("--show-password"), text});
    const QJsonObject wifi =
        QJsonDocument::fromJson(result.out.toUtf8()).object()[QStringLiteral("wifi")].toObject();
    // With the option the password is given as it stands in the code, without dots.
    QCOMPARE(wifi[QStringLiteral("password")].toString(), QStringLiteral("hunter22"));
    QCOMPARE(wifi[QStringLiteral("hidden")].toBool(), true);
}

// A one-time-password key's secret is in no output and no message unless asked for.
void TestCommandLine::inspectOtpKey()
{
    const QString key = QStringLiteral(
        "otpauth://totp/Example:alice@google.com?secret=JBFHX9CSUMMI2IFV&issuer=Example");
    // Once in plain form and once as JSON, neither with --show-password; the account has to be
    // visible and the secret in neither output stream.
    for (const QStringList& options : {QStringList{}, QStringList{QStringLiteral("--json")}}) {
        const Result result =
            run(QStringList{QStringLiteral("inspect")} + options + QStringList{key});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(QStringLiteral("alice@google.com")), qPrintable(result.out));
        QVERIFY2(!result.out.contains(QStringLiteral("JBFHX9CSUMMI2IFV")), qPrintable(result.out));
        QVERIFY2(!result.err.contains(QStringLiteral("JBFHX9CSUMMI2IFV")), qPrintable(result.err));
    }
    const Result shown = run({QStringLiteral("inspect"), QStringLiteral("--json"),
                              QStringLiteral("--show-password"), key});
    const QJsonObject inspected = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    // With --show-password the display text is the complete key, secret included.
    QCOMPARE(inspected[QStringLiteral("displayText")].toString(), key);
    QCOMPARE(inspected[QStringLiteral("payload")][QStringLiteral("secret")].toString(),
             QStringLiteral("JBFHX9CSUMMI2IFV"));
    // The key has no digits parameter, so this is the default of 6 and not a value read from the
    // text.
    QCOMPARE(inspected[QStringLiteral("payload")][QStringLiteral("digits")].toInt(), 6);
}

// A code made from fields holds the text in its standard form; a wrong field is bad usage
// that says what is wrong and writes nothing.
void TestCommandLine::encodeFromFields()
{
    const QString image = path(QStringLiteral("event.png"));
    // A start without a time makes an event of whole days: 2027-03-14 becomes
    // DTSTART;VALUE=DATE:20270314, and no end is written.
    Result result =
        run({QStringLiteral("encode"), QStringLiteral("-o"), image, QStringLiteral("--event"),
             QStringLiteral("Pi Day"), QStringLiteral("--start"), QStringLiteral("2027-03-14"),
             QStringLiteral("--location"), QStringLiteral("Room 3, left")});
    QCOMPARE(result.exitCode, 0);
    result = run({QStringLiteral("decode"), image});
    // The comma in the location is escaped with a backslash, as a bare one separates values in
    // this format. The last line break is the one decode prints after each code; the text itself
    // ends at END:VEVENT.
    QCOMPARE(result.out, QStringLiteral("BEGIN:VEVENT\r\nSUMMARY:Pi Day\r\nDTSTART;VALUE=DATE:"
                                        "20270314\r\nLOCATION:Room 3\\, left\r\nEND:VEVENT\n"));

    const QString refused = path(QStringLiteral("refused.png"));
    // Latitude ends at 90 degrees, so 91 is refused and the message quotes the value as typed.
    result = run({QStringLiteral("encode"), QStringLiteral("-o"), refused, QStringLiteral("--geo"),
                  QStringLiteral("91,8")});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("'91,8' is not a place")), qPrintable(result.err));
    // A field option and a free text exclude each other: a code has one content, and neither is
    // quietly dropped.
    result = run({QStringLiteral("encode"), QStringLiteral("-o"), refused, QStringLiteral("--tel"),
                  QStringLiteral("555"), QStringLiteral("also a text")});
    QCOMPARE(result.exitCode, 2);
    QVERIFY(!QFile::exists(refused));
}

void TestCommandLine::inspectContact()
{
    Result result = run({QStringLiteral("inspect"), QStringLiteral("--json"), QStringLiteral("-")},
                        vCard.toUtf8());
    QCOMPARE(result.exitCode, 0);
    const QJsonObject inspected = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(inspected[QStringLiteral("contentType")].toString(), QStringLiteral("vcard"));
    // Two lines: the name, then organisation and job title joined by a comma.
    QCOMPARE(inspected[QStringLiteral("displayText")].toString(),
             QStringLiteral("Åsa Lindqvist\nGlimmet AS, Directrice"));
    const QJsonObject contact = inspected[QStringLiteral("contact")].toObject();
    QCOMPARE(contact[QStringLiteral("givenName")].toString(), QStringLiteral("Åsa"));
    QCOMPARE(contact[QStringLiteral("familyName")].toString(), QStringLiteral("Lindqvist"));
    QCOMPARE(contact[QStringLiteral("jobTitle")].toString(), QStringLiteral("Directrice"));
    // Phone numbers, like mail and postal addresses, are lists of objects with the data under
    // "value"; the card has one of each, so entry 0 is looked at.
    QCOMPARE(contact[QStringLiteral("phoneNumbers")][0][QStringLiteral("value")].toString(),
             QStringLiteral("+47 912 34 567"));
    QCOMPARE(contact[QStringLiteral("emailAddresses")][0][QStringLiteral("value")].toString(),
             QStringLiteral("asa@example.no"));
    const QJsonObject address =
        contact[QStringLiteral("postalAddresses")][0][QStringLiteral("value")].toObject();
    // The address has the same seven keys whatever the card holds. subLocality, which the card
    // does not give, is an empty text below and a bare label in the plain form.
    QCOMPARE(address.size(), 7);
    QCOMPARE(address[QStringLiteral("street")].toString(), QStringLiteral("Kongens gate 1"));
    QCOMPARE(address[QStringLiteral("city")].toString(), QStringLiteral("Trondheim"));
    QCOMPARE(address[QStringLiteral("state")].toString(), QStringLiteral("Trøndelag"));
    QCOMPARE(address[QStringLiteral("postalCode")].toString(), QStringLiteral("7011"));
    QCOMPARE(address[QStringLiteral("country")].toString(), QStringLiteral("Norge"));
    QCOMPARE(address[QStringLiteral("subLocality")].toString(), QString());

    // The plain form lists the same, every address part included.
    result = run({QStringLiteral("inspect"), QStringLiteral("-")}, vCard.toUtf8());
    QCOMPARE(result.exitCode, 0);
    // A second line of a value is indented by 13 spaces, the width of "displayText: ", so it
    // stands under the first. Nested parts go deeper by level, which the leading spaces of the
    // other strings pin down.
    for (const char* line :
         {"displayText: Åsa Lindqvist\n             Glimmet AS, Directrice\n", "  givenName: Åsa\n",
          "    - value: +47 912 34 567\n", "        street: Kongens gate 1\n",
          "        subLocality:\n", "        country: Norge\n"})
        QVERIFY2(result.out.contains(QString::fromUtf8(line)), line);
}

void TestCommandLine::leavesTheUsersStoreAlone()
{
    // Every command above ran with this data folder: none wrote a store or settings there.
    QVERIFY(run({QStringLiteral("decode"), symbol("qr_code.png")}).exitCode == 0);
    QCOMPARE(QDir(m_dataDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// --symbology: any symbology by a loose name, its content checked by its rules; a check
// digit left out is added, a wrong one refused (exit 2, the rule named).
void TestCommandLine::encodeSymbology_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // "symbology: text" read back, or the message
    // Adds a row that must succeed with status 0; read is the symbology and the text as CodeReader
    // gives them back, with any check digit that was added.
    const auto ok = [](const char* tag, const char* name, const QString& text,
                       const QString& read) {
        QTest::newRow(tag) << QString::fromLatin1(name) << text << 0 << read;
    };
    // Adds a row that must fail with status 2; message is a fragment of what standard error has to
    // say.
    const auto refused = [](const char* tag, const char* name, const QString& text,
                            const QString& message) {
        QTest::newRow(tag) << QString::fromLatin1(name) << text << 2 << message;
    };
    ok("qr", "qr", "Glimmet", "QR Code: Glimmet");
    // Names match whatever their case, and with spaces and hyphens put in or left out, as this and
    // the following rows show.
    ok("aztec", "AZTEC", "M1LEE/ANN LHRCDG", "Aztec: M1LEE/ANN LHRCDG");
    ok("data matrix", "data-matrix", "PARCEL 0042", "Data Matrix: PARCEL 0042");
    ok("pdf417", "pdf 417", "Grüße", "PDF417: Grüße");
    ok("code 128", "Code128", "GLIMMET-0042", "Code 128: GLIMMET-0042");
    ok("code 39", "code 39", "LIB 12345", "Code 39: LIB 12345");
    // The values of the characters add up to 16+21+18+22+22+14+29 = 142, and 142 mod 43 is 13, the
    // value of D. The reader reports the check character as part of the text.
    ok("code 39 mod 43 adds its check", "code39mod43", "GLIMMET", "Code 39 Mod 43: GLIMMETD");
    ok("code 93", "Code-93", "GLIMMET 93", "Code 93: GLIMMET 93");
    // From the left the digits count 1 and 3 times in turn: 20 + 3 * 23 = 89, and 1 is missing to
    // the next ten.
    ok("ean-13 adds its check", "ean13", "400638133393", "EAN-13: 4006381333931");
    ok("ean-13 with its check", "EAN-13", "4006381333931", "EAN-13: 4006381333931");
    // Here the first digit counts three times: 3 * 16 + 12 = 60, already a full ten, so the check
    // digit is 0.
    ok("ean-8 adds its check", "ean 8", "1234567", "EAN-8: 12345670");
    // The check digit is that of the long form: 0123456 stands for 01234500006, whose sum is 3 *
    // 12 + 9 = 45, which leaves 5.
    ok("upc-e adds its check", "upce", "0123456", "UPC-E: 01234565");
    // Weighted like EAN-8: 3 * 29 + 22 = 109, so the check digit is 1.
    ok("itf-14 adds its check", "itf14", "1234567890123", "ITF-14: 12345678901231");
    // No check digit is added for this symbology; the six digits come back as they were.
    ok("interleaved 2 of 5", "interleaved2of5", "123456", "Interleaved 2 of 5: 123456");
    refused("ean-13 wrong check", "ean13", "4006381333932",
            "the check digit of 400638133393 is 1, not 2");
    // Eleven digits, so it is neither a number without its check digit nor one with it.
    refused("ean-13 too short", "ean13", "40063813339", "EAN-13 takes 12 digits, or 13");
    refused("ean-8 letters", "ean8", "1234567A", "EAN-8 holds digits only");
    // The first digit of a UPC-E is the number system, and 2 is not one it can have.
    refused("upc-e number system", "upce", "2123456", "number system, 0 or 1");
    refused("upc-e wrong check", "upc-e", "01234567", "the check digit of 0123456 is 5, not 7");
    refused("itf-14 wrong check", "itf14", "12345678901234", "the check digit of");
    // The symbology codes digits in pairs, one in the bars and one in the spaces between, so five
    // digits cannot be drawn.
    refused("i2of5 odd count", "Interleaved 2 of 5", "12345", "even number of digits");
    refused("i2of5 letters", "Interleaved 2 of 5", "12AB", "digits only");
    refused("code 39 lower case", "code39", "Glimmet", "Code 39 holds 0-9, A-Z");
    refused("code 93 not ascii", "code93", "Smørrebrød", "ASCII");
    // More than the largest Aztec symbol holds, even if all of it were digits, which take the
    // least room.
    refused("aztec too long", "aztec", QString(4000, u'x'), "more than Aztec holds");
    refused("qr too long", "qr", QString(2954, u'a'), "a QR code holds at most 2953");
    refused("unknown name", "ean14", "1", "'ean14' is not a symbology");
    // The empty text reaches the command as standard input without a single byte.
    refused("empty text", "ean13", "", "the text is empty");
}

void TestCommandLine::encodeSymbology()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const QString out = path(QStringLiteral("symbology.png"));
    // Matters for the refused rows too: a picture left by the row before would look as if the
    // refused text had been written.
    QFile::remove(out);
    // The text goes through standard input, so the rows with thousands of characters and the empty
    // one need no handling as arguments.
    const Result result = run({QStringLiteral("encode"), QStringLiteral("--symbology"), name,
                               QStringLiteral("-o"), out, QStringLiteral("-")},
                              text.toUtf8());
    QCOMPARE(result.exitCode, exitCode);
    // Refused rows end here, after the message and the missing file are checked; there is no
    // picture to read.
    if (exitCode != 0) {
        QVERIFY2(result.err.contains(expected), qPrintable(result.err));
        QVERIFY(!QFile::exists(out));
        return;
    }
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    const auto codes = CodeReader::read(QImage(out));
    QCOMPARE(codes.size(), 1);
    // Symbology and text are compared as one string, such as "EAN-8: 12345670". A code without a
    // text counts as empty and fails the comparison, where reading the optional directly would be
    // undefined.
    QCOMPARE(codes.first().symbology + QStringLiteral(": ") + codes.first().text.value_or(""),
             expected);
}

GLIMMET_TEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
