#pragma once

#include "Model/QRCodeContentType.h"
#include "Model/QRCodeType.h"

#include <QString>
#include <memory>
#include <optional>

class Code;
class ManagedObjectContext;

// Every field of a code, its place and its colours, held apart from any store: what a
// deleted code held, or a record read from a file, to be made into a code again.
struct CodeSnapshot
{
    std::optional<QString> rawValue;
    QRCodeType type = QRCodeType::qr;
    QRCodeContentType contentType = QRCodeContentType::string;
    double timestamp = 0;
    bool favorite = false;
    bool isOwn = false;
    std::optional<QString> picturePath;
    std::optional<QString> symbology;
    bool hasLocation = false;
    double lat = 0;
    double lon = 0;
    std::optional<QString> address;
    bool hasStyle = false;
    std::optional<QString> foreground;
    std::optional<QString> background;
    qint16 cornerRadius = 0;

    static CodeSnapshot of(const Code& code);
    // A new code in `context` holding these fields, with its place and colours; not saved.
    std::shared_ptr<Code> insert(ManagedObjectContext* context) const;
};
