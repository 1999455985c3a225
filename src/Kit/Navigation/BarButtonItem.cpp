/*
 * Holds the state of one bar button apart from the widget that shows it. The setters emit
 * changed(), which NavigationBar answers by rebuilding its buttons, and a click comes back through
 * trigger() as triggered().
 */
#include "Kit/Navigation/BarButtonItem.h"

#include "Platform/Images.h"
#include "Platform/Strings.h"

BarButtonItem::BarButtonItem(SystemItem item, QObject* parent)
    : QObject(parent)
    , m_systemItem(item)
{
    switch (item) {
    case SystemItem::Cancel:
        m_title = Strings::text("b_cancel");
        break;
    case SystemItem::Save:
        m_title = Strings::text("b_save");
        m_style = Style::Done;
        break;
    case SystemItem::Done:
        m_title = Strings::text("b_done");
        m_style = Style::Done;
        break;
    case SystemItem::Action:
        m_icon = Images::icon(QStringLiteral("ic_action"));
        m_accessibleName = Strings::text("t_share");
        break;
    case SystemItem::None:
        break;
    }
}

BarButtonItem::BarButtonItem(const QString& title, Style style, QObject* parent)
    : QObject(parent)
    , m_title(title)
    , m_style(style)
{}

BarButtonItem::BarButtonItem(const QIcon& icon, QObject* parent)
    : QObject(parent)
    , m_icon(icon)
{}

void BarButtonItem::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT changed();
}

void BarButtonItem::setIcon(const QIcon& icon)
{
    m_icon = icon;
    Q_EMIT changed();
}

QString BarButtonItem::accessibleName() const
{
    // Titled items need no separate name. The Action item has only an icon, so its constructor
    // sets the name explicitly.
    return m_accessibleName.isEmpty() ? m_title : m_accessibleName;
}

void BarButtonItem::setAccessibleName(const QString& name)
{
    m_accessibleName = name;
    Q_EMIT changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    // An unchanged state emits nothing, which spares the bar a rebuild.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void BarButtonItem::trigger()
{
    // The check is needed because trigger() is also called from code, as by the window's Escape
    // handling, and not just by a button that Qt disables itself.
    if (m_enabled)
        Q_EMIT triggered();
}
