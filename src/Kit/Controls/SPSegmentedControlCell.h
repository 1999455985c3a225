#pragma once

#include <QWidget>

class ImageView;
class Label;

// Which of icon and title a segment shows.
enum class SPSegmentedControlCellLayout
{
    emptyData = 0,
    onlyText = 1,
    onlyImage = 2,
    textWithImage = 3,
};

// One segment of an SPSegmentedControl: an icon and/or a title, laid out relative to the
// segment's size. Segments take no input: touches go to the control.
class SPSegmentedControlCell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int titlePixelSize = 13;

    explicit SPSegmentedControlCell(QWidget* parent = nullptr);

    ImageView* imageView() const { return m_imageView; }
    Label* label() const { return m_label; }

    // Named so as not to hide QWidget::layout().
    SPSegmentedControlCellLayout cellLayout() const { return m_layout; }
    void setCellLayout(SPSegmentedControlCellLayout layout);
    qreal iconRelativeScaleFactor() const { return m_iconRelativeScaleFactor; }
    void setIconRelativeScaleFactor(qreal factor);
    qreal spaceBetweenImageAndLabelRelativeFactor() const { return m_spaceFactor; }
    void setSpaceBetweenImageAndLabelRelativeFactor(qreal factor);

    // Places icon and title for the current size; runs at every resize.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageView* m_imageView;
    Label* m_label;
    SPSegmentedControlCellLayout m_layout = SPSegmentedControlCellLayout::onlyText;
    qreal m_iconRelativeScaleFactor = 0.5;
    qreal m_spaceFactor = 0.044;
};
