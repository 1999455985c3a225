/*
 * Reads codes from a video or a camera and prints the new ones. run() checks the options, resets
 * the state of the scan and prepares the duplicate filter and the history, then hands over to
 * scanVideo() or scanCamera(). Both pass what they find to take(), whose false result ends the
 * scan, and both normally leave through finish(), which turns m_failure and m_read into the exit
 * status. A signal only sets a flag that the two loops poll, so an interrupted scan takes the same
 * way out.
 */
#include "Cli/ScanCommand.h"

#include "Extensions/CodeText.h"
#include "Managers/FrameScanner.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/CameraSource.h"
#include "Platform/Settings.h"
#include "Platform/VideoFileFrames.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <csignal>

namespace {

// Set by SIGINT and SIGTERM; the scan looks at it between frames and ends cleanly.
volatile std::sig_atomic_t stopRequested = 0;

// A handler can interrupt the program at any instruction, so it does no more than store to a
// sig_atomic_t, which the C and C++ standards allow there.
extern "C" void requestStop(int)
{
    stopRequested = 1;
}

// SIGINT and SIGTERM end the scan instead of the process while it runs.
class StopSignals
{
public:
    StopSignals()
    {
        // Cleared before the handlers are installed, so that a signal from an earlier scan does
        // not end this one at once.
        stopRequested = 0;
        // Zeroed flags mean no SA_RESTART: a blocking system call may return early with EINTR when
        // the signal comes.
        struct sigaction action = {};
        action.sa_handler = requestStop;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_oldInt);
        sigaction(SIGTERM, &action, &m_oldTerm);
    }
    // Puts the former handlers back on every return path of the scan, errors included; after that
    // a signal acts as it did before.
    ~StopSignals()
    {
        sigaction(SIGINT, &m_oldInt, nullptr);
        sigaction(SIGTERM, &m_oldTerm, nullptr);
    }
    // A copy would restore the old handlers a second time, perhaps in the middle of another scan.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction m_oldInt = {};
    struct sigaction m_oldTerm = {};
};

} // namespace

ScanCommand::ScanCommand()
    : Command(QStringLiteral("scan"), QStringLiteral("Read codes with a camera or from a video"),
              QStringLiteral(
                  "Reads codes from the camera (the default one, or the one NAME names) or from "
                  "a video file, and prints each new code's text on a line of its own. Without "
                  "--continuous it ends after the first code; with it, at the end of the video "
                  "or on Ctrl+C (SIGINT) or SIGTERM, and a code is printed once however long or "
                  "often it is in view. Exit status: 0 a code was read, 1 none was, 2 bad "
                  "usage, or a camera, video or history that cannot be used."))
    , m_continuous(QStringLiteral("continuous"),
                   QStringLiteral("Go on reading after the first code; each code once."))
    , m_json(QStringLiteral("json"),
             QStringLiteral("One JSON object a line, with the fields of decode --json."))
    , m_camera(QStringLiteral("camera"),
               QStringLiteral("The camera with this id, or whose name holds NAME (any case)."),
               QStringLiteral("NAME"))
    , m_video(QStringLiteral("video"), QStringLiteral("Read the frames of a video file instead."),
              QStringLiteral("FILE"))
    , m_save(QStringLiteral("save"),
             QStringLiteral("Save each code in the history, as the scanner does."))
{}

ScanCommand::~ScanCommand() = default;

void ScanCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOptions({m_continuous, m_json, m_camera, m_video, m_save});
}

int ScanCommand::run(const QCommandLineParser& parser)
{
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(m_camera) && parser.isSet(m_video))
        return usageError(QStringLiteral("--camera and --video exclude each other"));
    // An empty argument still counts as set, so isSet() alone would let it through.
    if (parser.isSet(m_video) && parser.value(m_video).isEmpty())
        return usageError(QStringLiteral("--video needs a FILE"));
    m_isContinuous = parser.isSet(m_continuous);
    m_printJson = parser.isSet(m_json);
    // The results of a previous run are cleared, because finish() judges the scan by these members
    // alone.
    m_read = 0;
    m_failure = Success;
    m_history = nullptr;
    m_filter = ScanDuplicateFilter(Settings::shared().number(Settings::Key::ScanRepeatPauseMs));

    // The history is opened before the first frame: a history that cannot be used is known
    // before anything is printed.
    const bool ignoreHistory = Settings::shared().flag(Settings::Key::ScanIgnoreHistory);
    // Two separate needs open the history: --save writes to it, and the ignore setting reads the
    // codes already stored so that the filter can skip them. m_history is set for --save only,
    // since take() saves whenever it is not null.
    if (parser.isSet(m_save) || ignoreHistory) {
        int status = Success;
        ManagedObjectContext* context = history(status);
        if (!context)
            return status;
        if (ignoreHistory)
            m_filter.ignore(AMCoreData::fetch<Code>(context));
        if (parser.isSet(m_save))
            m_history = context;
    }

    if (parser.isSet(m_video))
        return scanVideo(parser.value(m_video));

    std::unique_ptr<CameraSource> camera;
    if (parser.isSet(m_camera)) {
        QString why;
        camera = CameraSource::create(parser.value(m_camera), &why);
        if (!camera)
            return inputError(
                QStringLiteral("cannot use camera '%1': %2").arg(parser.value(m_camera), why));
    } else {
        // This may give null; scanCamera() reports that, whereas a named camera that fails is
        // reported above with its reason.
        camera = CameraSource::createDefault();
    }
    return scanCamera(std::move(camera));
}

