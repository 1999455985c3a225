#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

// A screen's entry in the tab bar.
class TabBarItem : public QObject
{
    Q_OBJECT
public:
    explicit TabBarItem(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // Drawn as a mask in the tab bar's item colours.
    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    QString m_imageName;
    bool m_enabled = true;
};
