#include "Kit/Popups/FQValuePicker.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Popups/VKPopupView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

constexpr int kPanelSide = 300;
// The panel in the dark appearance: the light one's grey would glare over the dark blur, and
// the dark blur alone would not stand out from the dark blur around it.
const QColor kDarkPanel(44, 44, 46);
const QColor kDarkPanelFill(58, 58, 60, 235);

QWidget* makeSeparator(QWidget* parent, int y)
{
    auto* line = new QWidget(parent);
    line->setGeometry(0, y, kPanelSide, 1);
    QColor gray = AppColors::gray();
    gray.setAlphaF(0.3f);
    Layer::of(line)->setBackgroundColor(gray);
    // The line lies above the wheel, so presses on it have to pass through.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

} // namespace

FQValuePicker::FQValuePicker(QObject* parent)
    : QObject(parent)
{}

FQValuePicker::~FQValuePicker()
{
    // The popup may outlive this destructor body, so it must stop calling back before the panels
    // go.
    if (m_popup)
        m_popup->setDelegate(nullptr);
    delete m_leavingPanel;
    delete m_contentView;
}

void FQValuePicker::buildPanel()
{
    // A panel whose popup was replaced before it finished hiding.
    if (m_leavingPanel)
        m_leavingPanel->deleteLater();
    QWidget* host = VKPopupView::host();
    m_dark = host && Appearance::isDark(host);
    auto* panel = new BlurView(m_dark ? BlurView::Style::Dark : BlurView::Style::ExtraLight);
    panel->setPalette(Appearance::palette(m_dark));
    panel->setGeometry(0, 0, kPanelSide, kPanelSide);
    Layer* layer = Layer::of(panel);
    layer->setBackgroundColor(m_dark ? kDarkPanel : AppColors::gray());
    layer->setCornerRadius(0.1 * kPanelSide);
    layer->setMasksToBounds(true);
    m_contentView = panel;
    if (m_dark) {
        auto* fill = new QWidget(panel);
        fill->setObjectName(QStringLiteral("panelFill"));
        fill->setGeometry(panel->rect());
        fill->setAttribute(Qt::WA_TransparentForMouseEvents);
        Layer::of(fill)->setBackgroundColor(kDarkPanelFill);
    }

    auto* picker = new PickerView(panel);
    QPalette palette = picker->palette();
    palette.setColor(QPalette::Highlight, Qt::white);
    picker->setPalette(palette);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picker);
    picker->setDataSource(this);
    picker->setDelegate(this);
    picker->installEventFilter(this);
    m_valuePicker = picker;

    const int middle = kPanelSide / 2;
    m_topSeparator = makeSeparator(panel, middle - PickerView::rowHeight / 2);
    m_bottomSeparator = makeSeparator(panel, middle + PickerView::rowHeight / 2);

    // A fresh popup with every panel.
    if (m_popup)
        m_popup->deleteLater();
    m_popup = new VKPopupView(this);
    m_popup->setBlurStyle(2);
    m_popup->setDelegate(this);
}

void FQValuePicker::show(const std::optional<QRect>& from)
{
    if (!m_contentView)
        buildPanel();
    QRect start;
    if (from) {
        start = *from;
    } else {
        const int w = int(0.1 * kPanelSide);
        const int h = int(0.1 * kPanelSide);
        const QPoint centre =
            m_popup->finalRect().topLeft() + QPoint(kPanelSide / 2, kPanelSide / 2);
        start = QRect(centre.x() - w / 2, centre.y() - h / 2, w, h);
    }
    m_popup->setTitle(m_title);
    m_focusBefore = QApplication::focusWidget();
    m_popup->show(m_contentView, start);
    for (int i = 0; i < m_selectedIndexes.size(); ++i) {
        const int row = m_selectedIndexes[i];
        if (m_valuePicker)
            m_valuePicker->selectRow(row, i, false);
        report(row, i);
    }
    // The keys act on the wheel at once, and a screen reader starts at the chosen row.
    if (m_valuePicker && m_popup->isShown()) {
        m_valuePicker->setAccessibleName(m_title.value_or(QString()));
        m_valuePicker->setFocus(Qt::PopupFocusReason);
    }
}

bool FQValuePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_valuePicker || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The row at rest is already reported; closing hands over the final choice.
        if (m_popup)
            m_popup->hide();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The page behind is covered: the focus stays on the wheel.
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void FQValuePicker::report(int row, int component)
{
    FQValuePickerDelegate* delegate = m_delegate.get();
    if (!delegate)
        return;
    delegate->valuePickerDidSelect(this, row, component);
    // The first report may have destroyed the delegate.
    if ((delegate = m_delegate.get()))
        delegate->valuePickerDidRequestNote(this, row);
}

int FQValuePicker::numberOfComponents(PickerView*)
{
    return int(m_items.size());
}

int FQValuePicker::numberOfRows(PickerView*, int component)
{
    // Columns may differ in length; one outside the items has no rows.
    return component >= 0 && component < m_items.size() ? int(m_items[component].size()) : 0;
}

QString FQValuePicker::titleForRow(PickerView*, int row, int component)
{
    if (component < 0 || component >= m_items.size() || row < 0 || row >= m_items[component].size())
        return {};
    return m_items[component][row];
}

QColor FQValuePicker::titleColorForRow(PickerView*, int, int)
{
    return m_dark ? QColor(Qt::white) : QColor(Qt::black);
}

void FQValuePicker::didSelectRow(PickerView*, int row, int component)
{
    report(row, component);
}

void FQValuePicker::popupViewWillHide(VKPopupView*)
{
    // The next show builds a new panel; this one goes once the popup hands it back.
    m_leavingPanel = m_contentView;
    // Cleared before the delegate hears of the end, so that a show() called from there builds a
    // new panel. m_valuePicker still points into the leaving panel, and the final rows are read
    // from it.
    m_contentView = nullptr;
    QList<int> indexes;
    QStringList values;
    if (m_valuePicker) {
        for (int c = 0; c < m_valuePicker->numberOfComponents(); ++c) {
            const int row = m_valuePicker->selectedRow(c);
            indexes << row;
            // A row out of range adds an empty text, so both lists keep one entry per column.
            values << titleForRow(m_valuePicker, row, c);
        }
    }
    if (FQValuePickerDelegate* delegate = m_delegate.get())
        delegate->valuePickerDidFinish(this, indexes, values);
}

void FQValuePicker::popupViewDidHide(VKPopupView*)
{
    if (m_leavingPanel)
        m_leavingPanel->deleteLater();
    // Back to the control that opened the picker.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    m_focusBefore = nullptr;
}
