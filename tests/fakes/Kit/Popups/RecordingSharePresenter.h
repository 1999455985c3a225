#pragma once

#include "Kit/Popups/SharePresenter.h"

#include <QList>

// Remembers what it was asked to share and shows nothing.
class RecordingSharePresenter : public SharePresenter
{
public:
    void present(const ShareItem& item, QWidget* presenter) override;
    QList<ShareItem> requests;
};
