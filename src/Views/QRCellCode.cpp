/*
 * Shows one saved code as a card in a table: its image, text, kind, date, address and a favourite
 * star. The constructor binds the form, styles the card and hands it to the base class as the view
 * that reacts to presses; setCode() then fills it from a record the cell shares. A tap on the star
 * goes to the delegate, which changes the record, and the cell reads the result back. While rows
 * are being selected, a check mark stands in for the star.
 */
#include "Views/QRCellCode.h"

#include "Extensions/CodeText.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "Kit/Table/TableView.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Strings.h"
#include "ui_QRCellCode.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// The box layout, `layout` or one nested in it, that holds `widget` directly.
QBoxLayout* boxHolding(QLayout* layout, QWidget* widget)
{
    // Items that are plain widgets or spacers have no layout, so the recursion below passes null
    // here for them.
    if (!layout)
        return nullptr;
    // indexOf() looks only at direct items, which is why nested layouts are searched separately. A
    // direct holder that is not a box layout yields null, and the caller then inserts nothing.
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout* box = boxHolding(layout->itemAt(i)->layout(), widget))
            return box;
    }
    return nullptr;
}

} // namespace

QRCellCode::QRCellCode(Variant variant, QWidget* parent)
    : FQTableViewCell(parent)
{
    Ui::QRCellCode ui;
    ui.setupUi(contentView());
    m_imageViewCode = ui.imageViewCode;
    m_imageViewLocation = ui.imageViewLocation;
    m_labelType = ui.labelType;
    m_labelContent = ui.labelContent;
    m_labelAddress = ui.labelAddress;
    m_labelDate = ui.labelDate;
    m_buttonFavorite = ui.buttonFavorite;
    // Only hidden, not removed: the address label stays bound, so the code that fills and colours
    // the cell needs no case for this variant.
    if (variant == Variant::WithoutAddress)
        ui.addressRow->hide();

    QWidget* card = ui.subContentView;
    Layer* layer = Layer::of(card);
    layer->setCornerRadius(cardCornerRadius);
    layer->setShadowColor(Appearance::cardShadow());
    layer->setShadowRadius(5);
    layer->setShadowOpacity(1.0);
    layer->setShadowOffset(QPointF(0, 0));
    setSubContentView(card);

    m_imageViewCode->setContentMode(QRImageView::ContentMode::AspectFit);
    // The code's own background follows the card's corners: rounded about the same centres,
    // so the two curves run side by side at the image's inset.
    const int inset = ui.cardLayout->contentsMargins().left();
    // The inner radius is the card's radius less the inset, and at least 2. With a card radius of
    // 12, an inset of 8 would give 4, and an inset of 11 would give 2 instead of 1.
    m_imageViewCode->setBackgroundCornerRadius(std::max<qreal>(2, cardCornerRadius - inset));
    QFont small = m_labelType->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_labelType->setFont(small);
    m_labelDate->setFont(small);
    m_labelAddress->setFont(small);
    QFont bold = m_labelContent->font();
    bold.setBold(true);
    m_labelContent->setFont(bold);
    m_labelContent->setNumberOfLines(2);
    m_imageViewLocation->setImageName(QStringLiteral("ic_location"));
    m_imageViewLocation->setTemplate(true);
    m_imageViewLocation->setTintColor(AppColors::pink());
    m_labelAddress->setText(Strings::text("t_na"));
    m_labelAddress->setNumberOfLines(0);
    m_buttonFavorite->setTintColor(AppColors::accentBlue());
    m_buttonFavorite->setImageInsets(QMarginsF(6, 6, 6, 6));
    m_buttonFavorite->setImageName(QStringLiteral("ic_favorite_off"));
    m_buttonFavorite->setToolTip(Strings::text("b_favorite"));
    connect(m_buttonFavorite, &QAbstractButton::clicked, this, &QRCellCode::onButtonFavorite);
    m_checkMark = new ImageView(m_buttonFavorite->parentWidget());
    m_checkMark->setObjectName(QStringLiteral("checkMark"));
    m_checkMark->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // The mark takes no mouse events itself, so a press on it reaches the widget beneath.
    m_checkMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_checkMark->hide();
    // The mark takes the star's place: the star sits in a row nested in the cell's layout.
    if (QBoxLayout* box = boxHolding(m_buttonFavorite->parentWidget()->layout(), m_buttonFavorite))
        box->insertWidget(box->indexOf(m_buttonFavorite), m_checkMark);
    updateAppearance();
}

