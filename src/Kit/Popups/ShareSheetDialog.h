#pragma once

#include "Kit/Popups/ShareItem.h"
#include "Kit/Popups/SharePresenter.h"

#include <QDialog>

// The share sheet: for a picture, save it as a PNG file or copy it; for a text, copy it;
// for an address, copy or open it. Closes after an action; deletes itself once closed.
class ShareSheetDialog : public QDialog
{
    Q_OBJECT

public:
    ShareSheetDialog(const ShareItem& item, QWidget* parent = nullptr);

    const ShareItem& item() const { return m_item; }

    // Writes `image` as PNG to `path`; returns an error text, empty on success.
    static QString savePng(const QImage& image, const QString& path);

private:
    void saveImage();
    void copy();
    void openAddress();

    ShareItem m_item;
};

// Presents ShareSheetDialog over the presenter's window.
class DialogSharePresenter : public SharePresenter
{
public:
    void present(const ShareItem& item, QWidget* presenter) override;
};
