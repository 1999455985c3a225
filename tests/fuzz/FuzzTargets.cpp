#include "FuzzTargets.h"

#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Extensions/ImageLoader.h"
#include "Extensions/LinkDetector.h"
#include "Extensions/LuminanceView.h"
#include "Extensions/VCardReader.h"
#include "Extensions/VCardWriter.h"
#include "Extensions/WifiCode.h"
#include "Managers/CodeArchive.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/HexColor.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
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

// A card read, written and read again: nothing it holds breaks the writer either.
int vcard(const std::uint8_t* data, std::size_t size)
{
    const QList<Contact> contacts = VCardReader::read(bytes(data, size));
    if (!contacts.isEmpty())
        (void)VCardReader::read(VCardWriter::write(contacts));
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

} // namespace

namespace FuzzTargets {

const std::vector<Target>& all()
{
    static const std::vector<Target> targets{
        {"codetext", codeText},    {"wifi", wifi}, {"vcard", vcard}, {"image", image},
        {"import", historyImport},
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
