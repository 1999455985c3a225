/*
 * Declares a plain store of bar content that announces edits through one argument-free signal, so
 * a listener has to read the getters again to learn what differs.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BarButtonItem;

// What a screen shows in the navigation bar while it is on top: its title and its items.
class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QList<BarButtonItem*> leftBarButtonItems() const;
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    void setLeftBarButtonItem(BarButtonItem* item);
    QList<BarButtonItem*> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);
    void setRightBarButtonItem(BarButtonItem* item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

Q_SIGNALS:
    // Comes from the setters alone; a button's deletion does not emit it.
    void changed();

private:
    QString m_title;
    // Weak pointers: this class neither deletes nor reparents the buttons.
    QList<QPointer<BarButtonItem>> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    bool m_hidesBackButton = false;
};
