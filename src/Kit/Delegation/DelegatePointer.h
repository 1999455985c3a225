#pragma once

#include "Kit/Delegation/WeakTarget.h"

#include <QObject>
#include <QPointer>
#include <type_traits>

// A weak reference to a delegate: null once the delegate is destroyed. Interfaces derived
// from WeakTarget are followed through their own lifetime, which ends before a QObject
// delegate's children go; any other delegate that is a QObject is followed through
// QPointer.
template<typename Delegate> class DelegatePointer
{
public:
    DelegatePointer() = default;
    DelegatePointer(Delegate* delegate) { set(delegate); }
    DelegatePointer& operator=(Delegate* delegate)
    {
        set(delegate);
        return *this;
    }

    Delegate* get() const
    {
        if (!m_delegate)
            return nullptr;
        if constexpr (std::is_base_of_v<WeakTarget, Delegate>)
            return m_lifetime.expired() ? nullptr : m_delegate;
        else
            return (!m_isObject || m_object) ? m_delegate : nullptr;
    }
    Delegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    void set(Delegate* delegate)
    {
        m_delegate = delegate;
        if constexpr (std::is_base_of_v<WeakTarget, Delegate>) {
            m_lifetime = delegate ? delegate->WeakTarget::lifetime() : std::weak_ptr<const void>();
        } else {
            m_object = dynamic_cast<QObject*>(delegate);
            m_isObject = m_object != nullptr;
        }
    }

    Delegate* m_delegate = nullptr;
    std::weak_ptr<const void> m_lifetime;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
