#include "Extensions/LinkDetector.h"

QList<LinkMatch> LinkDetector::find(const QString&)
{
    return {};
}

std::optional<LinkMatch> LinkDetector::first(const QString& text)
{
    const auto all = find(text);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}
