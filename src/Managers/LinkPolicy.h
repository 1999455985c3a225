#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Decides what may happen with an address taken from a code. Codes come from strangers, and
// a desktop's opener also opens local files and starts programs, so only a few schemes go
// straight to the system; any other needs the user's word, and local or script addresses
// never leave Glimmet.
class LinkPolicy
{
public:
    enum class Decision
    {
        Open,    // web, mail, phone, message and map addresses: open directly
        Confirm, // another scheme: ask first, showing the whole address
        Refuse,  // file:, data:, javascript:, no scheme or no address at all
    };

    // Where an address comes from: a code (a stranger's), or the store page of the settings'
    // rate row, which may also open the software centre's page of an application directly.
    enum class Source
    {
        Code,
        StorePage,
    };

    // The schemes opened without a question.
    static bool isDirectScheme(const QString& scheme, Source source = Source::Code);
    static Decision decide(const QUrl& url, Source source = Source::Code);

    // The address a payload holds, parsed as it stands: nothing is trimmed and no scheme is
    // added. None for an absent or empty payload or one that does not parse.
    static std::optional<QUrl> parse(const std::optional<QString>& payload);
};
