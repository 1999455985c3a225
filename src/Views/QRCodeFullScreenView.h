#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

class Code;

// A code over the whole window on a white ground, dark modules on white, as large as fits
// with its quiet zone and a whole number of device pixels a module, for a scanner at a till
// or a gate. Escape, Back or a tap closes it. It lives inside the window, over every screen.
class QRCodeFullScreenView : public QWidget
{
    Q_OBJECT

public:
    // Shows `code` over `window` (the top-level widget); the view deletes itself when closed.
    static QRCodeFullScreenView* showOver(QWidget* window, const std::shared_ptr<Code>& code);

    // The picture drawn now (device pixels, with its pixel ratio); null when the code cannot
    // be drawn.
    QImage picture() const { return m_picture; }
    // Device pixels a module of the picture.
    int modulePixels() const { return m_modulePixels; }
    // Whether the picture is turned a quarter (a wide symbol on a tall window).
    bool isTurned() const { return m_turned; }

    // The largest whole number of device pixels a module for `modules` (the symbol with its
    // quiet zone) in `available` device pixels; at least 1.
    static int fittingModulePixels(const QSize& modules, const QSize& available);

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRCodeFullScreenView(QWidget* window, const std::shared_ptr<Code>& code);
    void redraw();
    void finish();

    std::shared_ptr<Code> m_code;
    QImage m_picture;
    int m_modulePixels = 0;
    bool m_turned = false;
    bool m_finished = false;
};
