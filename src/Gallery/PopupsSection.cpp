/*
 * Offers a button for each kind of popup and, when there is a code to share, a still picture of
 * the share sheet. The click handlers capture the pane, so that what they open covers the pane and
 * not just this section. The value picker is built once and shown again on each click, while the
 * alerts are created anew each time. Picked values come back through PickerReport, which shows
 * them in a toast.
 */
#include "Gallery/PopupsSection.h"

#include "Extensions/CodeImages.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Popups/SharePresenter.h"
#include "Kit/Popups/ShareSheetDialog.h"
#include "Kit/Popups/Toast.h"
#include "Model/Code.h"
#include "Platform/Strings.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The button is made without a parent; adding it to the grid layout gives it one.
QPushButton* actionButton(const QString& title)
{
    auto* button = new QPushButton(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Shows the values picked in a toast.
class PickerReport : public QObject, public FQValuePickerDelegate
{
public:
    // Parented to the pane, which deletes it, as the picker is only handed a plain pointer.
    explicit PickerReport(QWidget* pane)
        : QObject(pane)
        , m_pane(pane)
    {}
    void valuePickerDidFinish(FQValuePicker*, const QList<int>&, const QStringList& values) override
    {
        Toast::show(m_pane, Strings::text("t_sort"), values.join(QStringLiteral(", ")),
                    QStringLiteral("\U0001F44C"));
    }

private:
    QWidget* m_pane;
};

} // namespace

PopupsSection::PopupsSection(bool dark, QWidget* screen, std::shared_ptr<Code> shared,
                             QWidget* parent)
    : GallerySection(QStringLiteral("Popups, alerts, toasts, share sheet"), dark, parent)
{
    // Popups show over the whole pane, not just this section.
    QWidget* pane = parent ? parent : this;
    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    auto* pickerButton = actionButton(QStringLiteral("Value picker"));
    auto* picker = new FQValuePicker(pane);
    // The outer list holds the picker's columns and the inner one a column's values. There is a
    // single column here, so one selected index is given, and 0 is the first value.
    picker->setItems({{Strings::text("t_sort_recent"), Strings::text("t_sort_oldest"),
                       Strings::text("t_sort_type")}});
    picker->setSelectedIndexes({0});
    picker->setTitle(Strings::text("t_sort"));
    picker->setDelegate(new PickerReport(pane));
    connect(pickerButton, &QPushButton::clicked, this, [picker, pickerButton, screen]() {
        // The position is worked out at click time, since layout and scrolling move the button
        // after this code has run. mapTo() requires `screen` to be an ancestor of the button.
        picker->show(QRect(pickerButton->mapTo(screen, QPoint()), pickerButton->size()));
    });

    auto* alertButton = actionButton(QStringLiteral("Alert"));
    connect(alertButton, &QPushButton::clicked, this, [pane]() {
        auto* alert =
            new AlertController(Strings::text("t_qrcode"), Strings::text("msg_save_code"));
        // Takes over the pane's colours, so that an alert opened from the dark pane is dark as
        // well.
        alert->setPalette(pane->palette());
        // Only Save carries a handler, which runs later and therefore holds its own copy of the
        // pane pointer.
        alert->addAction(
            AlertAction(Strings::text("b_save"), AlertAction::Style::Default, [pane]() {
                Toast::show(pane, Strings::text("t_qrcode"), Strings::text("t_saved"),
                            QStringLiteral("\U0001F44C"));
            }));
        alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
        alert->present(pane);
    });

    auto* deleteButton = actionButton(QStringLiteral("Delete alert"));
    connect(deleteButton, &QPushButton::clicked, this, [pane]() {
        auto* alert =
            new AlertController(Strings::text("b_delete"), Strings::text("msg_delete_code"));
        alert->setPalette(pane->palette());
        alert->addAction(AlertAction(Strings::text("b_delete"), AlertAction::Style::Destructive));
        alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
        alert->present(pane);
    });

    auto* toastButton = actionButton(QStringLiteral("Toast"));
    connect(toastButton, &QPushButton::clicked, this, [pane]() {
        // These code points form a single emoji, joined by the zero-width joiner U+200D; they must
        // stay together and in this order.
        Toast::show(pane, Strings::text("t_oops"), Strings::text("t_url_invalid"),
                    QStringLiteral("\U0001F937\U0001F3FB\u200D\u2642\uFE0F"));
    });

    auto* shareButton = actionButton(QStringLiteral("Share"));
    // The captured shared pointer keeps the code alive for as long as the button can be clicked.
    // Without a code the click does nothing.
    connect(shareButton, &QPushButton::clicked, this, [pane, shared]() {
        if (shared)
            SharePresenter::share(ShareItem::fromImage(CodeImages::shareImage(*shared)), pane);
    });

    gridLayout->addWidget(pickerButton, 0, 0);
    gridLayout->addWidget(alertButton, 0, 1);
    gridLayout->addWidget(deleteButton, 0, 2);
    gridLayout->addWidget(toastButton, 1, 0);
    gridLayout->addWidget(shareButton, 1, 1);
    body()->addWidget(grid);

    // The share sheet as it opens, drawn in place so that both appearances show side by side.
    if (shared) {
        // The dialog is a local object that is never shown, only drawn into a pixmap, so it can go
        // at the end of the block while the label keeps the picture.
        ShareSheetDialog sheet(ShareItem::fromImage(CodeImages::shareImage(*shared)));
        sheet.setPalette(Appearance::palette(dark));
        // Palette and geometry must be set before grab(), which draws the dialog as it is at that
        // moment. The sheet is placed as if on a screen of 390 by 844.
        sheet.setGeometry(sheet.placeIn(QRect(QPoint(), QSize(390, 844))));
        auto* still = new QLabel;
        still->setObjectName(QStringLiteral("shareSheetStill"));
        still->setPixmap(sheet.grab());
        // Aligned left so that the label keeps its own width instead of being stretched across the
        // section.
        body()->addWidget(still, 0, Qt::AlignLeft);
    }
}
