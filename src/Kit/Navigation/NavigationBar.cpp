/*
 * Turns a navigation item and a back title into a row of buttons with a title between them. Each
 * change of item, look or palette ends in rebuild, which drops the item buttons and makes new ones
 * from the current state. A press on an item's button goes to that item's trigger, while the back
 * button only emits backRequested. The title sits outside the layout, so placeTitle runs again
 * when the bar's width or its buttons change.
 */
#include "Kit/Navigation/NavigationBar.h"

#include "Kit/Controls/FittingLabel.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Platform/Images.h"
#include "Platform/Strings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <utility>

namespace {

// The colour's own alpha is multiplied in, so a tint of alpha 0.5 at 0.3 comes out as 0.15.
QString rgba(const QColor& color, qreal alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF() * alpha);
}

} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The shared look is copied here, so a later change of it does not reach this bar;
    // setAppearance does.
    if (defaultNavigationBarAppearance().configured)
        m_appearance = defaultNavigationBarAppearance();

    m_left = new QWidget(this);
    m_leftLayout = new QHBoxLayout(m_left);
    m_leftLayout->setContentsMargins(8, 0, 0, 0);
    m_leftLayout->setSpacing(4);
    m_right = new QWidget(this);
    m_rightLayout = new QHBoxLayout(m_right);
    m_rightLayout->setContentsMargins(0, 0, 8, 0);
    m_rightLayout->setSpacing(4);

    m_backButton = new QToolButton(m_left);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setIcon(Images::icon(QStringLiteral("ic_back")));
    m_backButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_backButton->setAutoRaise(true);
    m_backButton->setCursor(Qt::PointingHandCursor);
    connect(m_backButton, &QToolButton::clicked, this, &NavigationBar::backRequested);
    m_leftLayout->addWidget(m_backButton);

    m_title = new FittingLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setMinimumPixelSize(minimumTitlePixelSize);

    // The buttons keep their width; the title takes what is between them (placeTitle).
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_left, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_right, 0, Qt::AlignRight | Qt::AlignVCenter);
    rebuild();
}

QSize NavigationBar::sizeHint() const
{
    return QSize(320, barHeight);
}

const NavigationBarAppearance& NavigationBar::effectiveAppearance() const
{
    return m_appearance;
}

void NavigationBar::setAppearance(const NavigationBarAppearance& appearance)
{
    m_appearance = appearance;
    rebuild();
}

void NavigationBar::setItem(NavigationItem* item, const QString& backTitle)
{
    // Without this, a change in an item no longer shown would go on rebuilding the bar.
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    m_backTitle = backTitle;
    if (m_item)
        connect(m_item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

QString NavigationBar::titleText() const
{
    return m_title->text();
}

QToolButton* NavigationBar::buttonFor(const BarButtonItem* item) const
{
    for (const auto& [barItem, button] : m_buttons) {
        if (barItem == item)
            return button;
    }
    return nullptr;
}

void NavigationBar::styleButton(QToolButton* button, const BarButtonItem* item) const
{
    const QColor tint = m_appearance.configured ? m_appearance.tint : AppColors::accentBlue();
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; "
                                         "color: %1; padding: 4px 6px; }"
                                         "QToolButton:pressed { color: %2; }"
                                         "QToolButton:disabled { color: %3; }")
                              .arg(rgba(tint, 1.0), rgba(tint, m_appearance.highlightedAlpha),
                                   rgba(tint, m_appearance.disabledAlpha)));
    QFont font = button->font();
    // The back button comes in with a null item and so gets the 17 pixel font, as does a Done item
    // while no look is configured.
    if (item && item->style() == BarButtonItem::Style::Done && m_appearance.configured)
        font = m_appearance.doneButtonFont;
    else
        font.setPixelSize(17);
    button->setFont(font);
}

QToolButton* NavigationBar::makeButton(BarButtonItem* item)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setText(item->title());
    button->setIcon(item->icon());
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(item->icon().isNull() ? Qt::ToolButtonTextOnly
                                                     : Qt::ToolButtonIconOnly);
    button->setEnabled(item->isEnabled());
    button->setAccessibleName(item->accessibleName());
    if (item->title().isEmpty())
        button->setToolTip(item->accessibleName());
    styleButton(button, item);
    connect(button, &QToolButton::clicked, item, &BarButtonItem::trigger);
    // The same item comes through here on each rebuild. Without UniqueConnection every pass would
    // add a connection, and one change would rebuild the bar once for each of them.
    connect(item, &BarButtonItem::changed, this, &NavigationBar::rebuild, Qt::UniqueConnection);
    m_buttons.append({item, button});
    return button;
}

