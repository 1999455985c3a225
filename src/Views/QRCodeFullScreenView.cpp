/*
 * Covers a window with one code drawn at the largest whole module size, and removes itself after
 * the first closing key or tap. Each change of the window's size reaches the view through an event
 * filter, which resizes it; its own resize event then redraws the picture. Painting only places
 * the finished picture, so the choice of module size and turn is made once per redraw.
 */
#include "Views/QRCodeFullScreenView.h"

#include "Extensions/CodeImages.h"
#include "Extensions/SymbologyWriter.h"
#include "Model/Code.h"
#include "Platform/Strings.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTransform>
#include <QtMath>

QRCodeFullScreenView* QRCodeFullScreenView::showOver(QWidget* window,
                                                     const std::shared_ptr<Code>& code)
{
    if (!window || !code)
        return nullptr;
    // The parent is the top-level window even when an inner widget is passed. The caller must not
    // delete the view, since finish() does.
    auto* view = new QRCodeFullScreenView(window->window(), code);
    view->show();
    view->raise();
    view->setFocus(Qt::OtherFocusReason);
    return view;
}

QRCodeFullScreenView::QRCodeFullScreenView(QWidget* window, const std::shared_ptr<Code>& code)
    : QWidget(window)
    , m_code(code)
{
    setObjectName(QStringLiteral("codeFullScreen"));
    setAccessibleName(Strings::text("b_show_code"));
    setFocusPolicy(Qt::StrongFocus);
    // This promises that each paint covers the whole widget, which paintEvent keeps by filling its
    // rectangle with white first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(window->rect());
    window->installEventFilter(this);
    redraw();
}

int QRCodeFullScreenView::fittingModulePixels(const QSize& modules, const QSize& available)
{
    // Sizes with a zero side would divide by zero below. For 37 x 37 modules in 1080 x 1920 pixels
    // the result is min(29, 51) = 29; where not even one pixel a module fits, 1 is returned and
    // the symbol overflows.
    if (modules.isEmpty())
        return 1;
    return std::max(
        1, std::min(available.width() / modules.width(), available.height() / modules.height()));
}

void QRCodeFullScreenView::redraw()
{
    m_picture = QImage();
    m_modulePixels = 0;
    if (!m_code)
        return;
    const QString symbology = CodeImages::symbologyOf(*m_code);
    const QString text = CodeImages::payload(*m_code);
    const CodeImages::Symbol symbol = SymbologyWriter::symbol(symbology, text);
    if (symbol.isNull())
        return;
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1;
    const QSize available(qFloor(width() * ratio), qFloor(height() * ratio));
    const QSize modules = CodeImages::symbolModules(symbology, symbol);
    m_modulePixels = fittingModulePixels(modules, available);
    // A wide symbol (a linear code, PDF417) on a tall screen is turned a quarter where that
    // gives it larger modules: scanners read it either way.
    const int turnedPixels = fittingModulePixels(modules.transposed(), available);
    m_turned = turnedPixels > m_modulePixels;
    if (m_turned)
        m_modulePixels = turnedPixels;
    // Dark on white whatever the code's style: what a till's scanner reads best.
    m_picture = CodeImages::symbolImage(Qt::black, symbology, text, m_modulePixels, ratio);
    if (m_turned && !m_picture.isNull()) {
        m_picture = m_picture.transformed(QTransform().rotate(90));
        m_picture.setDevicePixelRatio(ratio);
    }
    update();
}

bool QRCodeFullScreenView::eventFilter(QObject* watched, QEvent* event)
{
    // A child widget does not follow its parent's size unless it is in a layout, hence the
    // explicit geometry.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void QRCodeFullScreenView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void QRCodeFullScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CodeImages::drawCentred(painter, m_picture, rect());
}

void QRCodeFullScreenView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        finish();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QRCodeFullScreenView::mouseReleaseEvent(QMouseEvent*)
{
    finish();
}

void QRCodeFullScreenView::finish()
{
    // Deletion waits for the event loop because this runs inside the view's own event handlers. A
    // second tap or key can arrive before then, and the flag keeps closed() from being emitted
    // twice.
    if (m_finished)
        return;
    m_finished = true;
    hide();
    emit closed();
    deleteLater();
}
