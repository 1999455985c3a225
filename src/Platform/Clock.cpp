#include "Platform/Clock.h"

namespace {

std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> current;
    return current;
}

} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTimeUtc();
}

double Clock::secondsSince1970()
{
    return double(now().toMSecsSinceEpoch()) / 1000.0;
}

void Clock::setSource(std::function<QDateTime()> source)
{
    ::source() = std::move(source);
}
