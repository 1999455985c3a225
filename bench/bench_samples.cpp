// The code reader on real pictures, per symbology, next to other readers in the same run:
// every image of the sample folders (../shared/samples/barcodes and barcodes-more) read as a
// still image, counting per symbology folder the images read (the expected text among the
// decoded ones), misread (decoded, but never the expected text: worse than a miss), missed,
// false positives (anything decoded in `none/`) and the median time per image; then, for
// `none/`, the ratio of our median to the fastest peer's (target <= 2), and how long opening
// the file takes, which our time includes and the peers' do not.
//
// Readers: "ours" (CodeReader::readImageFile, as the application reads a picture), and the
// measuring peers, each skipped with a line when it is not installed:
//   zxing-1.4  a bare ReadBarcodes of Debian's zxing-cpp with ZXingReader's default options,
//              in a child process per image (its assertions may end the process);
//   zbar       libzbar's image scanner with its defaults;
//   zxing-3    zxing-cpp 3.x as the npm package zxing-wasm, run by node (bench/
//              zxing_wasm_peer.mjs) with tryHarder, tryRotate, tryInvert and tryDownscale;
//              found through $GLIMMET_ZXING_WASM or bench/peers/node_modules/zxing-wasm
//              (`npm install --prefix bench/peers zxing-wasm`). Its times include decoding
//              the file; the others' start from the decoded picture.
// Every reader is limited to the symbologies Glimmet reads. The peers' results do not change
// between runs, so they are kept in a cache file beside the binary (--fresh ignores it).
//
// One sample's expected text is wrong; `corrections` below says which and why, and the run
// prints it.
//
// bench_samples [--only TEXT] [--readers ours,zxing-1.4,zbar,zxing-3] [--fresh] [--list]
//               [FOLDER...]
//   --only     only images whose path holds TEXT
//   --list     one line per image some reader reads and ours does not, or ours misreads
// clang-format off
// zbar first: zxing-cpp defines macros named like zbar C++ wrapper classes.
#include <zbar.h>
// clang-format on
#include "Extensions/CodeReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace zbar;

