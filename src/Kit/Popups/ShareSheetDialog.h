#pragma once

#include "Kit/Popups/ModalCard.h"
#include "Kit/Popups/ShareItem.h"
#include "Kit/Popups/SharePresenter.h"

#include <QList>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The share sheet, in the look of the kit's alerts, coming up from the bottom of the
// presenter's window over its dimmed page: a card with what is shared (the picture, or the
// text or address) above equal rows of actions, and Cancel on a card of its own below. For
// a picture: save it as a PNG file, or copy it; for a text: copy it; for an address: open or
// copy it; callers may add rows of their own. A row closes the sheet, then acts. Return
// runs the focused row or else the first one; Escape and a press on the dim cancel.
class ShareSheetDialog : public ModalCard
{
    Q_OBJECT

public:
    // The widest the sheet grows, however wide the window.
    static constexpr int sheetWidth = 400;
    static constexpr int previewSide = 200;
    static constexpr int rowHeight = 44;

    explicit ShareSheetDialog(const ShareItem& item, QWidget* parent = nullptr);

    const ShareItem& item() const { return m_item; }
    // The action rows, top to bottom, Cancel last.
    const QList<QPushButton*>& actionButtons() const { return m_buttons; }
    QWidget* sheetCard() const { return m_sheetCard; }
    QWidget* cancelCard() const { return m_cancelCard; }
    QLabel* preview() const { return m_preview; }

    // A row of its own below the sheet's rows (above Cancel). The handler runs once the
    // sheet has started to close.
    QPushButton* addAction(const QString& title, std::function<void()> handler,
                           const QString& objectName = {});

    // Writes `image` as PNG to `path`; returns an error text, empty on success.
    static QString savePng(const QImage& image, const QString& path);

    void cancel() override;
    void acceptDefault() override;
    QList<QWidget*> focusChain() const override;
    QRect placeIn(const QRect& area) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void restyle() override;

private:
    QPushButton* addRow(QWidget* card, QVBoxLayout* layout, const QString& title, bool cancel);
    void run(const std::function<void()>& action);
    void setPreviewSide(int side);
    void saveImage();
    void copy();

    ShareItem m_item;
    QWidget* m_sheetCard;
    QWidget* m_cancelCard;
    QVBoxLayout* m_sheetLayout = nullptr;
    QLabel* m_preview = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_cancelButton = nullptr;
    bool m_done = false;
};

// Presents ShareSheetDialog over the presenter's window.
class DialogSharePresenter : public SharePresenter
{
public:
    void present(const ShareItem& item, QWidget* presenter) override;
};