void NavigationBar::rebuild()
{
    // The old buttons go once the event that led here is over, not now: the button pressed is
    // often the one whose item changed the bar (a push, Select becoming Done), and Qt still
    // writes to it after its clicked() has returned (QToolButton::mouseReleaseEvent). Deleted
    // at once, it was freed under Qt, which now and then corrupted the heap.
    for (const auto& entry : std::exchange(m_buttons, {})) {
        // Hidden at once because the layout gives no room to hidden widgets; otherwise old and new
        // buttons would stand side by side until the deletion. The exchange has already emptied
        // m_buttons, so buttonFor finds new buttons only.
        entry.second->hide();
        entry.second->deleteLater();
    }

    const bool hasLeftItems = m_item && !m_item->leftBarButtonItems().isEmpty();
    // Null and empty differ here: a null back title means no back button, while an empty one still
    // shows it, with the icon alone and a spoken name from Strings. Left items take its place.
    const bool showBack =
        !m_backTitle.isNull() && !hasLeftItems && !(m_item && m_item->hidesBackButton());
    m_backButton->setVisible(showBack);
    m_backButton->setText(m_backTitle);
    m_backButton->setAccessibleName(m_backTitle.isEmpty() ? Strings::text("b_back") : m_backTitle);
    styleButton(m_backButton, nullptr);
    if (m_item) {
        for (BarButtonItem* item : m_item->leftBarButtonItems())
            m_leftLayout->addWidget(makeButton(item));
        const auto right = m_item->rightBarButtonItems();
        // The first right item is the outermost, as on phones.
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            m_rightLayout->addWidget(makeButton(*it));
    }
    m_title->setText(m_item ? m_item->title() : QString());
    QFont titleFont = m_title->font();
    if (m_appearance.configured) {
        titleFont = m_appearance.titleFont;
    } else {
        titleFont.setPixelSize(17);
        titleFont.setWeight(QFont::DemiBold);
    }
    m_title->setFont(titleFont);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, m_appearance.titleColor());
    m_title->setPalette(palette);
    placeTitle();
    update();
}

// Half the centred width is the shorter distance from the middle to either side's buttons. On a
// bar 390 wide with sides of 60 and 40, left is 66, right 344 and the centre 195, so half is
// min(129, 149) = 129 and a title up to 258 wide is centred. A longer one gets the 278 from 66 to
// 344, off centre but with more room.
void NavigationBar::placeTitle()
{
    constexpr int gap = 6;
    const int left = !m_left->isHidden() ? m_left->sizeHint().width() + gap : gap;
    const int right = width() - (!m_right->isHidden() ? m_right->sizeHint().width() + gap : gap);
    // Sides of 60 and 40 on a bar of 100 give 66 against 54: the title gets no width rather than a
    // negative one.
    if (right <= left) {
        m_title->setGeometry(left, 0, 0, height());
        return;
    }
    const int centre = width() / 2;
    const int half = std::min(centre - left, right - centre);
    const int natural = QFontMetrics(m_title->font()).horizontalAdvance(m_title->text());
    if (half > 0 && natural <= 2 * half)
        m_title->setGeometry(centre - half, 0, 2 * half, height());
    else
        m_title->setGeometry(left, 0, right - left, height());
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTitle();
}

bool NavigationBar::event(QEvent* event)
{
    // The buttons' widths change with their texts and fonts.
    if (event->type() == QEvent::LayoutRequest) {
        const bool handled = QWidget::event(event);
        placeTitle();
        return handled;
    }
    return QWidget::event(event);
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_appearance.background());
    // An unconfigured look draws the line whatever showsShadowLine says.
    if (!m_appearance.configured || m_appearance.showsShadowLine)
        painter.fillRect(QRect(0, this->height() - 1, width(), 1), AppColors::separator());
}

void NavigationBar::changeEvent(QEvent* event)
{
    // The colours are written into style sheets and the title's palette, so a new palette needs a
    // full rebuild. That sets palettes on children, not on the bar itself, so it does not lead
    // back here.
    if (event->type() == QEvent::PaletteChange)
        rebuild();
    QWidget::changeEvent(event);
}
