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

    // Tests only: the time to report from now on; an empty function restores the real clock.
    static void setSource(std::function<QDateTime()> source);
};
