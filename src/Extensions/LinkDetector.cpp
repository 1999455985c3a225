#include "Extensions/LinkDetector.h"

#include <QSet>

namespace {

// Top-level domains a host name without scheme must end in: the common generic ones, every
// country code, and a few internationalised ones (any "xn--" name counts too).
const QSet<QString>& knownTopLevelDomains()
{
    // Built once, on first use, and shared by later calls. Entries must be lower case, because
    // domain() lower-cases a label before looking it up; a name listed in both groups simply
    // collapses in the set.
    static const QSet<QString> domains = [] {
        const char* list =
            // generic
            "com org net edu gov mil int info biz name pro aero coop museum mobi asia tel travel "
            "jobs cat post xxx app dev page blog shop store online site website tech xyz club top "
            "art design news live cloud email link space wiki io ai ly gg me tv fm cc ws "
            "agency africa amsterdam audio band bank bar beer berlin best bike bio black blue "
            "boutique build business buzz cafe cam camera camp capital care career careers cash "
            "center chat city clinic codes coffee community company computer consulting cool "
            "credit cymru dance data date deals digital directory domains earth eco education "
            "energy engineering enterprises equipment estate events exchange expert express "
            "family farm fashion film finance fish fit fitness foundation fun fund game games "
            "garden gift gifts global gmbh gold golf graphics green group guide guru health "
            "help holdings home host house immo inc industries institute international jetzt "
            "kitchen koeln land law lawyer legal life lighting limited live london love ltd "
            "management market marketing media menu moda moe money movie museum network ngo "
            "ninja one ong organic paris partners party photo photography photos pics pink pizza "
            "place plus press productions properties pub radio red rent repair report rest "
            "restaurant review reviews rocks run sale school science services shoes show "
            "social software solar solutions studio style support surf swiss systems tax taxi "
            "team technology tips today tools tours town toys trade training tube university "
            "uno vacations vegas ventures vip vision vote voyage wang watch web wien win work "
            "works world wtf zone "
            // country codes
            "ac ad ae af ag ai al am ao aq ar as at au aw ax az ba bb bd be bf bg bh bi bj bm bn "
            "bo br bs bt bw by bz ca cc cd cf cg ch ci ck cl cm cn co cr cu cv cw cx cy cz de dj "
            "dk dm do dz ec ee eg er es et eu fi fj fk fm fo fr ga gb gd ge gf gg gh gi gl gm gn "
            "gp gq gr gs gt gu gw gy hk hm hn hr ht hu id ie il im in io iq ir is it je jm jo jp "
            "ke kg kh ki km kn kp kr kw ky kz la lb lc li lk lr ls lt lu lv ly ma mc md me mg mh "
            "mk ml mm mn mo mp mq mr ms mt mu mv mw mx my mz na nc ne nf ng ni nl no np nr nu nz "
            "om pa pe pf pg ph pk pl pm pn pr ps pt pw py qa re ro rs ru rw sa sb sc sd se sg sh "
            "si sk sl sm sn so sr ss st su sv sx sy sz tc td tf tg th tj tk tl tm tn to tr tt tv "
            "tw tz ua ug uk us uy uz va vc ve vg vi vn vu wf ws ye yt za zm zw";
        QSet<QString> set;
        for (const QString& domain :
             QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            set.insert(domain);
        // Names in other scripts need their own UTF-16 list, since the list above is read as
        // Latin-1.
        for (const char16_t* domain :
             {u"рф", u"укр", u"срб", u"бел", u"қаз", u"мкд", u"мон", u"中国", u"中國", u"香港",
              u"台湾", u"台灣", u"新加坡", u"한국", u"ไทย", u"भारत", u"مصر", u"ελ", u"ею"})
            set.insert(QString::fromUtf16(domain));
        return set;
    }();
    return domains;
}

// Schemes written without "//" that are links. Other "word:text" forms are no links:
// "Note:see", "FN:John" or "EMAIL:a@b.example" (where the address is the link).
bool isOpaqueScheme(QStringView scheme)
{
    // Compared without regard to case, so "MAILTO:" counts as well. A scheme missing here is still
    // a link when "//" follows its colon.
    for (const char* known :
         {"mailto", "tel",      "telprompt",      "sms",   "smsto",  "mms",    "mmsto", "geo",
          "sip",    "sips",     "xmpp",           "im",    "magnet", "urn",    "news",  "bitcoin",
          "callto", "facetime", "facetime-audio", "skype", "maps",   "market", "fax",   "matrix",
          "about"}) {
        if (scheme.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ASCII only, unlike QChar::isLetter(), which would let letters of other scripts start a scheme.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// ASCII only, so that the IPv4 labels domain() marks as numeric can be converted by toInt().
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isSchemeCharacter(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

// Letters of any script count, and so do combining marks, without which names in scripts such as
// Devanagari would break off in mid-word. The underscore is not included.
bool isLabelCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('-');
}

// Must accept everything isLabelCharacter() accepts: emailOrHost() starts on a label character and
// relies on the run being at least one character long.
bool isLocalPartCharacter(QChar c)
{
    static const QString extra = QStringLiteral(".!#$%&'*+-=^_`{|}~");
    return c.isLetterOrNumber() || c.isMark() || extra.contains(c);
}

// Accepts ASCII punctuation, even a closing bracket or full stop; trimmedEnd() decides afterwards
// whether those at the end belong to the link.
bool isUrlCharacter(QChar c)
{
    if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7F)
        return false;
    if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"'))
        return false;
    // Punctuation of other scripts (CJK commas, curly quotes, guillemets) ends a link.
    return c.unicode() < 0x80 || !c.isPunct();
}

// Holds a reference to the text, which must outlive the scanner, and remembers how far it has
// scanned a local part. One scanner therefore serves one pass over one text, with positions that
// do not go backwards.
class Scanner
{
public:
    explicit Scanner(const QString& text)
        : m_text(text)
    {}

    // Returns the next link at or after `*position` and moves `*position` to its end, or to the
    // end of the text when there is none. Every match is at least one character long, so a caller
    // looping until nullopt terminates.
    std::optional<LinkMatch> next(qsizetype* position)
    {
        const qsizetype size = m_text.size();
        for (qsizetype i = *position; i < size; ++i) {
            if (auto match = matchAt(i)) {
                *position = match->position + match->length;
                return match;
            }
        }
        *position = size;
        return std::nullopt;
    }

private:
    // Outside the text this gives a null character, which belongs to none of the character classes
    // above. Loops that test at(i) thus stop at the end of the text without a bounds check of
    // their own.
    QChar at(qsizetype i) const { return i >= 0 && i < m_text.size() ? m_text[i] : QChar(); }

    // Tries a link that starts exactly at `start`. The character before it decides whether a link
    // may start here at all, which keeps the tail of a word or of a rejected name from being taken
    // as a link: after "example.com" is matched in "example.com.Next", "Next" is not tried because
    // a dot precedes it.
    std::optional<LinkMatch> matchAt(qsizetype start) const
    {
        const QChar c = m_text[start];
        const QChar before = at(start - 1);
        std::optional<LinkMatch> scheme;
        if (isAsciiLetter(c) && !isSchemeCharacter(before) && before != QLatin1Char('@') &&
            before != QLatin1Char('_'))
            scheme = schemeUrl(start);
        if (scheme && !m_text.sliced(start, scheme->length)
                           .section(QLatin1Char(':'), 0, 0)
                           .contains(QLatin1Char('.')))
            return scheme;
        // A "scheme" with a dot is more likely a host with a port ("example.com:8080").
        std::optional<LinkMatch> plain;
        if (isLabelCharacter(c) && c != QLatin1Char('-') && !isLabelCharacter(before) &&
            before != QLatin1Char('.') && before != QLatin1Char('@') && before != QLatin1Char('_'))
            plain = emailOrHost(start);
        return plain ? plain : scheme;
    }

    // scheme ":" ["//"] url-chars
    std::optional<LinkMatch> schemeUrl(qsizetype start) const
    {
        qsizetype i = start;
        while (isSchemeCharacter(at(i)))
            ++i;
        // One letter before the colon, as in the drive name "C:", is not taken as a scheme.
        if (at(i) != QLatin1Char(':') || i - start < 2)
            return std::nullopt;
        qsizetype rest = i + 1;
        if (at(rest) == QLatin1Char('/') && at(rest + 1) == QLatin1Char('/'))
            rest += 2;
        else if (!isOpaqueScheme(QStringView(m_text).sliced(start, i - start)))
            return std::nullopt;
        qsizetype end = rest;
        while (end < m_text.size() && isUrlCharacter(m_text[end]))
            ++end;
        end = trimmedEnd(start, end);
        if (end <= rest)
            return std::nullopt;
        return match(start, end, LinkMatch::Kind::url, QString());
    }

    std::optional<LinkMatch> emailOrHost(qsizetype start) const
    {
        // An e-mail address: the local part runs up to an "@".
        // Every start inside one run of local-part characters ends at the same place: the
        // run is scanned once, so a long run of "a+a+a+..." stays linear.
        qsizetype i = start;
        if (start < m_localPartEnd) {
            i = m_localPartEnd;
        } else {
            while (isLocalPartCharacter(at(i)))
                ++i;
            m_localPartEnd = i;
        }
        // A local part may not end in a dot. An IPv4 address is not accepted after the "@".
        if (at(i) == QLatin1Char('@') && at(i - 1) != QLatin1Char('.')) {
            const qsizetype domainEnd = domain(i + 1, false);
            if (domainEnd > 0)
                return match(start, domainEnd, LinkMatch::Kind::email, QStringLiteral("mailto:"));
        }
        qsizetype end = domain(start, true);
        if (end < 0)
            return std::nullopt;
        // Port.
        if (at(end) == QLatin1Char(':') && isAsciiDigit(at(end + 1))) {
            qsizetype port = end + 1;
            while (isAsciiDigit(at(port)))
                ++port;
            // More than five digits, or digits running into a word, are no port. The link then
            // ends at the host, and no path is read, since the next character is the colon.
            if (port - end - 1 <= 5 && !isLabelCharacter(at(port)))
                end = port;
        }
        // Path, query or fragment.
        if (at(end) == QLatin1Char('/') || at(end) == QLatin1Char('?') ||
            at(end) == QLatin1Char('#')) {
            qsizetype pathEnd = end;
            while (pathEnd < m_text.size() && isUrlCharacter(m_text[pathEnd]))
                ++pathEnd;
            // Cannot cut into the host or port, which end in a character that is never trimmed. A
            // question mark that only ends the sentence goes: "example.com?" gives "example.com".
            end = trimmedEnd(start, pathEnd);
        }
        return match(start, end, LinkMatch::Kind::host, QStringLiteral("http://"));
    }

    // End of the host name (or IPv4 address) starting at `start`, or -1. The longest run of
    // labels that ends in a known top-level domain wins: "example.com.Next" gives
    // "example.com".
    qsizetype domain(qsizetype start, bool allowIPv4) const
    {
        // End positions of the labels accepted so far, with a parallel list telling which are
        // ASCII digits only.
        QList<qsizetype> labelEnds;
        QList<bool> numeric;
        qsizetype i = start;
        while (true) {
            const qsizetype labelStart = i;
            bool digitsOnly = true;
            while (isLabelCharacter(at(i))) {
                digitsOnly = digitsOnly && isAsciiDigit(at(i));
                ++i;
            }
            // An empty label, or one with a hyphen at either end, stops the run; the labels before
            // it still count.
            if (i == labelStart || at(labelStart) == QLatin1Char('-') ||
                at(i - 1) == QLatin1Char('-'))
                break;
            labelEnds.append(i);
            numeric.append(digitsOnly);
            // A dot is passed only if a label character follows, so the full stop ending a
            // sentence stays outside the name.
            if (at(i) != QLatin1Char('.') || !isLabelCharacter(at(i + 1)))
                break;
            ++i;
        }
        if (allowIPv4 && labelEnds.size() == 4 && !numeric.contains(false)) {
            qsizetype labelStart = start;
            for (const qsizetype end : labelEnds) {
                const QStringView number = QStringView(m_text).sliced(labelStart, end - labelStart);
                if (number.size() > 3 || number.toInt() > 255)
                    return -1;
                labelStart = end + 1;
            }
            return labelEnds.last();
        }
        // Drops labels from the right until the last one is a known domain. For "example.com.Next"
        // at position 0 the ends are 7, 11 and 16: "next" is unknown, then "com" (8 to 11) is
        // found and 11 returned. At least two labels are needed, so a lone "com" is no host.
        for (qsizetype count = labelEnds.size(); count >= 2; --count) {
            const qsizetype end = labelEnds[count - 1];
            const qsizetype tldStart = labelEnds[count - 2] + 1;
            const QString tld = m_text.sliced(tldStart, end - tldStart).toLower();
            if (knownTopLevelDomains().contains(tld) || tld.startsWith(QLatin1String("xn--")))
                return end;
        }
        return -1;
    }

    // Leaves out sentence punctuation and closing brackets that close nothing in the link.
    qsizetype trimmedEnd(qsizetype start, qsizetype end) const
    {
        static const QString sentence = QStringLiteral(".,;:!?'\"*");
        // Each bracket has the same index here, in `closing` and in `balance`.
        static const QString opening = QStringLiteral("([{");
        static const QString closing = QStringLiteral(")]}");
        int balance[3] = {0, 0, 0}; // closing minus opening brackets in the link
        for (qsizetype i = start; i < end; ++i) {
            if (const qsizetype k = opening.indexOf(m_text[i]); k >= 0)
                --balance[k];
            else if (const qsizetype k = closing.indexOf(m_text[i]); k >= 0)
                ++balance[k];
        }
        while (end > start) {
            const QChar last = m_text[end - 1];
            const qsizetype k = closing.indexOf(last);
            if (!sentence.contains(last) && (k < 0 || balance[k] <= 0))
                break;
            if (k >= 0)
                --balance[k];
            --end;
        }
        return end;
    }

    // Position and length describe the text as written, without `prefix`, which goes into the URL
    // only.
    LinkMatch match(qsizetype start, qsizetype end, LinkMatch::Kind kind,
                    const QString& prefix) const
    {
        LinkMatch found;
        found.position = start;
        found.length = end - start;
        found.kind = kind;
        found.url = QUrl(prefix + m_text.sliced(start, end - start), QUrl::TolerantMode);
        return found;
    }

    const QString& m_text;
    // End of the last run of local-part characters scanned; starts before it lie in that same run.
    // This holds only because starts move forward. Mutable because the const matching methods
    // update it.
    mutable qsizetype m_localPartEnd = 0;
};

} // namespace

QList<LinkMatch> LinkDetector::find(const QString& text)
{
    QList<LinkMatch> matches;
    Scanner scanner(text);
    qsizetype position = 0;
    while (auto match = scanner.next(&position))
        matches.append(*match);
    return matches;
}

// Stops scanning at the first match, so it is cheaper than find() when one link is enough.
std::optional<LinkMatch> LinkDetector::first(const QString& text)
{
    qsizetype position = 0;
    return Scanner(text).next(&position);
}
