#pragma once

#include "Controllers/CodeScreen.h"
#include "Controllers/QRCodeCustomizeSection.h"
#include "Controllers/QRCodeTVCMode.h"
#include "Kit/Table/TableViewController.h"
#include "Views/QRCellButtonDelegate.h"

#include <QColor>
#include <QPointer>
#include <memory>

class Code;
class ColorPickerViewController;
class Style;

// The style editor: a preview of the code, its background and foreground colours (each with
// its text and a swatch; choosing one opens a colour picker) and a reset button. Every
// change goes straight into the code's style. Under the preview the editor says when the
// colours make the code hard to scan, which it finds by reading the drawn code back.
class QRCodeCustomizeTVC : public TableViewController,
                           public CodeScreen,
                           public QRCellButtonDelegate
{
    Q_OBJECT

public:
    static constexpr int sectionCount = 6;
    static constexpr qreal codeRowHeight = 200;
    static constexpr qreal estimatedRowHeight = 44;
    static constexpr qreal cardCornerRadius = 16;
    static inline const QString defaultBackground = QStringLiteral("#FFFFFF");
    static inline const QString defaultForeground = QStringLiteral("#000000");

    explicit QRCodeCustomizeTVC(QWidget* parent = nullptr);

    // Set by the opener before the screen is shown.
    std::shared_ptr<Code> code() const { return m_code; }
    void setCode(const std::shared_ptr<Code>& code) override;
    // In add mode the code page's confirmed save stores the colours (and Cancel drops them);
    // in view mode the editor stores them itself when it is left. Opened from a saved code
    // unless told otherwise.
    QRCodeTVCMode mode() const { return m_mode; }
    void setMode(QRCodeTVCMode mode) override { m_mode = mode; }

    // The section's title: the colour rows' texts, empty for the other rows.
    static QString sectionTitle(QRCodeCustomizeSection section);

    // Data source and delegate.
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    bool shouldHighlightRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // The reset button: back to the default colours, saved.
    void buttonTapped(QRCellButton* cell, int tag) override;
    // Every change in a colour picker opened here: the colour goes into the style at once.
    void colorChanged(ColorPickerViewController* picker, const QColor& color);

    // Whether the colours as drawn now keep a plain scanner from reading the code, and the
    // words shown under the preview when they do (empty otherwise).
    bool isHardToScan() const { return m_hardToScan; }
    QString scanWarning() const;
    // The drawn code as a scanner would see it on screen: the symbol on the style's
    // background, on this screen's card. Null when the code cannot be drawn.
    QImage previewImage() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void registerCells();
    void reloadContent();
    void updateScanCheck();
    void saveIfViewing();
    QString colorText(QRCodeCustomizeSection section) const;

    std::shared_ptr<Code> m_code;
    QRCodeTVCMode m_mode = QRCodeTVCMode::view;
    bool m_hardToScan = false;
};