namespace {

struct Sample
{
    QString path;   // absolute
    QString group;  // the sample folder's name: "barcodes", "barcodes-more"
    QString folder; // the symbology folder: "aztec", "none"…
    QStringList accepted;
};

struct Reading
{
    double ms = 0;
    QStringList texts; // every decoded text
};

// Samples whose expected text is not what the picture holds, with the text it does hold.
struct Correction
{
    const char* image; // the end of its path
    const char* text;
    const char* why;
};
constexpr Correction corrections[] = {
    {"barcodes-more/ean_13/ean13-2_23.png", "9784872348880",
     "the digits printed under the bars, check digit valid; the sample's text is that of "
     "ean13-2_28"},
};

// The expected text beside the image, and for UPC-E its 12- and 13-digit expansions.
QStringList acceptedTexts(const QString& imagePath, const QString& folder)
{
    QFile file(QFileInfo(imagePath).path() + QLatin1Char('/') +
               QFileInfo(imagePath).completeBaseName() + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    for (const Correction& correction : corrections) {
        if (imagePath.endsWith(QLatin1String(correction.image))) {
            std::printf("%s: expecting %s (%s)\n", correction.image, correction.text,
                        correction.why);
            text = QString::fromLatin1(correction.text);
        }
    }
    QStringList accepted{text};
    if (folder == QStringLiteral("upc_e") && text.size() == 8) {
        // 0 M1 M2 M3 M4 M5 M6 C expanded to its UPC-A number.
        const QString m = text.mid(1, 6);
        QString a;
        const QChar last = m[5];
        if (last == u'0' || last == u'1' || last == u'2')
            a = m.left(2) + last + QStringLiteral("0000") + m.mid(2, 3);
        else if (last == u'3')
            a = m.left(3) + QStringLiteral("00000") + m.mid(3, 2);
        else if (last == u'4')
            a = m.left(4) + QStringLiteral("00000") + m.mid(4, 1);
        else
            a = m.left(5) + QStringLiteral("0000") + last;
        const QString upcA = text.left(1) + a + text.right(1);
        accepted << upcA << QLatin1Char('0') + upcA;
    }
    return accepted;
}

QList<Sample> collect(const QStringList& roots, const QString& only)
{
    QList<Sample> samples;
    const QStringList images = {QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                QStringLiteral("*.jpeg"), QStringLiteral("*.gif")};
    for (const QString& root : roots) {
        const QDir dir(root);
        for (const QString& folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir sub(dir.filePath(folder));
            for (const QString& name : sub.entryList(images, QDir::Files, QDir::Name)) {
                const QString path = sub.absoluteFilePath(name);
                if (!only.isEmpty() && !path.contains(only))
                    continue;
                samples.append({path, dir.dirName(), folder, acceptedTexts(path, folder)});
            }
        }
    }
    return samples;
}

QImage grayOf(const QImage& image)
{
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// A UPC-A read by a peer is reported as its EAN-13 (a leading 0), as Glimmet does.
QString normalized(const QString& format, const QString& text)
{
    const bool upcA =
        format.contains(QStringLiteral("UPC-A")) || format.contains(QStringLiteral("UPCA"));
    if (upcA && text.size() == 12)
        return QLatin1Char('0') + text;
    return text;
}

Reading readOurs(const Sample& sample)
{
    QElapsedTimer timer;
    timer.start();
    const auto codes = CodeReader::readImageFile(sample.path);
    Reading reading;
    reading.ms = double(timer.nsecsElapsed()) / 1e6;
    for (const auto& code : codes) {
        if (code.text)
            reading.texts << *code.text;
    }
    return reading;
}

ZXing::BarcodeFormats ourFormats()
{
    using ZXing::BarcodeFormat;
    return BarcodeFormat::UPCE | BarcodeFormat::UPCA | BarcodeFormat::EAN8 | BarcodeFormat::EAN13 |
           BarcodeFormat::Code39 | BarcodeFormat::Code93 | BarcodeFormat::Code128 |
           BarcodeFormat::ITF | BarcodeFormat::QRCode | BarcodeFormat::Aztec |
           BarcodeFormat::DataMatrix | BarcodeFormat::PDF417;
}

// In a child process: one of the library's assertions ends the process on some photos. Such
// an image counts as a miss.
Reading readZxing14(const Sample& sample)
{
    const QImage gray = grayOf(QImage(sample.path));
    int fds[2];
    if (gray.isNull() || pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        // The assertion's message is noise in the table.
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr); !quiet)
            _exit(1);
        QElapsedTimer timer;
        timer.start();
        const auto results =
            ZXing::ReadBarcodes(ZXing::ImageView(gray.constBits(), gray.width(), gray.height(),
                                                 ZXing::ImageFormat::Lum, int(gray.bytesPerLine())),
                                ZXing::DecodeHints().setFormats(ourFormats()));
        QJsonArray texts;
        for (const auto& result : results) {
            if (result.isValid())
                texts.append(normalized(QString::fromLatin1(ZXing::ToString(result.format())),
                                        QString::fromStdString(result.text())));
        }
        const QByteArray out =
            QJsonDocument(QJsonObject{{QStringLiteral("ms"), double(timer.nsecsElapsed()) / 1e6},
                                      {QStringLiteral("texts"), texts}})
                .toJson(QJsonDocument::Compact);
        qsizetype written = 0;
        while (written < out.size()) {
            const ssize_t n =
                ::write(fds[1], out.constData() + written, size_t(out.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        _exit(0);
    }
    ::close(fds[1]);
    QByteArray in;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        in.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Reading reading;
    const QJsonObject object = QJsonDocument::fromJson(in).object();
    reading.ms = object.value(QStringLiteral("ms")).toDouble();
    for (const auto& text : object.value(QStringLiteral("texts")).toArray())
        reading.texts << text.toString();
    return reading;
}

Reading readZbar(const Sample& sample)
{
    const QImage gray = grayOf(QImage(sample.path));
    if (gray.isNull())
        return {};
    // Packed rows, as zbar wants them.
    QByteArray pixels;
    pixels.reserve(qsizetype(gray.width()) * gray.height());
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    QElapsedTimer timer;
    timer.start();
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    for (const zbar_symbol_type_t other :
         {ZBAR_CODABAR, ZBAR_DATABAR, ZBAR_DATABAR_EXP, ZBAR_SQCODE})
        zbar_image_scanner_set_config(scanner, other, ZBAR_CFG_ENABLE, 0);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(gray.width()), unsigned(gray.height()));
    zbar_image_set_data(image, pixels.constData(), size_t(pixels.size()), nullptr);
    Reading reading;
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol;
             symbol = zbar_symbol_next(symbol)) {
            reading.texts << normalized(
                QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(symbol))),
                QString::fromUtf8(zbar_symbol_get_data(symbol),
                                  int(zbar_symbol_get_data_length(symbol))));
        }
    }
    reading.ms = double(timer.nsecsElapsed()) / 1e6;
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return reading;
}

