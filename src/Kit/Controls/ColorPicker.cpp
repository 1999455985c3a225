/*
 * Keeps several colour controls in step around one colour, m_color. An edit in any part reaches
 * apply() with a Source naming that part, and apply() stores the colour, updates the others and
 * emits colorChanged. The hue is kept separately in m_hueValue, because black, white and greys
 * have none to read back. m_syncing marks the time when the sliders are being set from code, so
 * that their signals are not taken for user edits.
 */
#include "Kit/Controls/ColorPicker.h"

#include "Kit/Controls/ColorSlider.h"
#include "Kit/Controls/ColorSwatchButton.h"
#include "Kit/Controls/ColorSwatchGrid.h"
#include "Kit/Controls/HexColorField.h"
#include "Kit/Controls/RecentColors.h"
#include "Kit/Controls/SaturationValueSquare.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/KitFonts.h"
#include "Platform/Strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* makeTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(KitFonts::system(13, QFont::DemiBold));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

const QList<ColorPicker::BasicColor>& ColorPicker::basicColorList()
{
    static const QList<BasicColor> list = {
        {QColor(0, 0, 0), "t_color_black"},       {QColor(255, 255, 255), "t_color_white"},
        {QColor(142, 142, 147), "t_color_gray"},  {QColor(255, 59, 48), "t_color_red"},
        {QColor(255, 149, 0), "t_color_orange"},  {QColor(255, 204, 0), "t_color_yellow"},
        {QColor(52, 199, 89), "t_color_green"},   {QColor(48, 176, 199), "t_color_teal"},
        {QColor(41, 148, 255), "t_color_blue"},   {QColor(88, 86, 214), "t_color_indigo"},
        {QColor(175, 82, 222), "t_color_purple"}, {QColor(247, 82, 142), "t_color_pink"},
    };
    return list;
}

