/*
 * Fills, colours and paints the bubble shown for a saved code's pin. load() builds the widgets
 * from the form, stores pointers to them and then runs the one-time setup; configure() writes the
 * texts of one code into the labels. Colours are applied apart from the texts, so a palette change
 * can redo them without knowing the code. The rounded box behind the labels is painted by the
 * widget itself.
 */
#include "Views/QRCalloutView.h"

#include "Controllers/QRCalloutViewModel.h"
#include "Extensions/CodeText.h"
#include "Extensions/PlaceText.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ImageView.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Strings.h"
#include "ui_QRCalloutView.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

QRCalloutView::QRCalloutView(QWidget* parent)
    : QWidget(parent)
{}

QRCalloutView* QRCalloutView::load(QWidget* parent)
{
    auto* view = new QRCalloutView(parent);
    Ui::QRCalloutView ui;
    ui.setupUi(view);
    view->m_imageViewLocation = ui.imageViewLocation;
    view->m_labelType = ui.labelType;
    view->m_labelContent = ui.labelContent;
    view->m_labelAddress = ui.labelAddress;
    view->m_labelDate = ui.labelDate;
    view->m_buttonOpenInMaps = ui.buttonOpenInMaps;
    // Has to come after the assignments above: the setup works through the stored pointers.
    view->awakeFromNib();
    return view;
}

void QRCalloutView::awakeFromNib()
{
    m_imageViewLocation->setImageName(QStringLiteral("ic_location"));
    m_imageViewLocation->setTemplate(true);
    m_imageViewLocation->setTintColor(AppColors::accentBlue());
    m_buttonOpenInMaps->setText(Strings::text("b_open_in_maps"));
    connect(m_buttonOpenInMaps, &QPushButton::clicked, this, &QRCalloutView::openInMapsClicked);
    applyColors();
}

void QRCalloutView::configure(const std::shared_ptr<MapCalloutViewModel>& viewModel)
{
    // A view model of another kind, a null one or one without a code leaves the callout as it is.
    const auto model = std::dynamic_pointer_cast<QRCalloutViewModel>(viewModel);
    const std::shared_ptr<Code> code = model ? model->code() : nullptr;
    if (!code)
        return;
    m_labelContent->setText(CodeText::displayTextWithPasswordHidden(*code));
    // Seconds since 1970 UTC, shown in the local time zone.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(code->timestamp() * 1000.0));
    m_labelDate->setText(QLocale().toString(date, QLocale::ShortFormat));
    m_labelType->setText(CodeText::kindTitle(*code));
    if (const auto location = code->location())
        m_labelAddress->setText(PlaceText::of(*location));
}

void QRCalloutView::applyColors()
{
    const QColor secondary = Appearance::secondaryLabel(this);
    m_labelType->setTextColor(AppColors::accentBlue());
    m_labelContent->setTextColor(Appearance::label(this));
    m_labelAddress->setTextColor(secondary);
    m_labelDate->setTextColor(secondary);
    m_buttonOpenInMaps->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;border:none;padding:4px 0;font-weight:600;}"
                       "QPushButton:pressed{color:%2;}")
            .arg(AppColors::accentBlue().name(), AppColors::accentBlueGradient().name()));
}

void QRCalloutView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 1 wide and centred on the outline, so half a pixel of inset keeps the border
    // inside: a 200-wide widget gets a box from 0.5 to 199.5, stroked from 0 to 200.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Appearance::separator(this), 1));
    painter.setBrush(Appearance::background(this));
    painter.drawRoundedRect(box, cornerRadius, cornerRadius);
}

void QRCalloutView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change may arrive while the form is still being set up; the label pointer is null
    // until load() stores it.
    if (event->type() == QEvent::PaletteChange && m_labelType)
        applyColors();
}