QString zxingWasmPackage()
{
    const QString fromEnvironment = qEnvironmentVariable("GLIMMET_ZXING_WASM");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(GLIMMET_SOURCE_DIR "/bench/peers/node_modules/zxing-wasm");
}

// All the images in one node process; an empty map when node or the package is missing.
QHash<QString, Reading> readZxingWasm(const QList<Sample>& samples, QString& version)
{
    QHash<QString, Reading> readings;
    const QString package = zxingWasmPackage();
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() ||
        !QFileInfo::exists(package + QStringLiteral("/package.json")))
        return readings;
    QProcess node;
    node.start(QStringLiteral("node"),
               {QStringLiteral(GLIMMET_SOURCE_DIR "/bench/zxing_wasm_peer.mjs"), package});
    if (!node.waitForStarted())
        return readings;
    for (const Sample& sample : samples)
        node.write(sample.path.toUtf8() + '\n');
    node.closeWriteChannel();
    node.waitForFinished(-1);
    const QList<QByteArray> lines = node.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.contains(QStringLiteral("version"))) {
            version = object.value(QStringLiteral("version")).toString();
            continue;
        }
        const QString file = object.value(QStringLiteral("file")).toString();
        if (file.isEmpty())
            continue;
        Reading reading;
        reading.ms = object.value(QStringLiteral("ms")).toDouble();
        for (const auto& code : object.value(QStringLiteral("codes")).toArray()) {
            const QJsonObject c = code.toObject();
            reading.texts << normalized(c.value(QStringLiteral("format")).toString(),
                                        c.value(QStringLiteral("text")).toString());
        }
        readings.insert(file, reading);
    }
    return readings;
}

enum class Outcome
{
    Read,
    Misread,
    Missed,
    FalsePositive,
    Nothing, // a picture without a code, rightly giving nothing
};

Outcome outcomeOf(const Sample& sample, const Reading& reading)
{
    if (sample.folder == QStringLiteral("none"))
        return reading.texts.isEmpty() ? Outcome::Nothing : Outcome::FalsePositive;
    for (const QString& text : reading.texts) {
        if (sample.accepted.contains(text))
            return Outcome::Read;
    }
    return reading.texts.isEmpty() ? Outcome::Missed : Outcome::Misread;
}

// The peers' readings from earlier runs: reader, file, size and time of the file as the key.
class PeerCache
{
public:
    explicit PeerCache(QString path)
        : m_path(std::move(path))
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly))
            m_entries = QJsonDocument::fromJson(file.readAll()).object();
    }

    std::optional<Reading> find(const QString& reader, const QString& path) const
    {
        const QJsonValue value = m_entries.value(key(reader, path));
        if (!value.isObject())
            return std::nullopt;
        Reading reading;
        reading.ms = value[QStringLiteral("ms")].toDouble();
        for (const auto& text : value[QStringLiteral("texts")].toArray())
            reading.texts << text.toString();
        return reading;
    }

    void insert(const QString& reader, const QString& path, const Reading& reading)
    {
        m_entries.insert(
            key(reader, path),
            QJsonObject{{QStringLiteral("ms"), reading.ms},
                        {QStringLiteral("texts"), QJsonArray::fromStringList(reading.texts)}});
    }

    void save() const
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(m_entries).toJson(QJsonDocument::Compact));
    }