ColorPicker::ColorPicker(QWidget* parent)
    : QWidget(parent)
    , m_square(new SaturationValueSquare(this))
    , m_hue(new ColorSlider(ColorSlider::Channel::Hue, this))
    , m_alpha(new ColorSlider(ColorSlider::Channel::Alpha, this))
    , m_hex(new HexColorField(this))
    , m_sample(new ColorSwatchButton(Qt::black, this))
    , m_basic(new ColorSwatchGrid(this))
    , m_recent(new ColorSwatchGrid(this))
{
    // The sample only displays the colour, so it takes no clicks, focus or checked state.
    m_sample->setCheckable(false);
    m_sample->setFocusPolicy(Qt::NoFocus);
    m_sample->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sample->setAccessibleName(Strings::text("t_chosen_color"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(m_square);
    layout->addWidget(m_hue);
    layout->addWidget(m_alpha);
    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(12);
    textRow->addWidget(m_sample);
    textRow->addWidget(m_hex, 1);
    layout->addLayout(textRow);
    layout->addSpacing(4);
    layout->addWidget(makeTitle(Strings::text("t_basic_colors"), this));
    layout->addWidget(m_basic);
    m_recentTitle = makeTitle(Strings::text("t_recent_colors"), this);
    layout->addWidget(m_recentTitle);
    layout->addWidget(m_recent);
    layout->addStretch(1);

    QList<ColorSwatchGrid::Swatch> basic;
    for (const BasicColor& entry : basicColorList())
        basic << ColorSwatchGrid::Swatch{entry.color, Strings::text(entry.nameKey)};
    m_basic->setSwatches(basic);
    // Needs m_recentTitle, which is created above, because it shows or hides that title.
    reloadRecentColors();

    connect(m_square, &SaturationValueSquare::pointEdited, this, &ColorPicker::squareEdited);
    connect(m_hue, &QSlider::valueChanged, this, &ColorPicker::hueEdited);
    connect(m_alpha, &QSlider::valueChanged, this, &ColorPicker::alphaEdited);
    connect(m_hex, &HexColorField::colorEdited, this,
            [this](const QColor& color) { apply(color, Source::Text); });
    const auto chosen = [this](const QColor& color) { apply(color, Source::Swatch); };
    connect(m_basic, &ColorSwatchGrid::colorChosen, this, chosen);
    connect(m_recent, &ColorSwatchGrid::colorChosen, this, chosen);

    // Brings all parts to the initial black. Source::None keeps colorChanged silent.
    apply(m_color, Source::None);
    // The window gives only its background; titles and the text field take the whole
    // palette of the appearance, so they read on black as on white.
    setPalette(Appearance::palette(AppColors::isDark()));
}

void ColorPicker::reloadRecentColors()
{
    QList<ColorSwatchGrid::Swatch> recent;
    for (const QColor& color : RecentColors::colors())
        recent << ColorSwatchGrid::Swatch{color, {}};
    // New swatches know nothing of the selection, so the current colour is passed again after
    // them. With no recent colours the title and the grid both disappear.
    m_recent->setSwatches(recent);
    m_recent->setCurrentColor(m_color);
    m_recentTitle->setVisible(!recent.isEmpty());
    m_recent->setVisible(!recent.isEmpty());
}

void ColorPicker::setColor(const QColor& color)
{
    // An invalid colour becomes transparent black, with alpha 0.
    apply(color.isValid() ? color : QColor(Qt::transparent), Source::None);
}

void ColorPicker::squareEdited(int saturation, int value)
{
    // Takes the stored hue and not that of m_color, which is -1 for a grey. After the blue (41,
    // 148, 255) m_hueValue is 210; choosing white leaves it at 210, so dragging the point back to
    // full saturation gives a blue again.
    apply(QColor::fromHsv(m_hueValue, saturation, value, m_color.alpha()), Source::Square);
}

void ColorPicker::hueEdited(int hue)
{
    if (m_syncing)
        return;
    // Stored even if the colour stays the same. On black or a grey, moving the hue slider emits no
    // colorChanged, but the next edit in the square uses the new hue.
    m_hueValue = hue;
    apply(QColor::fromHsv(hue, m_square->saturation(), m_square->value(), m_color.alpha()),
          Source::Hue);
}

void ColorPicker::alphaEdited(int alpha)
{
    if (m_syncing)
        return;
    QColor color = m_color;
    color.setAlpha(alpha);
    apply(color, Source::Alpha);
}

// The part named by `source` is not written back, so its own handle or text is not disturbed by a
// rounded value. For Hue and Square the stored hue is also left alone, since it is the one the
// colour was just made from.
void ColorPicker::apply(const QColor& color, Source source)
{
    const QColor previous = m_color;
    // QColor's comparison includes the colour model, so an HSV colour from the square or the hue
    // slider must become RGB before it is compared with `previous`.
    m_color = color.toRgb();
    // Greys have no hue of their own: the slider keeps the one chosen before.
    if (source != Source::Hue && source != Source::Square && m_color.hsvHue() >= 0)
        m_hueValue = m_color.hsvHue();

    // setValue() emits valueChanged at once, which would enter hueEdited() or alphaEdited() and
    // call apply() again with half the parts updated. The flag must therefore cover all the
    // setters below.
    m_syncing = true;
    m_square->setHue(m_hueValue);
    if (source != Source::Square)
        m_square->setPoint(m_color.hsvSaturation(), m_color.value());
    if (source != Source::Hue)
        m_hue->setValue(m_hueValue);
    if (source != Source::Alpha)
        m_alpha->setValue(m_color.alpha());
    m_alpha->setBaseColor(m_color);
    if (source != Source::Text)
        m_hex->setColor(m_color);
    m_sample->setColor(m_color);
    m_basic->setCurrentColor(m_color);
    m_recent->setCurrentColor(m_color);
    m_syncing = false;

    // Emitted last, when all parts agree and m_syncing is off again. Choosing the colour already
    // set, such as the same swatch twice, reports nothing.
    if (source != Source::None && m_color != previous)
        Q_EMIT colorChanged(m_color);
}
