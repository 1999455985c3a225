#pragma once

#include <QApplication>
#include <QEvent>
#include <QShowEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

// What the window system does to a window behind the application's back, as it arrives:
// minimising and restoring it come as spontaneous hide and show events.
namespace WindowSystem {

inline void deliver(QWidget* window, QEvent* event)
{
    QSpontaneKeyEvent::setSpontaneous(event);
    qApp->notify(window, event);
}

inline void minimise(QWidget* window)
{
    QHideEvent hide;
    deliver(window, &hide);
}

inline void restore(QWidget* window)
{
    QShowEvent show;
    deliver(window, &show);
}

} // namespace WindowSystem
