#include "FuzzTargets.h"

#include "Cli/CommandLine.h"
#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Extensions/DocumentReader.h"
#include "Extensions/ImageLoader.h"
#include "Extensions/LinkDetector.h"
#include "Extensions/LuminanceView.h"
#include "Extensions/Payload.h"
#include "Extensions/VCardReader.h"
#include "Extensions/VCardWriter.h"
#include "Extensions/WifiCode.h"
#include "Managers/CodeArchive.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/HexColor.h"
#include "Platform/NominatimGeocoder.h"
#include "Platform/Placemark.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Scanned text: what a code of any content is saved and shown as, with the links it holds,
// and the same bytes as a colour setting.
int codeText(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(bytes(data, size));
    for (const QRCodeType type : {QRCodeType::qr, QRCodeType::bar}) {
        Code code;
        CodeText::fillFromText(code, text, type);
        (void)CodeText::displayText(code);
        (void)CodeText::contact(code);
    }
    for (const LinkMatch& match : LinkDetector::find(text)) {
        if (match.position < 0 || match.length <= 0 || match.position + match.length > text.size())
            __builtin_trap(); // a link outside the text it was found in
    }
    (void)HexColor::read(text);
    return 0;
}

int wifi(const std::uint8_t* data, std::size_t size)
{
    (void)WifiCode::parse(QString::fromUtf8(bytes(data, size)));
    return 0;
}

// What a code's text says, for every stored kind: an event read back from the calendar file
// it is written as is the same event.
int payload(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(bytes(data, size));
    for (const QRCodeContentType type :
         {QRCodeContentType::string, QRCodeContentType::url, QRCodeContentType::vcard}) {
        const Payload recognised = Payload::recognise(text, type);
        (void)recognised.displayText();
        if (const auto* event = recognised.as<CalendarEvent>()) {
            const auto again = CalendarEvent::parse(QString::fromUtf8(event->toICalendar()));
            if (!again || again->start != event->start || again->end != event->end ||
                again->summary != event->summary)
                __builtin_trap(); // an event that does not survive its own calendar file
        }
    }
    (void)Payload::textWithSecretsHidden(text);
    return 0;
}

template<typename T>
bool sameEntries(const QList<LabeledValue<T>>& a, const QList<LabeledValue<T>>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.label == y.label && x.value == y.value;
    });
}

// What a person sees of a contact: its names and fields, the entries' labels and values. A
// card without FN gets one when written, so the formatted name is compared as shown.
bool sameVisibleContact(const Contact& a, const Contact& b)
{
    return a.formattedName() == b.formattedName() && a.givenName == b.givenName &&
           a.familyName == b.familyName && a.middleName == b.middleName &&
           a.namePrefix == b.namePrefix && a.nameSuffix == b.nameSuffix &&
           a.organizationName == b.organizationName &&
           a.organizationalUnits == b.organizationalUnits && a.jobTitle == b.jobTitle &&
           sameEntries(a.phoneNumbers, b.phoneNumbers) &&
           sameEntries(a.emailAddresses, b.emailAddresses) &&
           sameEntries(a.urlAddresses, b.urlAddresses) &&
           sameEntries(a.postalAddresses, b.postalAddresses) && a.note == b.note;
}

bool sameContacts(const QList<Contact>& a, const QList<Contact>& b, bool visibleOnly)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [visibleOnly](const Contact& x, const Contact& y) {
                          return visibleOnly ? sameVisibleContact(x, y) : x == y;
                      });
}

// A card read, written and read again shows the same contacts: what the code page saves to
// the address book is what the code held. Types, parameters and properties the application
// does not show may be tidied by the writer (control characters, 2.1 forms), but a card it
// wrote comes back exactly.
int vcard(const std::uint8_t* data, std::size_t size)
{
    const QList<Contact> contacts = VCardReader::read(bytes(data, size));
    if (contacts.isEmpty())
        return 0;
    const QList<Contact> again = VCardReader::read(VCardWriter::write(contacts));
    if (!sameContacts(contacts, again, true))
        __builtin_trap();
    if (!sameContacts(again, VCardReader::read(VCardWriter::write(again)), false))
        __builtin_trap();
    return 0;
}

// A picture given to the scanner (small ones: the loader's size bound is tested apart), or,
// with a first byte of 0, raw luminance of the width the second byte gives, as a camera frame.
int image(const std::uint8_t* data, std::size_t size)
{
    if (size >= 2 && data[0] == 0) {
        const int width = data[1] + 1;
        const int height = int((size - 2) / std::size_t(width));
        if (height > 0)
            (void)CodeReader::read(LuminanceView(data + 2, width, height));
        return 0;
    }
    QByteArray file = bytes(data, size);
    {
        QBuffer probe(&file);
        probe.open(QIODevice::ReadOnly);
        QImageReader reader(&probe);
        const QSize declared = reader.size();
        if (declared.isValid() && qint64(declared.width()) * declared.height() > 1'000'000)
            return 0;
    }
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QString why;
    const QImage picture = ImageLoader::read(&buffer, &why);
    if (!picture.isNull() && qint64(picture.width()) * picture.height() <= 1'000'000)
        (void)CodeReader::read(picture);
    return 0;
}

