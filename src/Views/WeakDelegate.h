#pragma once

#include <QObject>
#include <QPointer>

// A cell's weak reference to its owner: an owner that is a QObject is forgotten when it is
// destroyed, so a cell outliving its page never calls into freed memory.
template<typename Delegate> class WeakDelegate
{
public:
    Delegate* get() const { return (!m_isObject || m_object) ? m_delegate : nullptr; }
    void set(Delegate* delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
        m_isObject = m_object != nullptr;
    }

private:
    Delegate* m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
