/*
 * Holds the position and address saved for one code. The code holds the location by shared pointer
 * and the location points back weakly, so the two do not keep each other alive.
 */
#pragma once

#include "Model/ManagedObject.h"

#include <QString>
#include <memory>
#include <optional>

class Code;

// Where a code was saved.
class Location : public ManagedObject
{
public:
    static const EntityDescription& entityDescription();
    const EntityDescription& entity() const override { return entityDescription(); }

    double lat() const { return m_lat; }
    void setLat(double lat);
    double lon() const { return m_lon; }
    void setLon(double lon);
    // One-line postal address of the position.
    const std::optional<QString>& address() const { return m_address; }
    void setAddress(const std::optional<QString>& address);

    // The owning code (set through Code::setLocation).
    std::shared_ptr<Code> code() const { return m_code.lock(); }

protected:
    void bindValues(sqlite3_stmt* statement, int first) const override;
    void readValues(sqlite3_stmt* statement, int first) override;
    void prepareForDeletion() override;
    void resolveRelationships(ManagedObjectContext& context) override;

private:
    // Code::attach() sets m_code, which has no public setter, so that both ends of the link change
    // together.
    friend class Code;
    double m_lat = 0;
    double m_lon = 0;
    std::optional<QString> m_address;
    std::weak_ptr<Code> m_code;
    // The owner's id as read by readValues(), for resolveRelationships(); it does not follow later
    // changes of owner.
    qint64 m_loadedCodeId = 0;
};
