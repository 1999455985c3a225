#pragma once

#include "Kit/Popups/ShareItem.h"
#include "Kit/Popups/SharePresenter.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QVBoxLayout;

// The share sheet, in the look of the kit's alerts: a card with what is shared (the picture,
// or the text or address) above rows of actions, and Cancel on a card of its own below.
// For a picture: save it as a PNG file, or copy it; for a text: copy it; for an address:
// open or copy it. Return runs the first action, Escape cancels. Closes after an action;
// deletes itself once closed.
class ShareSheetDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int sheetWidth = 320;
    static constexpr int previewSide = 200;

    ShareSheetDialog(const ShareItem& item, QWidget* parent = nullptr);

    const ShareItem& item() const { return m_item; }
    // The action rows, top to bottom, Cancel last.
    const QList<QPushButton*>& actionButtons() const { return m_buttons; }
    QWidget* sheetCard() const { return m_sheetCard; }
    QWidget* cancelCard() const { return m_cancelCard; }

    // Writes `image` as PNG to `path`; returns an error text, empty on success.
    static QString savePng(const QImage& image, const QString& path);

    // Places the sheet at the bottom of the presenter's window, centred, as phones do.
    void placeOver(QWidget* presenter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPushButton* addRow(QWidget* card, QVBoxLayout* layout, const QString& title,
                        void (ShareSheetDialog::*action)(), bool cancel);
    void restyle();
    void saveImage();
    void copy();
    void openAddress();

    ShareItem m_item;
    QWidget* m_sheetCard;
    QWidget* m_cancelCard;
    QList<QPushButton*> m_buttons;
    QPushButton* m_cancelButton = nullptr;
};

// Presents ShareSheetDialog over the presenter's window.
class DialogSharePresenter : public SharePresenter
{
public:
    void present(const ShareItem& item, QWidget* presenter) override;
};