int ScanCommand::scanVideo(const QString& path)
{
    StopSignals stopSignals;
    VideoFileFrames video(path);
    QString why;
    if (!video.open(&why))
        return inputError(QStringLiteral("cannot read video '%1': %2").arg(path, why));
    CodeReader::FrameReader reader;
    VideoFileFrames::Frame frame;
    // The flag is tested first, so no further frame is fetched once a stop was asked for.
    while (!stopRequested && video.next(frame)) {
        // The row length in bytes is passed apart from the width, because image rows can be
        // padded: 638 one-byte pixels may take 640 bytes.
        const LuminanceView view(frame.luminance.constBits(), frame.luminance.width(),
                                 frame.luminance.height(), int(frame.luminance.bytesPerLine()));
        const QList<CodeReader::FoundCode> found = reader.read(view);
        // As the scanner does: the first code of a frame.
        if (!found.isEmpty() && found.first().text && !take(found.first(), frame.timeMs))
            return finish();
    }
    // next() gives false both at the end and on a failure, and the error string tells them apart.
    // Codes printed before the failure stay printed, but the scan still reports an error.
    if (!video.errorString().isEmpty())
        return inputError(
            QStringLiteral("cannot read video '%1': %2").arg(path, video.errorString()));
    return finish();
}

int ScanCommand::scanCamera(std::unique_ptr<CameraSource> camera)
{
    StopSignals stopSignals;
    QString why;
    if (!camera || !camera->hasDevice())
        return inputError(QStringLiteral("cannot use the camera: no camera found"));
    if (!camera->open(&why))
        return inputError(
            QStringLiteral("cannot use camera '%1': %2").arg(camera->description(), why));

    QEventLoop loop;
    FrameScanner scanner;
    // The loop is the context object of these connections: a signal from another thread is queued
    // to this one, so take() and the members it changes need no lock.
    QObject::connect(&scanner, &FrameScanner::metadataOutput, &loop,
                     [&](const MetadataDelivery& delivery) {
                         // A delivery may still arrive after the scanner was made inactive.
                         // Dropping it keeps a scan without --continuous from printing a second
                         // code.
                         if (delivery.objects.isEmpty() || !scanner.isActive())
                             return;
                         const MachineReadableCodeObject& object = delivery.objects.first();
                         if (!object.stringValue)
                             return;
                         // Rebuilt in the form the video path uses, so that take() treats both
                         // sources alike.
                         CodeReader::FoundCode found;
                         found.symbology = object.type;
                         found.text = object.stringValue;
                         for (size_t i = 0; i < 4; ++i)
                             found.corners[i] = object.corners[i].toPoint();
                         // Nanoseconds become the milliseconds the filter works in: 2,500,000,000
                         // gives 2500.
                         if (!take(found, delivery.arrivalNs / 1'000'000)) {
                             scanner.setActive(false);
                             loop.quit();
                         }
                     });
    QObject::connect(
        camera.get(), &CameraSource::errorOccurred, &loop, [&](const QString& message) {
            inputError(
                QStringLiteral("camera '%1' failed: %2").arg(camera->description(), message));
            // The message is already out; this makes finish() return the error even when codes
            // were read before it.
            m_failure = BadUsage;
            loop.quit();
        });
    // The signal handler can only set a flag; the loop looks at it often.
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, &loop, [&] {
        if (stopRequested)
            loop.quit();
    });
    // A signal is noticed within about 50 ms while the loop is idle, even if no frame arrives.
    signalWatch.start(50);
    scanner.setCamera(camera.get());
    camera->start();
    loop.exec();
    // Deliveries end first, then the scanner lets go of the camera, and only then does the camera
    // stop. Waiting for the scanner comes last, before the locals that the lambdas refer to are
    // destroyed.
    scanner.setActive(false);
    scanner.setCamera(nullptr);
    camera->stop();
    scanner.waitForIdle();
    return finish();
}

// The caller must have checked that found.text holds a value, as it is dereferenced here. The
// filter comes before saving, so a repeated code is neither stored nor printed.
bool ScanCommand::take(const CodeReader::FoundCode& found, qint64 timeMs)
{
    if (m_filter.offer(*found.text, found.type(), timeMs) != ScanDuplicateFilter::Verdict::New)
        return true;
    if (m_history) {
        const auto code = m_history->insert<Code>();
        CodeText::fillInSymbology(*code, *found.text, found.symbology);
        StoreError error;
        if (!m_history->save(&error)) {
            // Takes the unsaved code out of the context again. The code is not printed or counted
            // either, so with --save each printed code has been stored.
            m_history->deleteObject(code);
            m_failure = storeWriteError(error.description);
            return false;
        }
    }
    ++m_read;
    // Compact JSON has no line breaks, which keeps one object to a line. Plain text is printed as
    // it is, so a code with line breaks spans several lines.
    if (m_printJson)
        out() << QString::fromUtf8(
                     QJsonDocument(describeCode(found)).toJson(QJsonDocument::Compact))
              << '\n';
    else
        out() << *found.text << '\n';
    // Each code as it comes: a pipe's reader sees it at once.
    out().flush();
    return m_isContinuous;
}

int ScanCommand::finish() const
{
    // A failure outranks the count: three codes followed by a camera error still end with the
    // error's status.
    if (m_failure != Success)
        return m_failure;
    // A scan stopped by a signal before its first code ends here too.
    if (m_read == 0) {
        err() << program() << " scan: no code was read\n";
        err().flush();
        return NothingFound;
    }
    return Success;
}
