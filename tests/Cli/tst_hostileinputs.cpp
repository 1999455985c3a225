/*
 * Feeds damaged, oversized and unusual input to the glimmet binary and checks that each run exits
 * normally with the expected status and message. initTestCase() builds the image files in a
 * temporary directory that the later tests share, and run() starts glimmet there with its own data
 * directory. The image and text tests take their cases from data tables; text that encodes
 * successfully is decoded again and compared. The settings test is different: it damages the
 * settings file and reads it through Settings in the test process itself.
 */
#include "Platform/Settings.h"
#include "support/ChildProcess.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <unistd.h>

// Outside input of every kind through the command line: each gets a clear message and an exit
// status, and nothing ends the program.
class TestHostileInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void images_data();
    void images();
    void texts_data();
    void texts();
    void unreadableFile();
    void largePhoto();
    void garbageSettings();

private:
    struct Result
    {
        int exitCode = -1;
        // Starts as a crash so that a run that times out, which returns these defaults, fails the
        // NormalExit check in the tests. A real crash also keeps its exit code and standard error
        // for the failure message.
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString out;
        QString err;
    };
    // `launcher`: a program (and its arguments) that starts glimmet, such as setpriv.
    Result run(const QStringList& arguments, const QByteArray& input = {},
               const QStringList& launcher = {});
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

namespace {

// The body is placed directly before END:VCARD, so it has to consist of whole lines, each with its
// own closing CRLF.
QByteArray card(const QByteArray& body)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\nFN:Jane Doe\r\n" + body +
           "END:VCARD\r\n";
}

} // namespace

TestHostileInputs::Result TestHostileInputs::run(const QStringList& arguments,
                                                 const QByteArray& input,
                                                 const QStringList& launcher)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GLIMMET_DATA_DIR"), path(QStringLiteral("data")));
    process.setProcessEnvironment(environment);
    // A launcher receives glimmet's path and arguments after its own. For {setpriv, option, value}
    // the command becomes: setpriv option value glimmet decode file.
    if (launcher.isEmpty())
        process.start(GlimmetTest::glimmetBinary(), arguments);
    else
        process.start(launcher.first(),
                      launcher.mid(1) + QStringList{GlimmetTest::glimmetBinary()} + arguments);
    process.write(input);
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(120000))
        return result;
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    GlimmetTest::showSanitizerReport(result.exitCode, result.err);
    return result;
}

void TestHostileInputs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The file closes when the lambda returns, so its bytes are on disk before any child process
    // opens it. A failed QVERIFY leaves only the lambda, but still marks the test as failed.
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("empty.png"), {});
    write(QStringLiteral("text.png"), "this is not a picture\n");
    QDir().mkpath(path(QStringLiteral("folder.png")));

    // A code big enough that half of its file is half of its rows.
    QImage code(GlimmetTest::testDataPath(QStringLiteral("symbols/qr_code.png")));
    QVERIFY(!code.isNull());
    const QImage large = code.scaled(code.size() * 8);
    QVERIFY(large.save(path(QStringLiteral("whole.png"))));
    QVERIFY(large.save(path(QStringLiteral("whole.jpg")), "JPEG", 90));
    for (const QString& name : {QStringLiteral("whole.png"), QStringLiteral("whole.jpg")}) {
        QFile whole(path(name));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // The last section of the name is its extension, so whole.png gives truncated.png and
        // whole.jpg gives truncated.jpg, each with the first half of the bytes.
        write(QStringLiteral("truncated.") + name.section(QLatin1Char('.'), -1),
              whole.readAll().left(whole.size() / 2));
    }
    QVERIFY(
        code.convertToFormat(QImage::Format_Grayscale16).save(path(QStringLiteral("gray16.png"))));
}

