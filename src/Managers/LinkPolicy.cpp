#include "Managers/LinkPolicy.h"

#include <QStringList>

namespace {

const QStringList& directSchemes()
{
    static const QStringList schemes = {
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
        QStringLiteral("tel"),  QStringLiteral("sms"),   QStringLiteral("geo"),
        // The software centre's own page of an application (the settings' rate row).
        QStringLiteral("appstream"),
    };
    return schemes;
}

const QStringList& refusedSchemes()
{
    // Local files, inline documents and scripts: the system would open or run them here.
    static const QStringList schemes = {
        QStringLiteral("file"),
        QStringLiteral("data"),
        QStringLiteral("javascript"),
    };
    return schemes;
}

} // namespace

bool LinkPolicy::isDirectScheme(const QString& scheme)
{
    return directSchemes().contains(scheme.toLower());
}

LinkPolicy::Decision LinkPolicy::decide(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return Decision::Refuse;
    const QString scheme = url.scheme().toLower();
    // Without a scheme the desktop's opener takes the text for a path on this machine.
    if (scheme.isEmpty() || refusedSchemes().contains(scheme))
        return Decision::Refuse;
    if (directSchemes().contains(scheme))
        return Decision::Open;
    return Decision::Confirm;
}

std::optional<QUrl> LinkPolicy::parse(const std::optional<QString>& payload)
{
    if (!payload || payload->isEmpty())
        return std::nullopt;
    const QUrl url(*payload, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}
