/*
 * Builds the gallery's gradient buttons: three round ones placed by hand in a strip, and a wide
 * one below that follows the section's width. Only the first round button reacts to clicks here,
 * switching between an open and a closed look.
 */
#include "Gallery/ButtonsSection.h"

#include "Kit/Animation/LayerAnimation.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Layer.h"
#include "Platform/Strings.h"
#include "Views/QRGradientButton.h"

#include <QVBoxLayout>
#include <memory>

ButtonsSection::ButtonsSection(bool dark, QWidget* parent)
    : GallerySection(QStringLiteral("Gradient buttons (the + plays the add menu's layer steps)"),
                     dark, parent)
{
    // The strip has no layout: the buttons sit at fixed rectangles, so its height must be set by
    // hand. Their left edges, 12, 84 and 156, are 72 apart, a width of 52 and a gap of 20. A
    // radius of 26 is half the width, which makes them round.
    auto* buttons = new QWidget;
    buttons->setFixedHeight(76);
    QRGradientButton* add = QRGradientButton::makeGradientButton(
        AppColors::accentBlue(), AppColors::accentBlueGradient(), QRect(12, 10, 52, 52), 26,
        buttons);
    add->button()->setImageName(QStringLiteral("ic_add"));
    add->button()->setImageInsets(QMarginsF(16, 16, 16, 16));
    Layer::of(add->button())->setBorderColor(Qt::white);
    // The flag outlives the constructor because the click handler shares its ownership; a
    // reference to a local variable would dangle by the first click.
    auto open = std::make_shared<bool>(false);
    connect(add->button(), &QAbstractButton::clicked, add, [add, open]() {
        *open = !*open;
        if (*open) {
            // The two steps turn by 67 + 68 = 135 degrees in 0.1 + 0.1 seconds. Closing takes back
            // the same 135 in one step of 0.2, so a change to one branch needs the same change in
            // the other.
            LayerAnimation(add->button())
                .step(0.1)
                .scaleBy(0.2)
                .rotateBy(67)
                .borderWidth(1)
                .step(0.1)
                .scaleBy(-0.2)
                .rotateBy(68)
                .borderWidth(2)
                .play();
        } else {
            LayerAnimation(add->button()).step(0.2).rotateBy(-135).borderWidth(0).play();
        }
    });
    QRGradientButton* scan = QRGradientButton::makeGradientButton(
        AppColors::accentBlue(), AppColors::accentBlueGradient(), QRect(84, 10, 52, 52), 26,
        buttons);
    scan->button()->setImageName(QStringLiteral("ic_scan"));
    scan->button()->setImageInsets(QMarginsF(12.8, 12.8, 12.8, 12.8));
    QRGradientButton* generate = QRGradientButton::makeGradientButton(
        AppColors::pink(), AppColors::pinkGradient(), QRect(156, 10, 52, 52), 26, buttons);
    generate->button()->setImageName(QStringLiteral("ic_generate"));
    generate->button()->setImageInsets(QMarginsF(12.8, 12.8, 12.8, 12.8));
    body()->addWidget(buttons);

    auto* wide = new QRGradientButton;
    wide->setFixedHeight(50);
    wide->setGradient({AppColors::destructive(), AppColors::destructiveGradient()});
    wide->setCornerRadius(12);
    wide->button()->setText(Strings::text("b_delete"));
    body()->addWidget(wide);
}
