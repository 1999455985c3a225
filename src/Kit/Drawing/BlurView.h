#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

// Frosted glass: shows a blurred, tinted picture of what lies beneath it in its window
// (its parent and the siblings below it), taken when it is shown or resized. Children
// placed on it (its content) are drawn sharp on top.
class BlurView : public QWidget
{
    Q_OBJECT

public:
    // The raw values follow the usual numbering: 0 extra light, 1 light, 2 dark.
    enum class Style
    {
        ExtraLight = 0,
        Light = 1,
        Dark = 2,
    };
    Q_ENUM(Style)

    explicit BlurView(Style style = Style::Light, QWidget* parent = nullptr);

    Style style() const { return m_style; }
    void setStyle(Style style);
    static Style styleFromRaw(int raw);

    // Takes a new picture of what lies beneath now.
    void updateSnapshot();
    const QImage& snapshot() const { return m_blurred; }
    // The tint laid over the blurred picture.
    static QColor tint(Style style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QImage captureBelow() const;

    Style m_style;
    QImage m_blurred;
    QTimer m_refresh;
};
