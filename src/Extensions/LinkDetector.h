#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// One link found in a text. Position and length count UTF-16 code units (QString indices).
struct LinkMatch
{
    enum class Kind
    {
        url,   // written with a scheme: "https://example.com", "tel:+123", "geo:47,8"
        host,  // a host name or IPv4 address without scheme: "example.com/a?b"
        email, // "someone@example.com"
    };

    qsizetype position = 0;
    qsizetype length = 0;
    Kind kind = Kind::url;
    // The address to open: the text itself, with "http://" put before a host and "mailto:"
    // before an e-mail address.
    QUrl url;

    bool operator==(const LinkMatch&) const = default;
};

// Finds links in running text, as a phone's data detector does.
//
// Grammar (ASCII letters compare case-insensitively):
//   link        = scheme-url / email / host-url
//   scheme-url  = scheme ":" "//" 1*url-char           ; any scheme: https://, ftp://, app://
//               / opaque-scheme ":" 1*url-char         ; mailto:, tel:, sms:, geo:, sip:...
//   scheme      = ALPHA 1*(ALPHA / DIGIT / "+" / "-" / ".")
//   email       = local "@" domain
//   local       = 1*(letter / digit / "!#$%&'*+-=^_`{|}~" / ".")  ; not ending in "."
//   host-url    = (domain / ipv4) [":" 1*5DIGIT] [("/" / "?" / "#") *url-char]
//   domain      = 1*(label ".") tld                    ; tld from a list of known domains
//   label       = letter-or-digit *(letter-or-digit / "-")  ; Unicode letters allowed
//   ipv4        = 4 numbers 0-255 joined by "."
//   url-char    = any character but white space, control characters, < > " and
//                 punctuation outside ASCII (a CJK comma or a curly quote ends a link)
// The opaque schemes are a fixed list of schemes used without "//" (mailto, tel, sms,
// smsto, mms, geo, sip, sips, xmpp, im, magnet, urn, news, bitcoin, callto, facetime,
// skype, maps, market, fax, matrix, about...): "Note:see" or "FN:John" are no links.
// A link starts where the character before it cannot belong to it: no ASCII letter, digit,
// "+", "-", ".", "_" or "@" before a scheme; no letter, digit, "-", "_", "." or "@" before a
// host or an e-mail address. A scheme has two characters or more ("C:\" is no link).
// A host that looks like a scheme ("example.com:8080") is read as a host with a port.
// Sentence punctuation at the end (. , ; : ! ? ' " *) is left out of a link, and so is a
// closing bracket ) ] } without its opening partner inside the link: in
// "(see example.com/a_(b))." the link is "example.com/a_(b)".
class LinkDetector
{
public:
    // Every link in the text, in text order, not overlapping.
    static QList<LinkMatch> find(const QString& text);
    // The first link in the text, if any.
    static std::optional<LinkMatch> first(const QString& text);
};
