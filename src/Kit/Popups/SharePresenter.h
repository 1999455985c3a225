#pragma once

#include "Kit/Popups/ShareItem.h"

#include <memory>

class QWidget;

// Who shows the share sheet. The application uses ShareSheetDialog; tests install a
// presenter of their own through setCurrent().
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
