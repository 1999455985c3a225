/*
 * Gives the date and a steady millisecond count, each from a replacement function when one is set
 * and from Qt's clocks otherwise.
 */
#include "Platform/Clock.h"

#include <QElapsedTimer>

namespace {

std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> current;
    return current;
}

std::function<qint64()>& steadySource()
{
    static std::function<qint64()> current;
    return current;
}

} // namespace

qint64 Clock::steadyMs()
{
    if (steadySource())
        return steadySource()();
    static QElapsedTimer steady;
    // The first real call starts the timer near 0, so only differences between readings mean
    // anything.
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

void Clock::setSteadySource(std::function<qint64()> source)
{
    steadySource() = std::move(source);
}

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
