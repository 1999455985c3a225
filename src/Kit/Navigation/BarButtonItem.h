#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

// A button of a navigation bar: a system item (Cancel, Save, Done, Action) or one with
// its own title or image.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    enum class SystemItem
    {
        None,
        Cancel,
        Save,
        Done,
        Action
    };
    enum class Style
    {
        Plain,
        Done
    };

    explicit BarButtonItem(SystemItem item, QObject* parent = nullptr);
    BarButtonItem(const QString& title, Style style, QObject* parent = nullptr);
    BarButtonItem(const QIcon& icon, QObject* parent = nullptr);

    SystemItem systemItem() const { return m_systemItem; }
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon& icon);
    // What screen readers and the tooltip say: the title, or for a picture, what it does.
    QString accessibleName() const;
    void setAccessibleName(const QString& name);
    Style style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Presses the item as a tap on its button does.
    void trigger();

Q_SIGNALS:
    void triggered();
    void changed();

private:
    SystemItem m_systemItem = SystemItem::None;
    QString m_title;
    QIcon m_icon;
    QString m_accessibleName;
    Style m_style = Style::Plain;
    bool m_enabled = true;
};
