/*
 * Runs the glimmet program as a child process and checks what a caller sees of it: exit status,
 * lines on standard output and messages on standard error. The tests feed its scan command
 * recorded clips, a clip posing as a camera, or a virtual PipeWire camera. History and settings
 * are changed from the test process and picked up by the child, so both must work on the same
 * store, and a change here has to be made before the child is started. What a scan saved is read
 * back by running the history command.
 */
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Settings.h"
#include "support/GlimmetTest.h"
#include "support/PipeWireHarness.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>

namespace {

struct Result
{
    // Stays -1 when the program could not be started or did not exit normally, so it can't be
    // taken for one of the statuses 0, 1 and 2 that the tests expect.
    int exitCode = -1;
    QStringList lines;
    QString err;
};

// Runs the program to its end and gathers its output. Standard output is split at newlines and
// empty parts are dropped, so a final newline adds no empty entry and a run that prints nothing
// gives an empty list. A program that does not start gives the default Result with exit code -1.
Result glimmet(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(GlimmetTest::glimmetBinary(), arguments);
    if (!process.waitForStarted())
        return {};
    // Gives the child end of file on its standard input, so that a read from it returns at once
    // and does not wait for the time limit below.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QString::fromUtf8(process.readAllStandardError())};
}

QString video(const char* name)
{
    return GlimmetTest::testDataPath(QStringLiteral("camera/")) + QLatin1String(name);
}

// The five codes of continuous.webm in the order they first appear.
const QStringList five = {
    QStringLiteral("Glimmet batch one"),
    QStringLiteral("GLIMMET-0002"),
    QStringLiteral("https://glimmet.example/three"),
    QStringLiteral("4006381333931"),
    QStringLiteral("Glimmet batch five"),
};

// Returns one field of every saved code, oldest first, so the result can be compared with the
// order of scanning. The history is printed as a single JSON array that may span lines, which is
// why the lines are joined again before parsing. Output that is no array gives an empty list, as
// an empty history does.
QStringList savedTexts(const char* field = "text")
{
    const Result history = glimmet({QStringLiteral("history"), QStringLiteral("--json"),
                                    QStringLiteral("--sort"), QStringLiteral("oldest")});
    QStringList texts;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(history.lines.join(QLatin1Char('\n')).toUtf8()).array())
        texts << value.toObject().value(QLatin1String(field)).toString();
    return texts;
}

// Deletes through the test process's own context. The save at the end is what makes the deletion
// visible to the glimmet processes started afterwards.
void clearHistory()
{
    auto* context = AMCoreData::context();
    for (const auto& code : AMCoreData::fetch<Code>(context))
        context->deleteObject(code);
    QVERIFY(context->save());
}

} // namespace

