#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class ViewController;

// Creates screens by identifier ("Main", "QRCodeTVC", …), as the interface description does.
class Storyboard
{
public:
    using Factory = std::function<ViewController*()>;

    explicit Storyboard(const QString& name);

    // The interface description "Main" (filled by the application at start-up).
    static Storyboard& main();

    QString name() const { return m_name; }
    void registerScreen(const QString& identifier, Factory factory);
    bool contains(const QString& identifier) const;
    QStringList identifiers() const;
    // A new screen, its storyboard identifier set; null for an unknown identifier.
    ViewController* instantiateViewController(const QString& identifier) const;

private:
    QString m_name;
    QHash<QString, Factory> m_factories;
};
