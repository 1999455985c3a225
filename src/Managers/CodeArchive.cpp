/*
 * Turns codes into JSON or CSV and reads the JSON back into a store. Export goes code by code
 * through small formatting helpers, with an optional masking of passwords. Import runs in strict
 * stages: parse, check every record into a snapshot, drop those already known by their identity,
 * insert the rest and save once. The reading helpers report failure by returning false with a
 * message, which stops the import before the store is touched.
 */
#include "Managers/CodeArchive.h"

#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Extensions/Payload.h"
#include "Extensions/WifiCode.h"
#include "Managers/CodeSnapshot.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"
#include "Platform/HexColor.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace {

// Whatever is not a bar code is written as "qr"; readRecord accepts just these two names, so both
// sides must change together.
QString kindName(QRCodeType type)
{
    return type == QRCodeType::bar ? QStringLiteral("bar") : QStringLiteral("qr");
}

QString payloadName(QRCodeContentType type)
{
    // There is no default label, so the plain string kind leaves the switch and shares the final
    // return with values outside the listed ones.
    switch (type) {
    case QRCodeContentType::url:
        return QStringLiteral("url");
    case QRCodeContentType::vcard:
        return QStringLiteral("vcard");
    case QRCodeContentType::string:
        break;
    }
    return QStringLiteral("string");
}

QString isoTime(double timestamp)
{
    // Zero stands for no time: the result is empty, which toJson writes as null and toCsv as an
    // empty field.
    if (timestamp == 0)
        return QString();
    // Seconds are rounded to whole milliseconds in UTC: 1.5 becomes 1500 and reads
    // 1970-01-01T00:00:01.500Z.
    return QDateTime::fromMSecsSinceEpoch(std::llround(timestamp * 1000.0), Qt::UTC)
        .toString(Qt::ISODateWithMs);
}

QJsonValue optionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// A record's identity across stores: kind, text and timestamp.
QString identity(QRCodeType type, const std::optional<QString>& text, double timestamp)
{
    // The prefix keeps an empty text ("t") apart from a missing one ("n"). Seventeen significant
    // digits tell any two different doubles apart, so a timestamp that went through JSON still
    // matches the stored one.
    return kindName(type) + QLatin1Char('\x1f') +
           (text ? QLatin1Char('t') + *text : QStringLiteral("n")) + QLatin1Char('\x1f') +
           QString::number(timestamp, 'g', 17);
}

QByteArray csvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Inner quotes are doubled before the outer ones are added, or the outer pair would be doubled
    // too: a"b becomes "a""b". Fields without these characters stay bare.
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

bool readOptionalText(const QJsonObject& object, const char* key, std::optional<QString>* out,
                      QString* error)
{
    // A missing key and an explicit null both clear the value and succeed; an empty string stays a
    // present, empty text.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out->reset();
        return true;
    }
    if (!value.isString()) {
        *error = QStringLiteral("\"%1\" must be a text or null").arg(QLatin1String(key));
        return false;
    }
    *out = value.toString();
    return true;
}

bool readFlag(const QJsonObject& object, const char* key, bool* out, QString* error)
{
    // Only a missing key defaults to false. Null is refused here, unlike in readOptionalText.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        *out = false;
        return true;
    }
    if (!value.isBool()) {
        *error = QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key));
        return false;
    }
    *out = value.toBool();
    return true;
}

