/*
 * Joins two idle inhibitors into one, trying them in order until one takes hold. It keeps no state
 * of its own: whether something is held is asked of the two, which must both be non-null.
 */
#include "Platform/FallbackIdleInhibitor.h"

FallbackIdleInhibitor::FallbackIdleInhibitor(std::unique_ptr<IdleInhibitor> first,
                                             std::unique_ptr<IdleInhibitor> second)
    : m_first(std::move(first))
    , m_second(std::move(second))
{}

FallbackIdleInhibitor::~FallbackIdleInhibitor()
{
    release();
}

bool FallbackIdleInhibitor::inhibit(const QString& reason)
{
    // A repeated call keeps the hold and its first reason, and does not ask the second inhibitor
    // on top of the first.
    if (isInhibiting())
        return true;
    return m_first->inhibit(reason) || m_second->inhibit(reason);
}

void FallbackIdleInhibitor::release()
{
    // Both are told, since which of them took the hold is not recorded.
    m_first->release();
    m_second->release();
}

bool FallbackIdleInhibitor::isInhibiting() const
{
    return m_first->isInhibiting() || m_second->isInhibiting();
}
