#pragma once

#include "Kit/Delegation/WeakTarget.h"

class QRCellWifi;

// Told when the user asks a QRCellWifi to copy the network's password.
class QRCellWifiDelegate : public WeakTarget
{
public:
    virtual void wifiPasswordCopyTapped(QRCellWifi* cell) = 0;
};
