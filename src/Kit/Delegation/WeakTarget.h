#pragma once

#include <memory>

// Base of the kit's delegate and data source interfaces. A component keeps its delegate
// through a DelegatePointer, which sees the delegate gone as soon as its interface part is
// destroyed, so a control that outlives its delegate finds none instead of freed memory.
class WeakTarget
{
public:
    WeakTarget() = default;
    // A copy is another delegate with a lifetime of its own.
    WeakTarget(const WeakTarget&) {}
    WeakTarget& operator=(const WeakTarget&) { return *this; }
    virtual ~WeakTarget() = default;

    std::weak_ptr<const void> lifetime() const { return m_alive; }

private:
    std::shared_ptr<const void> m_alive = std::make_shared<char>();
};