private:
    static QString key(const QString& reader, const QString& path)
    {
        const QFileInfo info(path);
        return reader + QLatin1Char('|') + path + QLatin1Char('|') + QString::number(info.size()) +
               QLatin1Char('|') + QString::number(info.lastModified().toSecsSinceEpoch());
    }

    QString m_path;
    QJsonObject m_entries;
};

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Tally
{
    int read = 0, misread = 0, missed = 0, falsePositives = 0, images = 0;
    QList<double> ms;

    void add(Outcome outcome, double time)
    {
        ++images;
        ms << time;
        switch (outcome) {
        case Outcome::Read:
            ++read;
            break;
        case Outcome::Misread:
            ++misread;
            break;
        case Outcome::Missed:
            ++missed;
            break;
        case Outcome::FalsePositive:
            ++falsePositives;
            break;
        case Outcome::Nothing:
            break;
        }
    }

    QString cell() const
    {
        return QStringLiteral("%1/%2/%3/%4 %5")
            .arg(read)
            .arg(misread)
            .arg(missed)
            .arg(falsePositives)
            .arg(median(ms), 0, 'f', 0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString only;
    QStringList readers = {QStringLiteral("ours"), QStringLiteral("zxing-1.4"),
                           QStringLiteral("zbar"), QStringLiteral("zxing-3")};
    bool fresh = false, list = false;
    QStringList roots;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--only") && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == QStringLiteral("--readers") && i + 1 < args.size())
            readers = args[++i].split(QLatin1Char(','));
        else if (args[i] == QStringLiteral("--fresh"))
            fresh = true;
        else if (args[i] == QStringLiteral("--list"))
            list = true;
        else if (args[i].startsWith(QStringLiteral("--benchmark")))
            continue; // scripts/bench passes its options to every benchmark
        else
            roots << args[i];
    }
    if (roots.isEmpty()) {
        for (const char* folder :
             {"/../shared/samples/barcodes", "/../shared/samples/barcodes-more"})
            roots << QDir::cleanPath(QStringLiteral(GLIMMET_SOURCE_DIR) + QLatin1String(folder));
    }
    roots.removeIf([](const QString& root) {
        if (QFileInfo(root).isDir())
            return false;
        std::printf("%s: not found, skipped\n", qPrintable(root));
        return true;
    });
    const QList<Sample> samples = collect(roots, only);
    if (samples.isEmpty()) {
        std::printf("No sample images: nothing to measure.\n");
        return 0;
    }

    PeerCache cache(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/bench_samples_peers.json"));
    QMap<QString, QHash<QString, Reading>> readings; // reader → image → reading
    QStringList shown;
    for (const QString& reader : readers) {
        QHash<QString, Reading>& mine = readings[reader];
        QList<Sample> todo;
        for (const Sample& sample : samples) {
            if (reader == QStringLiteral("ours") || fresh)
                todo << sample;
            else if (const auto cached = cache.find(reader, sample.path))
                mine.insert(sample.path, *cached);
            else
                todo << sample;
        }
        if (reader == QStringLiteral("zxing-3")) {
            QString version;
            if (!todo.isEmpty()) {
                const auto fresher = readZxingWasm(todo, version);
                if (fresher.isEmpty()) {
                    std::printf("zxing-3: node or the zxing-wasm package (%s) not found: skipped\n",
                                qPrintable(zxingWasmPackage()));
                    readings.remove(reader);
                    continue;
                }
                for (auto it = fresher.begin(); it != fresher.end(); ++it) {
                    mine.insert(it.key(), it.value());
                    cache.insert(reader, it.key(), it.value());
                }
            }
        } else {
            for (const Sample& sample : todo) {
                Reading reading;
                if (reader == QStringLiteral("ours"))
                    reading = readOurs(sample);
                else if (reader == QStringLiteral("zxing-1.4"))
                    reading = readZxing14(sample);
                else if (reader == QStringLiteral("zbar"))
                    reading = readZbar(sample);
                mine.insert(sample.path, reading);
                if (reader != QStringLiteral("ours"))
                    cache.insert(reader, sample.path, reading);
            }
        }
        shown << reader;
        std::fflush(stdout);
    }
    cache.save();

    // group → folder → reader → tally
    QMap<QString, QMap<QString, QMap<QString, Tally>>> tallies;
    for (const Sample& sample : samples) {
        for (const QString& reader : shown) {
            const Reading reading = readings[reader].value(sample.path);
            const Outcome outcome = outcomeOf(sample, reading);
            tallies[sample.group][sample.folder][reader].add(outcome, reading.ms);
            tallies[sample.group][QStringLiteral("~all")][reader].add(outcome, reading.ms);
        }
        if (list && shown.contains(QStringLiteral("ours"))) {
            const Outcome ours =
                outcomeOf(sample, readings[QStringLiteral("ours")].value(sample.path));
            QStringList better;
            for (const QString& reader : shown) {
                if (reader != QStringLiteral("ours") &&
                    outcomeOf(sample, readings[reader].value(sample.path)) == Outcome::Read)
                    better << reader;
            }
            if (ours == Outcome::Misread || ours == Outcome::FalsePositive ||
                (ours != Outcome::Read && !better.isEmpty())) {
                std::printf("%-8s %s  ours: %s  read by: %s\n",
                            ours == Outcome::Misread         ? "MISREAD"
                            : ours == Outcome::FalsePositive ? "FALSE+"
                                                             : "missed",
                            qPrintable(sample.group + QLatin1Char('/') + sample.folder +
                                       QLatin1Char('/') + QFileInfo(sample.path).fileName()),
                            qPrintable(readings[QStringLiteral("ours")]
                                           .value(sample.path)
                                           .texts.join(QStringLiteral(" | "))
                                           .left(60)),
                            qPrintable(better.join(QLatin1Char(','))));
            }
        }
    }

    std::printf("\nread/misread/missed/false positives, median ms per image\n");
    for (auto group = tallies.begin(); group != tallies.end(); ++group) {
        std::printf("\n%s\n| %-14s | %6s |", qPrintable(group.key()), "folder", "images");
        for (const QString& reader : shown)
            std::printf(" %-17s |", qPrintable(reader));
        std::printf("\n|%s|%s|", QByteArray(18, '-').constData(), QByteArray(8, '-').constData());
        for (qsizetype i = 0; i < shown.size(); ++i)
            std::printf("%s|", QByteArray(19, '-').constData());
        std::printf("\n");
        for (auto folder = group->begin(); folder != group->end(); ++folder) {
            const QString name =
                folder.key() == QStringLiteral("~all") ? QStringLiteral("all") : folder.key();
            std::printf("| %-16s | %6d |", qPrintable(name), folder->first().images);
            for (const QString& reader : shown)
                std::printf(" %-17s |", qPrintable(folder->value(reader).cell()));
            std::printf("\n");
        }
    }
    // A picture without a code should cost little: ours against the fastest peer there.
    for (auto group = tallies.begin(); group != tallies.end(); ++group) {
        const auto none = group->constFind(QStringLiteral("none"));
        if (none == group->constEnd() || !none->contains(QStringLiteral("ours")))
            continue;
        QString fastest;
        double fastestMs = 0;
        for (const QString& reader : shown) {
            const double ms = median(none->value(reader).ms);
            if (reader != QStringLiteral("ours") && ms > 0 &&
                (fastest.isEmpty() || ms < fastestMs)) {
                fastest = reader;
                fastestMs = ms;
            }
        }
        if (fastest.isEmpty())
            continue;
        const double ratio = median(none->value(QStringLiteral("ours")).ms) / fastestMs;
        std::printf("\n%s/none: ours / %s (fastest peer), median ms  %.2f  (target <= 2.00: %s)\n",
                    qPrintable(group.key()), qPrintable(fastest), ratio,
                    ratio <= 2 ? "met" : "MISSED");
        // Ours is timed from the file, the peers from the decoded grey picture: how much of
        // ours is opening the file.
        QList<double> opening;
        for (const Sample& sample : samples) {
            if (sample.group != group.key() || sample.folder != QStringLiteral("none"))
                continue;
            QElapsedTimer timer;
            timer.start();
            const QImage gray = grayOf(QImage(sample.path));
            if (!gray.isNull())
                opening << double(timer.nsecsElapsed()) / 1e6;
        }
        const double openingMs = median(opening);
        std::printf("%s/none: opening the file and making it grey alone, median ms  %.1f; ours / "
                    "(%s + opening the file)  %.2f\n",
                    qPrintable(group.key()), openingMs, qPrintable(fastest),
                    median(none->value(QStringLiteral("ours")).ms) / (fastestMs + openingMs));
    }
    return 0;
}
