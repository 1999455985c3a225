#pragma once

#include "Views/FQTableViewCellDelegate.h"

class QRCellCode;

// A code row's owner: hears taps and the favourite button. The cell does not change the
// record; the owner sets the mark and saves it, and the cell then shows what the record
// says.
class QRCellCodeDelegate : public FQTableViewCellDelegate
{
public:
    virtual void codeCellDidToggleFavorite(QRCellCode* /*cell*/, bool /*favorite*/) {}
};
