// Eyes for tst_waylandsession, which drives the real program from outside, through the
// compositor's seat, as a person would. Loaded into `glimmet` as a Qt generic plugin
// (QT_QPA_GENERIC_PLUGINS=glimmetprobe), it only looks: whenever what the window shows
// changes, it writes a few "key=value" lines to the file named by GLIMMET_PROBE_FILE, so the
// test waits for a state instead of for time, and knows where to click.
//
//   animating=N          animations running in the window (screens sliding, fading)
//   windows=N            visible top-level windows of the application
//   exposed=0|1          the application window is mapped by the compositor
//   size=WxH             the application window's size
//   frame=L,T,R,B        the decoration's margins around the window (a title bar of Qt's own)
//   dark=0|1             the window's palette is the dark appearance's
//   focusClass=NAME      the focused widget's class
//   focusAt=X,Y          the focused widget's centre (two controls may share a name)
//   screens=A,B          the screens (view controllers) on view, by class
//   alert=TITLE          the title of the alert or sheet on view, if any
//   focus=TEXT           the focused control's text or accessible name, "alert:TEXT" for
//                        one of the alert's or sheet's
//   cell=X,Y             the centre of the first code of a list on view
//   button:TEXT=X,Y      the centre of each visible, enabled button with a text
//
// Positions are in the window's coordinates.

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

bool onView(const QWidget* widget)
{
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

QString centre(const QWidget* widget, const QWidget* window)
{
    const QPoint at = widget->mapTo(window, widget->rect().center());
    return QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
}

QWidget* appWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("AppWindow") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QString describe()
{
    QStringList lines;
    int windows = 0;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->type() != Qt::ToolTip)
            ++windows;
    }
    lines << QStringLiteral("windows=%1").arg(windows);
    QWidget* window = appWindow();
    if (!window)
        return lines.join(QLatin1Char('\n'));
    // The kit's animation blocks belong to the application, the others to what they move.
    auto animations = window->findChildren<QAbstractAnimation*>();
    animations += qApp->findChildren<QAbstractAnimation*>();
    lines.prepend(QStringLiteral("animating=%1")
                      .arg(std::count_if(animations.begin(), animations.end(),
                                         [](const QAbstractAnimation* a) {
                                             return a->state() == QAbstractAnimation::Running;
                                         })));
    const bool exposed = window->windowHandle() && window->windowHandle()->isExposed();
    lines << QStringLiteral("exposed=%1").arg(exposed ? 1 : 0);
    lines << QStringLiteral("size=%1x%2").arg(window->width()).arg(window->height());
    const QMargins frame =
        window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    lines << QStringLiteral("frame=%1,%2,%3,%4")
                 .arg(frame.left())
                 .arg(frame.top())
                 .arg(frame.right())
                 .arg(frame.bottom());
    lines << QStringLiteral("dark=%1").arg(
        window->palette().color(QPalette::Window).lightness() < 128 ? 1 : 0);

    QStringList screens;
    QString cell;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // A screen is often covered whole by its own table or scroll area.
        if (widget->inherits("ViewController") && widget->isVisible())
            screens << QString::fromLatin1(widget->metaObject()->className());
        if (!onView(widget))
            continue;
        if (widget->inherits("ModalCard"))
            lines << QStringLiteral("alert=") + widget->accessibleName();
        else if (cell.isEmpty() && widget->inherits("QRCellCode"))
            cell = centre(widget, window);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                 button && button->isEnabled() && !button->text().isEmpty())
            lines << QStringLiteral("button:%1=%2").arg(button->text(), centre(button, window));
    }
    screens.sort();
    screens.removeDuplicates();
    lines << QStringLiteral("screens=") + screens.join(QLatin1Char(','));
    if (!cell.isEmpty())
        lines << QStringLiteral("cell=") + cell;
    if (const QWidget* focus = QApplication::focusWidget()) {
        const auto* button = qobject_cast<const QAbstractButton*>(focus);
        const QString text =
            button && !button->text().isEmpty() ? button->text() : focus->accessibleName();
        QWidget* card = focus->parentWidget();
        while (card && !card->inherits("ModalCard"))
            card = card->parentWidget();
        lines << QStringLiteral("focus=") + (card ? QStringLiteral("alert:") : QString()) + text;
        lines << QStringLiteral("focusClass=") + QLatin1String(focus->metaObject()->className());
        if (focus->window() == window)
            lines << QStringLiteral("focusAt=") + centre(focus, window);
    }
    return lines.join(QLatin1Char('\n'));
}

class Probe : public QObject
{
public:
    explicit Probe(const QString& path)
        : m_path(path)
    {
        // Polled rather than hooked into events: the probe must not change what the
        // program does, and a state is only worth writing once it has settled on screen.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Probe::look);
        timer->start(50);
    }

private:
    void look()
    {
        // Written once it holds for two looks in a row: a button caught mid-slide would send
        // the test's click where the button no longer is.
        const QString state = describe() + QLatin1Char('\n');
        const bool settled = state == m_seen;
        m_seen = state;
        if (!settled || state == m_written)
            return;
        QSaveFile file(m_path);
        if (file.open(QIODevice::WriteOnly) && file.write(state.toUtf8()) >= 0 && file.commit())
            m_written = state;
    }

    QString m_path;
    QString m_seen;
    QString m_written;
};

} // namespace

class GlimmetProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "glimmetprobe.json")

public:
    QObject* create(const QString& key, const QString& parameters) override
    {
        Q_UNUSED(parameters);
        const QString path = qEnvironmentVariable("GLIMMET_PROBE_FILE");
        if (key.compare(QLatin1String("glimmetprobe"), Qt::CaseInsensitive) != 0 || path.isEmpty())
            return nullptr;
        return new Probe(path);
    }
};

#include "GlimmetProbePlugin.moc"