// Checks and fills in one pass, stopping at the first problem. The record may then be half filled,
// so a caller must discard it when this returns false.
bool readRecord(const QJsonValue& value, CodeSnapshot* record, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    // A missing or non-text kind reads as an empty string and so ends in the error branch.
    const QString kind = object.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("qr"))
        record->type = QRCodeType::qr;
    else if (kind == QLatin1String("bar"))
        record->type = QRCodeType::bar;
    else {
        *error = QStringLiteral("\"kind\" must be \"qr\" or \"bar\"");
        return false;
    }
    // A missing key is provisionally a plain string and is settled further down once the text is
    // known. A null is not missing: it reads as an empty name and is refused.
    const QJsonValue payload = object.value(QLatin1String("payloadKind"));
    const QString payloadText = payload.toString();
    if (payload.isUndefined() || payloadText == QLatin1String("string"))
        record->contentType = QRCodeContentType::string;
    else if (payloadText == QLatin1String("url"))
        record->contentType = QRCodeContentType::url;
    else if (payloadText == QLatin1String("vcard"))
        record->contentType = QRCodeContentType::vcard;
    else {
        *error = QStringLiteral("\"payloadKind\" must be \"string\", \"url\" or \"vcard\"");
        return false;
    }
    if (!readOptionalText(object, "text", &record->rawValue, error))
        return false;
    if (!readOptionalText(object, "symbology", &record->symbology, error))
        return false;
    // The symbology is optional, but when given it must be one the reader knows and must agree
    // with the kind, so that a record cannot claim a bar symbology while calling itself "qr".
    if (record->symbology) {
        if (!CodeReader::symbologies().contains(*record->symbology)) {
            *error = QStringLiteral("\"symbology\" must be one of: %1")
                         .arg(CodeReader::symbologies().join(QStringLiteral(", ")));
            return false;
        }
        if (CodeReader::storedType(*record->symbology) != record->type) {
            *error = QStringLiteral("\"symbology\" %1 is not of kind \"%2\"")
                         .arg(*record->symbology, kindName(record->type));
            return false;
        }
    }
    // Written by hand or by another program: the kind a scan of the text would give.
    if (payload.isUndefined() && record->rawValue)
        record->contentType = CodeText::contentTypeOf(*record->rawValue, record->type);
    const QJsonValue timestamp = object.value(QLatin1String("timestamp"));
    if (!timestamp.isDouble() || !std::isfinite(timestamp.toDouble()) || timestamp.toDouble() < 0) {
        *error = QStringLiteral("\"timestamp\" must be a number of seconds since 1970, 0 or more");
        return false;
    }
    record->timestamp = timestamp.toDouble();
    if (!readFlag(object, "favorite", &record->favorite, error) ||
        !readFlag(object, "own", &record->isOwn, error))
        return false;

    // A place is either complete or absent: an object must carry both coordinates, while null or
    // no key skips the block. Only the address within it may be missing.
    const QJsonValue place = object.value(QLatin1String("place"));
    if (place.isObject()) {
        const QJsonObject p = place.toObject();
        const QJsonValue lat = p.value(QLatin1String("latitude"));
        const QJsonValue lon = p.value(QLatin1String("longitude"));
        // The limits themselves are allowed, so 90 and -180 pass while 90.5 is refused.
        if (!lat.isDouble() || !lon.isDouble() || std::abs(lat.toDouble()) > 90 ||
            std::abs(lon.toDouble()) > 180) {
            *error = QStringLiteral("\"place\" needs a latitude from -90 to 90 and a longitude "
                                    "from -180 to 180");
            return false;
        }
        record->hasLocation = true;
        record->lat = lat.toDouble();
        record->lon = lon.toDouble();
        if (!readOptionalText(p, "address", &record->address, error))
            return false;
    } else if (!place.isUndefined() && !place.isNull()) {
        *error = QStringLiteral("\"place\" must be an object or null");
        return false;
    }

    const QJsonValue colors = object.value(QLatin1String("colors"));
    if (colors.isObject()) {
        const QJsonObject c = colors.toObject();
        if (!readOptionalText(c, "foreground", &record->foreground, error) ||
            !readOptionalText(c, "background", &record->background, error))
            return false;
        // Each colour may be missing on its own. One that is present is parsed just to test it;
        // the record keeps the text as it was written.
        for (const auto& colour : {record->foreground, record->background}) {
            if (colour && !HexColor::read(*colour, QColor()).isValid()) {
                *error = QStringLiteral("\"%1\" is not a color such as \"#FF0000\"").arg(*colour);
                return false;
            }
        }
        // The upper limit is the largest qint16, so the cast below cannot overflow. A missing
        // radius passes the check and becomes 0.
        const QJsonValue radius = c.value(QLatin1String("cornerRadius"));
        if (!radius.isUndefined() &&
            (!radius.isDouble() || radius.toDouble() < 0 || radius.toDouble() > 32767)) {
            *error = QStringLiteral("\"cornerRadius\" must be a number from 0 to 32767");
            return false;
        }
        record->cornerRadius = qint16(radius.toInt());
        // Set for any colors object, even an empty one, so a style without colours survives an
        // export and import.
        record->hasStyle = true;
    } else if (!colors.isUndefined() && !colors.isNull()) {
        *error = QStringLiteral("\"colors\" must be an object or null");
        return false;
    }
    return true;
}

std::optional<QString> shownRawValue(const Code& code)
{
    // Masks secrets within the text, while a code without text stays without one instead of
    // turning into an empty text.
    const std::optional<QString> raw = code.rawValue();
    return raw ? std::optional<QString>(Payload::textWithSecretsHidden(*raw)) : raw;
}

} // namespace

QJsonObject CodeArchive::toJson(const Code& code, Passwords passwords)
{
    // Hiding affects both text and displayText. An export made that way holds the masked text, so
    // importing it brings back the mask, not the password.
    const bool hide = passwords == Passwords::Hide;
    QJsonObject object;
    object.insert(QStringLiteral("kind"), kindName(code.type()));
    object.insert(QStringLiteral("payloadKind"), payloadName(code.contentKind()));
    object.insert(QStringLiteral("text"),
                  optionalText(hide ? shownRawValue(code) : code.rawValue()));
    object.insert(QStringLiteral("displayText"), hide
                                                     ? CodeText::displayTextWithPasswordHidden(code)
                                                     : CodeText::displayText(code));
    // The readable time and displayText are for people and other programs; readRecord ignores both
    // and takes the time from the numeric timestamp.
    const QString time = isoTime(code.timestamp());
    object.insert(QStringLiteral("time"),
                  time.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(time));
    object.insert(QStringLiteral("timestamp"), code.timestamp());
    object.insert(QStringLiteral("favorite"), code.favorite());
    object.insert(QStringLiteral("own"), code.isOwn());
    // Left out when unknown, whereas place and colors are written as null; the import treats the
    // two forms alike.
    if (code.symbology())
        object.insert(QStringLiteral("symbology"), *code.symbology());
    if (const auto location = code.location()) {
        QJsonObject place;
        place.insert(QStringLiteral("latitude"), location->lat());
        place.insert(QStringLiteral("longitude"), location->lon());
        place.insert(QStringLiteral("address"), optionalText(location->address()));
        object.insert(QStringLiteral("place"), place);
    } else {
        object.insert(QStringLiteral("place"), QJsonValue::Null);
    }
    if (const auto style = code.style()) {
        QJsonObject colors;
        colors.insert(QStringLiteral("foreground"), optionalText(style->foreground()));
        colors.insert(QStringLiteral("background"), optionalText(style->background()));
        colors.insert(QStringLiteral("cornerRadius"), style->cornerRadius());
        object.insert(QStringLiteral("colors"), colors);
    } else {
        object.insert(QStringLiteral("colors"), QJsonValue::Null);
    }
    return object;
}

