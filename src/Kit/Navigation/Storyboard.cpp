/*
 * Maps identifiers to factories and runs the matching factory on each request, so registration has
 * to come before instantiation. Nothing built is cached here.
 */
#include "Kit/Navigation/Storyboard.h"

#include "Kit/Navigation/ViewController.h"

#include <QDebug>

Storyboard::Storyboard(const QString& name)
    : m_name(name)
{}

Storyboard& Storyboard::main()
{
    static Storyboard storyboard(QStringLiteral("Main"));
    return storyboard;
}

void Storyboard::registerScreen(const QString& identifier, Factory factory)
{
    // Registering an identifier again replaces its earlier factory.
    m_factories.insert(identifier, std::move(factory));
}

bool Storyboard::contains(const QString& identifier) const
{
    return m_factories.contains(identifier);
}

QStringList Storyboard::identifiers() const
{
    QStringList list = m_factories.keys();
    // QHash keeps no useful order; sorting makes the result repeatable.
    list.sort();
    return list;
}

ViewController* Storyboard::instantiateViewController(const QString& identifier) const
{
    const auto it = m_factories.constFind(identifier);
    if (it == m_factories.constEnd()) {
        qWarning().noquote() << QStringLiteral("No screen \"%1\" in the interface description %2")
                                    .arg(identifier, m_name);
        return nullptr;
    }
    ViewController* controller = (*it)();
    // The factory may itself return null, so callers must check even for a registered identifier.
    if (controller)
        controller->setStoryboardIdentifier(identifier);
    return controller;
}