// A document given to the scanner or to decode: PDF or SVG bytes (the other bytes read as
// the first byte says), its pages drawn at a low resolution so that each run stays short;
// the drawing, the tiling and the reading are the same at every resolution.
int document(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = bytes(data, size);
    DocumentReader::Format format = DocumentReader::format(file.left(8192));
    if (format == DocumentReader::Format::None)
        format =
            size > 0 && data[0] % 2 ? DocumentReader::Format::Svg : DocumentReader::Format::Pdf;
    DocumentReader::Options options;
    options.dpi = 30;
    options.timeLimitMs = 10'000;
    options.keepPictures = true;
    options.pictureSide = 64;
    const DocumentReader::Result result = DocumentReader::read(file, format, options);
    // A refused document has no pages; a read one, at most maxPages, numbered in order.
    if (!result.ok() && !result.pages.isEmpty())
        abort();
    int last = 0;
    for (const DocumentReader::Page& page : result.pages) {
        if (page.number <= last ||
            page.number > std::min(result.pageCount, DocumentReader::maxPages))
            abort();
        last = page.number;
    }
    return 0;
}

// An exported history imported into a store of its own, renewed now and then so that the
// store stays small.
int historyImport(const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<QTemporaryDir> folder;
    static std::unique_ptr<ManagedObjectContext> context;
    static int runs = 0;
    if (!context || ++runs % 500 == 0) {
        context.reset();
        // Memory-backed where the machine has it: every save is synced.
        const QString base = QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/glimmet-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/glimmet-fuzz-XXXXXX");
        folder = std::make_unique<QTemporaryDir>(base);
        StoreError error;
        context =
            ManagedObjectContext::open(folder->filePath(QStringLiteral("Glimmet.sqlite")), &error);
        if (!context)
            __builtin_trap();
    }
    (void)CodeArchive::importJson(context.get(), bytes(data, size));
    if (context->hasChanges())
        __builtin_trap(); // an import leaves nothing half done
    return 0;
}

// An answer of the address service, as the geocoder reads it.
int geocoder(const std::uint8_t* data, std::size_t size)
{
    QList<Placemark> placemarks;
    QString error;
    if (NominatimGeocoder::parseAnswer(bytes(data, size), &placemarks, &error) &&
        placemarks.size() > 1)
        __builtin_trap(); // one answer is one place
    return 0;
}

// A command line: one argument a line, run in a folder of its own with a history of its own
// and nothing on standard input. Arguments naming other folders are left out, so that a run
// writes only where it stands, and joining Wi-Fi networks is not asked of the machine.
int commandLine(const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<QTemporaryDir> home;
    static int runs = 0;
    if (!home || ++runs % 200 == 0) {
        QDir::setCurrent(QDir::tempPath());
        home.reset();
        home = std::make_unique<QTemporaryDir>();
        if (!home->isValid())
            __builtin_trap();
        qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home->filePath(QStringLiteral("config")).toUtf8());
        QDir::setCurrent(home->path());
    }
    QStringList arguments{QStringLiteral("glimmet")};
    for (const QByteArray& line : bytes(data, size).split('\n'))
        arguments << QString::fromUtf8(line);
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("wifi-connect"))
        return 0;
    for (const QString& argument : arguments) {
        if (argument.contains(QLatin1Char('/')) || argument.contains(QLatin1String("..")))
            return 0;
    }
    QString output;
    QString messages;
    QTextStream out(&output);
    QTextStream err(&messages);
    QBuffer input;
    input.open(QIODevice::ReadOnly);
    const int status = CommandLine::run(arguments, out, err, input);
    if (status < 0 || status > 2)
        __builtin_trap(); // the exit statuses the help promises
    return 0;
}

} // namespace

namespace FuzzTargets {

const std::vector<Target>& all()
{
    static const std::vector<Target> targets{
        {"codetext", codeText}, {"wifi", wifi},         {"vcard", vcard},
        {"image", image},       {"document", document}, {"import", historyImport},
        {"geocoder", geocoder}, {"cli", commandLine},   {"payload", payload},
    };
    return targets;
}

Entry find(const char* name)
{
    for (const Target& target : all()) {
        if (std::strcmp(target.name, name) == 0)
            return target.entry;
    }
    return nullptr;
}

} // namespace FuzzTargets