QByteArray CodeArchive::toJsonArray(const CodeQuery::Codes& codes, Passwords passwords)
{
    QJsonArray array;
    for (const auto& code : codes)
        array.append(toJson(*code, passwords));
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QByteArray CodeArchive::toCsv(const CodeQuery::Codes& codes, Passwords passwords)
{
    const bool hide = passwords == Passwords::Hide;
    // The column order must match the fields list below, since values are joined by position
    // alone. The corner radius and the numeric timestamp have no column here.
    QByteArray csv = "kind,payloadKind,text,displayText,time,favorite,own,latitude,longitude,"
                     "address,foreground,background,symbology\r\n";
    for (const auto& code : codes) {
        const auto location = code->location();
        const auto style = code->style();
        // Absent values become empty fields so that every row keeps the same number of columns.
        // Coordinates use the fewest digits that read back to the same double, with a dot as
        // decimal separator in any locale.
        const QList<QString> fields = {
            kindName(code->type()),
            payloadName(code->contentKind()),
            (hide ? shownRawValue(*code) : code->rawValue()).value_or(QString()),
            hide ? CodeText::displayTextWithPasswordHidden(*code) : CodeText::displayText(*code),
            isoTime(code->timestamp()),
            code->favorite() ? QStringLiteral("true") : QStringLiteral("false"),
            code->isOwn() ? QStringLiteral("true") : QStringLiteral("false"),
            location ? QString::number(location->lat(), 'g', QLocale::FloatingPointShortest)
                     : QString(),
            location ? QString::number(location->lon(), 'g', QLocale::FloatingPointShortest)
                     : QString(),
            location ? location->address().value_or(QString()) : QString(),
            style ? style->foreground().value_or(QString()) : QString(),
            style ? style->background().value_or(QString()) : QString(),
            code->symbology().value_or(QString()),
        };
        QByteArrayList line;
        for (const QString& field : fields)
            line << csvField(field);
        csv += line.join(',') + "\r\n";
    }
    return csv;
}

CodeArchive::ImportResult CodeArchive::importJson(ManagedObjectContext* context,
                                                  const QByteArray& data)
{
    // The result starts as not ok, so each early return below needs only to set the error text.
    ImportResult result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("not a JSON file: %1 at byte %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset);
        return result;
    }
    if (!document.isArray()) {
        result.error = QStringLiteral("the file must hold an array of codes");
        return result;
    }
    // Read every record before touching the store: one bad record changes nothing.
    const QJsonArray array = document.array();
    QList<CodeSnapshot> records;
    records.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        CodeSnapshot record;
        QString error;
        if (!readRecord(array.at(i), &record, &error)) {
            // Records are counted from 1 in the message: a fault in the first array element is
            // reported as "code 1".
            result.error = QStringLiteral("code %1: %2").arg(i + 1).arg(error);
            return result;
        }
        records.append(record);
    }

    // Identities are gathered once up front, so each record costs one set lookup instead of a
    // search through the store.
    QSet<QString> known;
    for (const auto& code : AMCoreData::fetch<Code>(context))
        known.insert(identity(code->type(), code->rawValue(), code->timestamp()));
    QList<std::shared_ptr<ManagedObject>> inserted;
    for (const CodeSnapshot& record : std::as_const(records)) {
        const QString key = identity(record.type, record.rawValue, record.timestamp);
        if (known.contains(key)) {
            ++result.skipped;
            continue;
        }
        // Adding the key at once catches repeats within the file: two equal new records give one
        // added and one skipped.
        known.insert(key);
        inserted << record.insert(context);
        ++result.added;
    }
    StoreError error;
    // Inserts so far live only in the context; this single save writes them together. It also runs
    // when every record was skipped, which still counts as success.
    if (!context->save(&error)) {
        // Nothing reached the file; forget the new records too.
        for (const auto& record : std::as_const(inserted))
            context->deleteObject(record);
        result.added = 0;
        result.error = QStringLiteral("the store could not be written: ") + error.description;
        return result;
    }
    result.ok = true;
    return result;
}
