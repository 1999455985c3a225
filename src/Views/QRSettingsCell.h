#pragma once

#include "Views/FKCellBasic.h"

class QLabel;

// A settings row: the basic row with an accessory at its trailing edge, a disclosure
// chevron for rows that lead somewhere, or none.
class QRSettingsCell : public FKCellBasic
{
    Q_OBJECT

public:
    enum class Accessory
    {
        None,
        DisclosureIndicator,
    };

    explicit QRSettingsCell(QWidget* parent = nullptr);

    Accessory accessory() const { return m_accessory; }
    void setAccessory(Accessory accessory);

private:
    QLabel* m_chevron = nullptr;
    Accessory m_accessory = Accessory::None;
};