void TestHostileInputs::images_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");

    const QString hostile = GlimmetTest::testDataPath(QStringLiteral("hostile/"));
    QTest::newRow("zero bytes") << path(QStringLiteral("empty.png")) << 2
                                << QStringLiteral("cannot read image");
    QTest::newRow("not an image") << path(QStringLiteral("text.png")) << 2
                                  << QStringLiteral("cannot read image");
    QTest::newRow("a folder") << path(QStringLiteral("folder.png")) << 2
                              << QStringLiteral("not a file");
    QTest::newRow("missing") << path(QStringLiteral("missing.png")) << 2
                             << QStringLiteral("no such file");
    // -1 accepts any status from 0 to 2, because half a picture may or may not still yield its
    // code. What matters for these two rows is a normal exit.
    QTest::newRow("truncated PNG") << path(QStringLiteral("truncated.png")) << -1 << QString();
    QTest::newRow("truncated JPEG") << path(QStringLiteral("truncated.jpg")) << -1 << QString();
    // 100000 by 100000 is ten thousand million pixels, about 40 GB at four bytes each. The message
    // has to give the dimensions.
    QTest::newRow("decompression bomb")
        << hostile + QStringLiteral("bomb.png") << 2 << QStringLiteral("100000 × 100000 pixels");
    QTest::newRow("animated GIF") << hostile + QStringLiteral("animated.gif") << 1
                                  << QStringLiteral("no code found");
    QTest::newRow("16-bit PNG") << path(QStringLiteral("gray16.png")) << 0 << QString();
}

void TestHostileInputs::images()
{
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const Result result = run({QStringLiteral("decode"), file});
    QCOMPARE(result.status, QProcess::NormalExit);
    if (exitCode >= 0)
        QCOMPARE(result.exitCode, exitCode);
    else
        QVERIFY2(result.exitCode >= 0 && result.exitCode <= 2, qPrintable(result.err));
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    // Branches on the actual status rather than the row's, so the truncated images are checked
    // too: a code that is read must be the right one, and an error must name the file.
    if (result.exitCode == 0)
        QCOMPARE(result.out, QStringLiteral("Glimmet QR\n"));
    else if (result.exitCode == 2)
        QVERIFY(result.err.contains(file));
}

void TestHostileInputs::texts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");

    const QString out = path(QStringLiteral("out.png"));
    const QStringList inspect{QStringLiteral("inspect"), QStringLiteral("-")};
    const QStringList encode{QStringLiteral("encode"), QStringLiteral("-o"), out,
                             QStringLiteral("-")};
    // 10 << 20 is 10485760 bytes, all on one line without a newline.
    QTest::newRow("10 MB line, inspect") << inspect << QByteArray(10 << 20, 'a') << 0 << QString();
    QTest::newRow("10 MB line, encode")
        << encode << QByteArray(10 << 20, 'a') << 2 << QStringLiteral("holds at most 2953");
    // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte sequence that the bracket
    // after it does not continue.
    QTest::newRow("invalid UTF-8") << inspect << QByteArray("ab\xff\xfe\xc3(cd") << 0 << QString();
    // The length is given because a plain C string would end at the first NUL and leave only "a".
    QTest::newRow("NUL bytes") << encode << QByteArray("a\0b\0c", 5) << 0 << QString();
    // 2953 bytes is the most a QR code can hold in byte mode. This row and the next stand on
    // either side of that limit.
    QTest::newRow("2953 bytes") << encode << QByteArray(2953, 'x') << 0 << QString();
    QTest::newRow("2954 bytes") << encode << QByteArray(2954, 'x') << 2
                                << QStringLiteral("holds at most 2953");
    // The e is followed by two separate combining marks. Composing it with the first into one
    // character would change the bytes and fail the comparison in texts().
    QTest::newRow("right-to-left and combining")
        << encode << QByteArray("שלום עולם e\xcc\x81\xcc\x82 مرحبا") << 0 << QString();
    QByteArray properties;
    for (int i = 0; i < 10000; ++i)
        properties += "NOTE:note " + QByteArray::number(i) + "\r\n";
    QTest::newRow("vCard, 10 000 properties") << inspect << card(properties) << 0 << QString();
    QByteArray folded = "NOTE:";
    // 1048576 / 74 gives 14169 rounds. Each adds 73 letters and a fold (CRLF and a space), so the
    // value unfolds to slightly over a million characters on one logical line.
    for (int i = 0; i < (1 << 20) / 74; ++i)
        folded += QByteArray(73, 'n') + "\r\n ";
    QTest::newRow("vCard, 1 MB folded line")
        << inspect << card(folded + "end\r\n") << 0 << QString();
    QTest::newRow("vCard, nested BEGIN")
        << inspect << card("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Inner\r\nEND:VCARD\r\n") << 0
        << QString();
    // QString keeps UTF-16 units in the machine's byte order and adds no mark. There are two bytes
    // to a unit, hence size() * 2, and QByteArray copies them, so the row does not depend on this
    // local string.
    const QString utf16 = QString::fromUtf8(card("TEL:+49 30 1234567\r\n"));
    QTest::newRow("vCard, UTF-16 without byte order mark")
        << inspect << QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2)
        << 0 << QString();
}

