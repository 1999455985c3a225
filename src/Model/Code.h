#pragma once

#include "Model/ManagedObject.h"
#include "Model/QRCodeContentType.h"
#include "Model/QRCodeType.h"

#include <QString>
#include <memory>
#include <optional>

class Location;
class Style;

// One scanned or created code.
class Code : public ManagedObject
{
public:
    static const EntityDescription& entityDescription();
    const EntityDescription& entity() const override { return entityDescription(); }

    // The payload exactly as scanned or typed; a contact card's whole vCard text.
    const std::optional<QString>& rawValue() const { return m_rawValue; }
    void setRawValue(const std::optional<QString>& value);

    // Symbol kind. A stored value outside the enumeration reads as qr.
    QRCodeType type() const { return qrCodeTypeFromRaw(m_type).value_or(QRCodeType::qr); }
    void setType(QRCodeType type);
    // Payload kind as stored; meaningful for qr codes only, see contentKind().
    QRCodeContentType contentType() const
    {
        return qrCodeContentTypeFromRaw(m_contentType).value_or(QRCodeContentType::string);
    }
    void setContentType(QRCodeContentType type);
    // The payload kind to branch on: always string for barcodes.
    QRCodeContentType contentKind() const
    {
        return type() == QRCodeType::bar ? QRCodeContentType::string : contentType();
    }

    // Seconds since 1970-01-01 00:00 UTC when saved; 0 = not stamped yet.
    double timestamp() const { return m_timestamp; }
    void setTimestamp(double timestamp);
    bool favorite() const { return m_favorite; }
    void setFavorite(bool favorite);
    bool isOwn() const { return m_isOwn; }
    void setIsOwn(bool own);
    const std::optional<QString>& picturePath() const { return m_picturePath; }
    void setPicturePath(const std::optional<QString>& path);
    // The symbology the code was read or made in, named as the reader names it ("EAN-13",
    // "Aztec"…). None: a qr code is a QR Code, a bar code a Code 128.
    const std::optional<QString>& symbology() const { return m_symbology; }
    void setSymbology(const std::optional<QString>& symbology);

    // Where the code was saved. Replacing or clearing it deletes the previous location.
    std::shared_ptr<Location> location() const { return m_location; }
    void setLocation(const std::shared_ptr<Location>& location);
    // The colours of its image. Replacing or clearing it deletes the previous style.
    std::shared_ptr<Style> style() const { return m_style; }
    void setStyle(const std::shared_ptr<Style>& style);

protected:
    void bindValues(sqlite3_stmt* statement, int first) const override;
    void readValues(sqlite3_stmt* statement, int first) override;
    void prepareForDeletion() override;

private:
    template<typename Child>
    void attach(std::shared_ptr<Child>& slot, const std::shared_ptr<Child>& child);

    friend class Location;
    friend class Style;
    std::optional<QString> m_rawValue;
    qint16 m_type = 0;
    qint16 m_contentType = 0;
    double m_timestamp = 0;
    bool m_favorite = false;
    bool m_isOwn = false;
    std::optional<QString> m_picturePath;
    std::optional<QString> m_symbology;
    std::shared_ptr<Location> m_location;
    std::shared_ptr<Style> m_style;
};
