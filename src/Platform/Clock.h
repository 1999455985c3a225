#pragma once

#include <QDateTime>
#include <functional>

// Where "now" comes from. Everything Glimmet stamps asks here, so a test can set the time
// and compare exact values.
class Clock
{
public:
    static QDateTime now();
    // Seconds since 1970-01-01 00:00 UTC, with milliseconds.
    static double secondsSince1970();

    // Milliseconds on a steady clock (never set back, unrelated to the date): for intervals.
    static qint64 steadyMs();

    // Tests only: the time to report from now on; an empty function restores the real clock.
    static void setSource(std::function<QDateTime()> source);
    // Tests only: the steady clock's milliseconds from now on; empty restores the real one.
    static void setSteadySource(std::function<qint64()> source);
};
