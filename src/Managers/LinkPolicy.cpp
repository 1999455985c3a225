#include "Managers/LinkPolicy.h"

#include <QStringList>

namespace {

const QStringList& directSchemes()
{
    static const QStringList schemes = {
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
        QStringLiteral("tel"),  QStringLiteral("sms"),   QStringLiteral("geo"),
    };
    return schemes;
}

// The software centre's own page of an application: direct for the rate row only, since a
// code could use it to put any application's install page in front of the user unasked.
const QString& storePageScheme()
{
    static const QString scheme = QStringLiteral("appstream");
    return scheme;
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

bool LinkPolicy::isDirectScheme(const QString& scheme, Source source)
{
    const QString lower = scheme.toLower();
    return directSchemes().contains(lower) ||
           (source == Source::StorePage && lower == storePageScheme());
}

LinkPolicy::Decision LinkPolicy::decide(const QUrl& url, Source source)
{
    if (!url.isValid() || url.isEmpty())
        return Decision::Refuse;
    const QString scheme = url.scheme().toLower();
    // Without a scheme the desktop's opener takes the text for a path on this machine.
    if (scheme.isEmpty() || refusedSchemes().contains(scheme))
        return Decision::Refuse;
    if (isDirectScheme(scheme, source))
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