void TestHostileInputs::texts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const Result result = run(arguments, input);
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    if (arguments.first() == QLatin1String("encode") && exitCode == 0) {
        // What was drawn reads back exactly, bytes as given.
        const Result back = run({QStringLiteral("decode"), path(QStringLiteral("out.png"))});
        QCOMPARE(back.exitCode, 0);
        // The input takes the same trip through QString as the output did in run(), so both sides
        // are compared in the same form. The newline is the one decode prints after each code.
        QCOMPARE(back.out.toUtf8(), QString::fromUtf8(input).toUtf8() + '\n');
    }
}

void TestHostileInputs::unreadableFile()
{
    QVERIFY(QFile::copy(path(QStringLiteral("whole.png")), path(QStringLiteral("locked.png"))));
    // Empty permissions remove every read bit, the owner's included.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked.png")), QFile::Permissions()));
    // Root reads every file through its capabilities (CI runs as root): glimmet then runs
    // without the two that override file permissions, as root still but bound by them.
    QStringList launcher;
    // The bounding set limits the capabilities that root gains when a program is executed, so the
    // removal takes hold as setpriv starts glimmet. The test process keeps its own.
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        QVERIFY2(!setpriv.isEmpty(), "setpriv (util-linux) is missing");
        launcher = QStringList{setpriv, QStringLiteral("--bounding-set"),
                               QStringLiteral("-dac_override,-dac_read_search")};
    }
    const Result result =
        run({QStringLiteral("decode"), path(QStringLiteral("locked.png"))}, {}, launcher);
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("permission denied")), qPrintable(result.err));
}

// A phone's 50-megapixel photo is read, though Qt alone would refuse to allocate it.
void TestHostileInputs::largePhoto()
{
    QImage photo(8000, 6000, QImage::Format_Grayscale8);
    photo.fill(200);
    const QImage code(GlimmetTest::testDataPath(QStringLiteral("symbols/qr_code.png")));
    // The painter is a temporary and ends with this statement, so nothing is painting on the photo
    // when it is saved and released. The code covers 1600 by 1600 of 8000 by 6000 pixels; the rest
    // stays plain grey.
    QPainter(&photo).drawImage(QRect(3000, 2000, 1600, 1600), code);
    QVERIFY(photo.save(path(QStringLiteral("photo.jpg")), "JPEG", 85));
    // Frees the 48 MB of pixels before glimmet needs memory to decode the same photo.
    photo = QImage();
    const Result result = run({QStringLiteral("decode"), path(QStringLiteral("photo.jpg"))});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("Glimmet QR\n"));
}

// Every key of a damaged settings file falls back to its default.
void TestHostileInputs::garbageSettings()
{
    QFile file(Settings::shared().fileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "[General]\ncom.veltrop.glimmet.order=banana\ncom.veltrop.mossfern.haptic.off=maybe\n"
        "com.quillon.am.pomo.nextpromo=3x\ncom.veltrop.glimmet.permission.camera=@Invalid()\n"
        "\x01\x02\xff garbage line without equals\n");
    // Closing flushes the text, so the reads below find the damaged file complete.
    file.close();
    QCOMPARE(Settings::shared().order(), 0);
    QCOMPARE(Settings::shared().hapticOff(), false);
    QCOMPARE(Settings::shared().nextPromo(), 0);
    QCOMPARE(Settings::shared().number(Settings::Key::PermissionCamera), 0);
    // A damaged file must not block later changes either: a value set now has to read back.
    Settings::shared().setHapticOff(true);
    QCOMPARE(Settings::shared().hapticOff(), true);
}

GLIMMET_TEST_GUILESS_MAIN(TestHostileInputs)
#include "tst_hostileinputs.moc"
