#pragma once

#include "Kit/Popups/ShareItem.h"

#include <QList>
#include <memory>

class QWidget;

// Who shows the share sheet. The application uses ShareSheetDialog; tests install a
// RecordingSharePresenter, which only remembers what it was asked to share.
class SharePresenter
{
public:
    virtual ~SharePresenter() = default;
    virtual void present(const ShareItem& item, QWidget* presenter) = 0;

    // The presenter the application uses now.
    static SharePresenter& current();
    // Replaces it; null restores the share sheet dialog.
    static void setCurrent(std::unique_ptr<SharePresenter> presenter);
    // Shares `item` through the current presenter.
    static void share(const ShareItem& item, QWidget* presenter);
};

class RecordingSharePresenter : public SharePresenter
{
public:
    void present(const ShareItem& item, QWidget*) override { requests << item; }
    QList<ShareItem> requests;
};
