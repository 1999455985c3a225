/*
 * Runs the glimmet binary as a child process on PDF and SVG files and checks its exit status,
 * standard output and standard error. initTestCase() writes a three-page PDF into a temporary
 * directory, which one test decodes by path and another through standard input. The SVG test has
 * glimmet encode a drawing and then decode it. The last test writes troublesome documents from a
 * data table and expects a message that names the file.
 */
#include "support/DocumentFixtures.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace DocumentFixtures;

namespace {

struct Result
{
    // Stays -1 when glimmet crashes or runs out of time. The tests expect 0 or 2, so such a run
    // fails at the exit status.
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// `glimmet decode` on PDF documents and SVG drawings, run as a person would, without a
// display.
class TestDecodeDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfPagesInJson();
    void plainTextAndStandardInput();
    void encodedSvgReadsBack_data();
    void encodedSvgReadsBack();
    void badDocuments_data();
    void badDocuments();

private:
    Result run(const QStringList& arguments, const QByteArray& input = {});
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestDecodeDocuments::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Page 2 is left without a code, so that counting codes instead of pages would show: the QR
    // code must be reported on page 3, not 2.
    QVERIFY(writePdf(path(QStringLiteral("tickets.pdf")),
                     {{{aztecTicket()}, {}, {}}, {{}, {}, {}}, {{qrTicket()}, {}, {}}}));
}

Result TestDecodeDocuments::run(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both display variables gone and the xcb platform forced, a run that tried to connect to
    // a display would fail. A passing decode therefore shows that it needs none.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("GLIMMET_DATA_DIR"), path(QStringLiteral("data")));
    process.setProcessEnvironment(environment);
    process.start(GlimmetTest::glimmetBinary(), arguments);
    process.write(input);
    // Gives glimmet the end of file once the queued input is written; without it a decode of "-"
    // could wait for more until the timeout.
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestDecodeDocuments::pdfPagesInJson()
{
    const Result result = run(
        {QStringLiteral("decode"), QStringLiteral("--json"), path(QStringLiteral("tickets.pdf"))});
    QCOMPARE(result.exitCode, 0);
    // Output that is not JSON parses to an empty array and so fails at the size check.
    const QJsonArray files = QJsonDocument::fromJson(result.out.toUtf8()).array();
    QCOMPARE(files.size(), 1);
    const QJsonArray codes = files.at(0).toObject().value(QStringLiteral("codes")).toArray();
    QCOMPARE(codes.size(), 2);
    QCOMPARE(codes.at(0).toObject().value(QStringLiteral("page")).toInt(), 1);
    QCOMPARE(codes.at(0).toObject().value(QStringLiteral("symbology")).toString(),
             QStringLiteral("Aztec"));
    QCOMPARE(codes.at(0).toObject().value(QStringLiteral("text")).toString(), boardingPass());
    QCOMPARE(codes.at(1).toObject().value(QStringLiteral("page")).toInt(), 3);
    QCOMPARE(codes.at(1).toObject().value(QStringLiteral("text")).toString(), qrTicket().text);
    QCOMPARE(codes.at(1).toObject().value(QStringLiteral("contentType")).toString(),
             QStringLiteral("url"));
}

void TestDecodeDocuments::plainTextAndStandardInput()
{
    QFile file(path(QStringLiteral("tickets.pdf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Result result = run({QStringLiteral("decode"), QStringLiteral("-")}, file.readAll());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, boardingPass() + '\n' + qrTicket().text + '\n');
    QVERIFY(result.err.isEmpty());
}

void TestDecodeDocuments::encodedSvgReadsBack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");
    QTest::newRow("qr") << QStringList() << QStringLiteral("https://example.org/ticket/42");
    QTest::newRow("qr, transparent")
        << QStringList{QStringLiteral("--background"), QStringLiteral("#00FFFFFF"),
                       QStringLiteral("--foreground"), QStringLiteral("#1C4E80")}
        << QStringLiteral("Glimmet in colour");
    QTest::newRow("barcode") << QStringList{QStringLiteral("--barcode")}
                             << QStringLiteral("GLIMMET-0042");
}

void TestDecodeDocuments::encodedSvgReadsBack()
{
    QFETCH(QStringList, options);
    QFETCH(QString, text);
    const QString svg = path(QStringLiteral("code.svg"));
    // Every row writes the same code.svg. A failed encode ends the row here, before the drawing of
    // an earlier row could be decoded in its place.
    QCOMPARE(run(QStringList{QStringLiteral("encode"), QStringLiteral("-o"), svg} + options +
                 QStringList{text})
                 .exitCode,
             0);
    const Result result = run({QStringLiteral("decode"), svg});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, text + '\n');
}

void TestDecodeDocuments::badDocuments_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // 64 hex digits in angle brackets are a PDF string of 32 bytes, the length of /O and /U in
    // revision 2 of the standard security handler.
    const QByteArray hex32 = "<" + QByteArray(64, 'a') + ">";
    QTest::newRow("password") << handWrittenPdf(
                                     1, "0 0 100 100", "",
                                     "/Encrypt 1000 0 R /ID [<00112233445566778899aabbccddeeff> "
                                     "<00112233445566778899aabbccddeeff>]",
                                     {"<< /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O " +
                                      hex32 + " /U " + hex32 + " >>"})
                              << 2 << QStringLiteral("protected by a password");
    QTest::newRow("broken") << QByteArray("%PDF-1.7\n1 0 obj <<") << 2
                            << QStringLiteral("not a readable PDF");
    // At 72 units to the inch, 14400 units make each side of the page 200 inches long.
    QTest::newRow("absurd page") << handWrittenPdf(1, "0 0 14400 14400", "") << 2
                                 << QStringLiteral("larger than Glimmet reads");
    // &b; expands to 4 times 10, or 40 characters, so the refusal cannot depend on a large result.
    QTest::newRow("billion laughs")
        << QByteArray("<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&b;</text></svg>")
        << 2 << QStringLiteral("expansion bomb");
    // Read, with what was left said: no code on the pages read.
    const Symbol symbol{ZXing::BarcodeFormat::QRCode, QStringLiteral("PAGE"), {}, 0.6};
    QTest::newRow("thousands of pages")
        << handWrittenPdf(2000, "0 0 100 100", symbolContent(symbol, 20, 20, 100)) << 0
        << QStringLiteral("2000 pages; only the first 50 were read");
}

void TestDecodeDocuments::badDocuments()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The extension follows the content: bytes that begin with %PDF go to bad.pdf, the others to
    // bad.svg. Rows share these names, hence the truncation on opening.
    const QString file = path(QStringLiteral("bad.") + (bytes.startsWith("%PDF") ? "pdf" : "svg"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    const Result result = run({QStringLiteral("decode"), file});
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY2(result.err.contains(file), qPrintable(result.err));
    // Each of the 2000 pages draws the same code, so 50 lines show both that reading stopped at
    // the limit and that equal codes on different pages are reported separately.
    if (exitCode == 0)
        QCOMPARE(result.out.count(QStringLiteral("PAGE\n")), 50);
}

GLIMMET_TEST_GUILESS_MAIN(TestDecodeDocuments)
#include "tst_decodedocuments.moc"
