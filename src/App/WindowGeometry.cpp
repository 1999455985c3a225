#include "App/WindowGeometry.h"

#include "Platform/PhoneShell.h"
#include "Platform/Settings.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

// The frame rectangle at the head of what QWidget::saveGeometry writes (a magic number, two
// version numbers, then the frame geometry); an invalid rectangle when it cannot be read.
QRect savedFrame(const QByteArray& geometry)
{
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    stream >> magic >> major >> minor >> frame;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB)
        return {};
    return frame;
}

bool onSomeScreen(const QRect& frame)
{
    // The title bar's middle must be reachable: a window with only a sliver left on a screen
    // cannot be grabbed.
    const QPoint handle(frame.center().x(), frame.top() + 10);
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&handle](const QScreen* screen) {
        return screen->availableGeometry().contains(handle);
    });
}

} // namespace

void WindowGeometry::restore(QWidget* window)
{
    const QByteArray geometry =
        Settings::shared().value(Settings::Key::WindowGeometry).toByteArray();
    if (geometry.isEmpty()) {
        // A first start: the window's own size, unless the screen is smaller (a laptop's
        // 768 rows, a phone-sized display without a shell), where the tab bar would lie off
        // the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize available = screen->availableGeometry().size();
            const QSize fitted = window->size().boundedTo(available);
            if (!available.isEmpty() && fitted != window->size())
                window->resize(fitted);
        }
        return;
    }
    const QRect frame = savedFrame(geometry);
    if (!frame.isValid() || !window->restoreGeometry(geometry))
        return;
    // On a phone the shell decides the window's size: a window brought back full screen
    // would lie under the shell's own bars and overview.
    if (PhoneShell::running()) {
        window->setWindowState(window->windowState() &
                               ~(Qt::WindowFullScreen | Qt::WindowMaximized));
        return;
    }
    if (onSomeScreen(frame))
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = window->size().boundedTo(available.size());
    window->resize(size);
    window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void WindowGeometry::save(const QWidget* window)
{
    Settings::shared().setValue(Settings::Key::WindowGeometry, window->saveGeometry());
}