void QRCellCode::setSelectionMark(SelectionMark mark)
{
    m_selectionMark = mark;
    const bool selecting = mark != SelectionMark::None;
    // Star and mark are never both shown. A hidden widget takes no room in a box layout, so the
    // mark lands where the star was.
    m_buttonFavorite->setHidden(selecting);
    m_checkMark->setVisible(selecting);
    if (selecting) {
        m_checkMark->setFixedSize(32, 32);
        m_checkMark->setImageName(mark == SelectionMark::Checked ? QStringLiteral("ic_check_on")
                                                                 : QStringLiteral("ic_check_off"));
    }
    // The mark is only a picture, so the state is also given as text for assistive tools. The
    // other two states clear it, so that a row no longer checked is not still described as
    // selected.
    setAccessibleDescription(mark == SelectionMark::Checked ? Strings::text("t_selected")
                                                            : QString());
}

QString QRCellCode::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

QString QRCellCode::reuseIdentifierWithoutAddress()
{
    return reuseIdentifier() + QLatin1Char('2');
}

// Each variant has its own identifier and factory because the address row is hidden once, in the
// constructor, and setCode() does not bring it back.
void QRCellCode::registerPrototypes(TableView* table)
{
    table->registerCell(reuseIdentifier(), []() { return new QRCellCode(Variant::WithAddress); });
    table->registerCell(reuseIdentifierWithoutAddress(),
                        []() { return new QRCellCode(Variant::WithoutAddress); });
}

void QRCellCode::setCode(const std::shared_ptr<Code>& code)
{
    m_code = code;
    // fill() dereferences the record, so a null code is stored but not drawn; the star then
    // ignores taps.
    if (m_code)
        fill();
}

void QRCellCode::fill()
{
    const Code& code = *m_code;
    m_labelContent->setText(CodeText::displayTextWithPasswordHidden(code));
    // A timestamp of 0 counts as no date and leaves the label empty instead of showing a day
    // around the start of 1970.
    if (code.timestamp() != 0) {
        // Seconds become whole milliseconds, so 1.5 turns into 1500. Rounding keeps a product that
        // falls just short, such as 1499.9999, from losing a millisecond.
        const QDateTime date =
            QDateTime::fromMSecsSinceEpoch(std::llround(code.timestamp() * 1000.0));
        m_labelDate->setText(QLocale().toString(date, QLocale::ShortFormat));
    } else {
        m_labelDate->setText(QString());
    }
    m_labelType->setText(CodeText::kindTitle(code));
    updateFavoriteImage();
    if (const std::shared_ptr<Location> location = code.location()) {
        if (location->address())
            m_labelAddress->setText(*location->address());
    }
    m_imageViewCode->setCode(m_code);
}

void QRCellCode::updateFavoriteImage()
{
    const bool favorite = m_code && m_code->favorite();
    m_buttonFavorite->setImageName(favorite ? QStringLiteral("ic_favorite_on")
                                            : QStringLiteral("ic_favorite_off"));
}

// The delegate is held by the general row type, so the cast finds out whether it also handles
// favourites; one that does not is not called. It is told the wanted new state, false for a code
// that is a favourite now, and the cell itself leaves the record alone.
void QRCellCode::onButtonFavorite()
{
    if (!m_code)
        return;
    // The owner changes and saves the record; the button then shows the record's mark.
    if (auto* owner = dynamic_cast<QRCellCodeDelegate*>(delegate()))
        owner->codeCellDidToggleFavorite(this, !m_code->favorite());
    updateFavoriteImage();
}

// The colours are handed over as fixed values worked out for the current appearance, so they have
// to be set again whenever the palette changes. The constructor calls this once for the first
// colouring, after the outlets are bound.
void QRCellCode::updateAppearance()
{
    if (subContentView())
        Layer::of(subContentView())->setBackgroundColor(Appearance::card(this));
    m_labelType->setTextColor(AppColors::accentBlue());
    m_labelContent->setTextColor(Appearance::label(this));
    m_labelDate->setTextColor(Appearance::secondaryLabel(this));
    m_labelAddress->setTextColor(Appearance::secondaryLabel(this));
}

void QRCellCode::changeEvent(QEvent* event)
{
    FQTableViewCell::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateAppearance();
}
