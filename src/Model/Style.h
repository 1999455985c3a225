/*
 * Holds the colours and corner radius of one style as a stored object, with a link back to the
 * code that owns it. The colours are optional, so an unset colour stays distinct from an empty
 * text. Loading and saving go through the protected overrides of the base class.
 */
#pragma once

#include "Model/ManagedObject.h"

#include <QString>
#include <memory>
#include <optional>

class Code;

// The colours a code image is drawn in, as hex colour texts (see HexColor).
class Style : public ManagedObject
{
public:
    static const EntityDescription& entityDescription();
    const EntityDescription& entity() const override { return entityDescription(); }

    const std::optional<QString>& foreground() const { return m_foreground; }
    void setForeground(const std::optional<QString>& color);
    const std::optional<QString>& background() const { return m_background; }
    void setBackground(const std::optional<QString>& color);
    qint16 cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qint16 radius);

    // The owning code (set through Code::setStyle).
    std::shared_ptr<Code> code() const { return m_code.lock(); }

protected:
    void bindValues(sqlite3_stmt* statement, int first) const override;
    void readValues(sqlite3_stmt* statement, int first) override;
    void prepareForDeletion() override;
    void resolveRelationships(ManagedObjectContext& context) override;

private:
    friend class Code;
    std::optional<QString> m_foreground;
    std::optional<QString> m_background;
    qint16 m_cornerRadius = 0;
    // Weak because the code holds its style by shared pointer; a strong pointer back would keep
    // both alive.
    std::weak_ptr<Code> m_code;
    // The owner's id as read from the row, 0 for NULL; resolveRelationships() looks it up.
    qint64 m_loadedCodeId = 0;
};