class TestScanCommand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The setting is put back
    // because the saving test leaves it on, which would make later scans skip saved codes.
    void init()
    {
        clearHistory();
        Settings::shared().setValue(Settings::Key::ScanIgnoreHistory, false);
    }

    // The clip has an end, so the continuous scan finishes without a signal and still exits with
    // 0.
    void continuousVideoPrintsEachCodeOnceInOrder()
    {
        const Result result = glimmet({QStringLiteral("scan"), QStringLiteral("--continuous"),
                                       QStringLiteral("--video"), video("continuous.webm")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines, five);
        // Nothing is written without --save.
        QCOMPARE(savedTexts(), QStringList());
    }

    // Uses the same clip with its five codes, so a single line of output shows that the scan
    // stopped at the first one and not at the end of the video.
    void firstCodeEndsAPlainScan()
    {
        const Result result =
            glimmet({QStringLiteral("scan"), QStringLiteral("--video"), video("continuous.webm")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines, QStringList{five.first()});
    }

    void jsonHasTheFieldsOfDecode()
    {
        const Result result = glimmet({QStringLiteral("scan"), QStringLiteral("--continuous"),
                                       QStringLiteral("--json"), QStringLiteral("--video"),
                                       video("continuous.webm")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines.size(), 5);
        QStringList texts, kinds;
        // With --json a scan prints one complete object per line, unlike the single array of the
        // history command, so each line is parsed on its own.
        for (const QString& line : result.lines) {
            QJsonParseError error;
            const QJsonObject object = QJsonDocument::fromJson(line.toUtf8(), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            // QJsonObject::keys() returns the keys sorted, so the expected list is alphabetical
            // whatever order the program prints them in.
            QCOMPARE(object.keys(),
                     (QStringList{"contentType", "corners", "symbology", "text", "type"}));
            QCOMPARE(object.value(QLatin1String("corners")).toArray().size(), 4);
            texts << object.value(QLatin1String("text")).toString();
            // Joins three fields into one string per code, such as "EAN-13/bar/string", so that
            // one comparison covers them all and a failure shows which code differs.
            kinds << object.value(QLatin1String("symbology")).toString() + QLatin1Char('/') +
                         object.value(QLatin1String("type")).toString() + QLatin1Char('/') +
                         object.value(QLatin1String("contentType")).toString();
        }
        QCOMPARE(texts, five);
        QCOMPARE(kinds, (QStringList{"QR Code/qr/string", "Code 128/bar/string", "QR Code/qr/url",
                                     "EAN-13/bar/string", "QR Code/qr/string"}));
    }

    // Saves all five codes into an empty history first. The second half starts from a history that
    // holds just GLIMMET-0002 and scans the same clip with the setting on, so that code must be
    // neither printed nor saved again.
    void saveWritesTheFiveAndIgnoresTheHistoryWhenAsked()
    {
        Result result = glimmet({QStringLiteral("scan"), QStringLiteral("--continuous"),
                                 QStringLiteral("--save"), QStringLiteral("--video"),
                                 video("continuous.webm")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(savedTexts(), five);
        QCOMPARE(savedTexts("symbology"),
                 (QStringList{"QR Code", "Code 128", "QR Code", "EAN-13", "QR Code"}));

        // A second run saves them again: the filter is per session...
        clearHistory();
        QCOMPARE(glimmet({QStringLiteral("add"), QStringLiteral("--barcode"),
                          QStringLiteral("GLIMMET-0002")})
                     .exitCode,
                 0);
        // ...unless codes already in the history are to be ignored.
        Settings::shared().setValue(Settings::Key::ScanIgnoreHistory, true);
        result = glimmet({QStringLiteral("scan"), QStringLiteral("--continuous"),
                          QStringLiteral("--save"), QStringLiteral("--video"),
                          video("continuous.webm")});
        QCOMPARE(result.exitCode, 0);
        QStringList expected = five;
        // Index 1 is GLIMMET-0002, the code added by hand above; the other four keep their order.
        expected.removeAt(1);
        QCOMPARE(result.lines, expected);
        // Oldest first, the code added by hand comes before the four of the scan. The list has
        // five entries, so a second GLIMMET-0002 would fail the comparison.
        QCOMPARE(savedTexts(), QStringList{five.at(1)} + expected);
    }

    // Exit status 1 stands for a scan that ran but read nothing, 2 for arguments or a source that
    // can't be used. The message needs to be only a part of standard error, so the "not a video"
    // row leaves the rest of its wording open.
    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code in the video")
            << QStringList{"scan", "--continuous", "--video", video("no-code.webm")} << 1
            << "no code was read";
        QTest::newRow("missing video")
            << QStringList{"scan", "--video", "/nonexistent/clip.webm"} << 2
            << "cannot read video '/nonexistent/clip.webm': no such file";
        QTest::newRow("not a video")
            << QStringList{"scan", "--video",
                           GlimmetTest::testDataPath(QStringLiteral("camera/README.md"))}
            << 2 << "cannot read video";
        QTest::newRow("camera and video")
            << QStringList{"scan", "--camera", "x", "--video", video("continuous.webm")} << 2
            << "--camera and --video exclude each other";
        QTest::newRow("no such camera") << QStringList{"scan", "--camera", "no-such-camera-3f9a"}
                                        << 2 << "cannot use camera 'no-such-camera-3f9a'";
        QTest::newRow("stray argument")
            << QStringList{"scan", "photo.png"} << 2 << "unexpected argument 'photo.png'";
    }
    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Result result = glimmet(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // Standard output must stay empty on failure, so that a script reading codes from it never
        // takes a message for a code.
        QVERIFY(result.lines.isEmpty());
    }

    void signalEndsAContinuousCameraScan_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
    }
    // Waits for the first printed code before it sends the signal, which proves that the scan is
    // running by then. The program has to end in its normal way with status 0, not be killed by
    // the signal.
    void signalEndsAContinuousCameraScan()
    {
        QFETCH(int, signalNumber);
        // The video as the camera: played in a loop, it never ends by itself.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GLIMMET_CAMERA"), video("continuous.webm"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(GlimmetTest::glimmetBinary(),
                      {QStringLiteral("scan"), QStringLiteral("--continuous")});
        QVERIFY(process.waitForStarted());
        // A failed check leaves the function at once. The guard ends the looping child on that
        // path too; after a normal exit there is nothing left to kill.
        const auto stop = qScopeGuard([&] {
            process.kill();
            process.waitForFinished();
        });
        QByteArray out;
        // Collects output until a whole line is there. The loop also ends when the child exits or
        // stays silent for 60 seconds, and the check after it then fails with the child's own
        // error text.
        while (!out.contains('\n') && process.state() == QProcess::Running &&
               process.waitForReadyRead(60000))
            out += process.readAllStandardOutput();
        QVERIFY2(out.contains('\n'), process.readAllStandardError().constData());
        ::kill(pid_t(process.processId()), signalNumber);
        QVERIFY(process.waitForFinished(30000));
        // A process that dies of an unhandled signal is reported as CrashExit, so NormalExit shows
        // that the program caught it.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        out += process.readAllStandardOutput();
        // Only the start is compared, because more codes may have been printed before the signal
        // arrived.
        QVERIFY(out.startsWith("Glimmet batch one\n"));
    }

    // --camera NAME on the machine's cameras (a private PipeWire with a virtual camera): by id,
    // by a part of the name in any case, and a name that matches none lists the cameras.
    void cameraByName()
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray runtime = qgetenv("PIPEWIRE_RUNTIME_DIR");
        // Declared before the harness, so it runs after the harness is destroyed and puts both
        // variables back for the tests that follow, also when a check fails.
        const auto restore = qScopeGuard([&] {
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
            qputenv("PIPEWIRE_RUNTIME_DIR", runtime);
        });
        GlimmetTest::PipeWireHarness pipewire;
        QVERIFY2(pipewire.start(), qPrintable(pipewire.why()));
        QVERIFY2(
            pipewire.addCamera(QStringLiteral("glimmet-qr"), QStringLiteral("QR camera"),
                               GlimmetTest::testDataPath(QStringLiteral("symbols/qr_code.png"))),
            qPrintable(pipewire.why()));
        QProcessEnvironment environment = pipewire.environment();
        // This variable can name a video to use as the camera, as the signal test does. A value
        // inherited from outside must not stand in for the virtual camera.
        environment.remove(QStringLiteral("GLIMMET_CAMERA"));
        // The first name is the camera's id. The second is found in "QR camera" when case is
        // ignored.
        for (const char* name : {"glimmet-qr", "qr CAM"}) {
            const Result result =
                glimmet({QStringLiteral("scan"), QStringLiteral("--camera"), QLatin1String(name)},
                        environment);
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(result.lines, QStringList{QStringLiteral("Glimmet QR")});
        }
        // "tv" occurs in neither the id nor the title, so the scan must end with status 2 and list
        // the camera by its title.
        const Result none =
            glimmet({QStringLiteral("scan"), QStringLiteral("--camera"), QStringLiteral("tv")},
                    environment);
        QCOMPARE(none.exitCode, 2);
        QVERIFY2(none.err.contains(QLatin1String(
                     "cannot use camera 'tv': no camera matches; there are: QR camera")),
                 qPrintable(none.err));
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestScanCommand)
#include "tst_scancommand.moc"
