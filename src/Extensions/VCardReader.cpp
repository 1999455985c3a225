/*
 * Turns the bytes of one or more vCards into contacts, in stages that each feed the next.
 * inputAsUtf8 settles the text encoding, logicalLines undoes line folding, cards groups the parsed
 * lines between BEGIN and END, and contactFrom decodes each group and spreads it over a Contact.
 * Values stay bytes until decodeProperty, because their transfer encoding and character set are
 * known only from the parameters. Lines that cannot be parsed are skipped without ending the read,
 * and properties without a field of their own are kept in vCard 3.0 form. unicodeInput travels
 * along from the first stage to switch off CHARSET for converted input.
 */
#include "Extensions/VCardReader.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

enum class Version
{
    v21,
    v30,
    v40,
    unknown
};

// ---- Bytes to lines ----------------------------------------------------------------------

// The input as UTF-8 bytes. UTF-16 and UTF-32 text (told by its byte-order mark, or UTF-16
// by the zero bytes around the leading "B" of "BEGIN") is converted; `unicode` tells that
// the values are Unicode already, so CHARSET parameters no longer apply.
QByteArray inputAsUtf8(const QByteArray& data, bool* unicode)
{
    *unicode = false;
    // Decodes from behind the byte-order mark, skip bytes long, so that the mark does not end up
    // in front of the first property name.
    auto convert = [&](QStringConverter::Encoding encoding, qsizetype skip) {
        *unicode = true;
        QStringDecoder decoder(encoding);
        const QString text = decoder.decode(QByteArrayView(data).sliced(skip));
        return text.toUtf8();
    };
    // Past the end this gives 0x100, which no byte can equal and which is not below 0x80, so the
    // tests below simply fail on short input.
    const auto byte = [&](qsizetype i) { return i < data.size() ? uchar(data[i]) : 0x100u; };
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return data.mid(3);
    // The UTF-32 marks must be tried before the UTF-16 ones: FF FE 00 00 also starts with FF FE
    // and would be taken for UTF-16.
    if (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0)
        return convert(QStringConverter::Utf32LE, 4);
    if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0xFE && byte(3) == 0xFF)
        return convert(QStringConverter::Utf32BE, 4);
    if (byte(0) == 0xFF && byte(1) == 0xFE)
        return convert(QStringConverter::Utf16LE, 2);
    if (byte(0) == 0xFE && byte(1) == 0xFF)
        return convert(QStringConverter::Utf16BE, 2);
    // Without a mark, the place of the zero byte tells the byte order: 42 00 is a little-endian
    // "B", 00 42 a big-endian one.
    if (byte(0) != 0 && byte(0) < 0x80 && byte(1) == 0)
        return convert(QStringConverter::Utf16LE, 0);
    if (byte(0) == 0 && byte(1) != 0 && byte(1) < 0x80)
        return convert(QStringConverter::Utf16BE, 0);
    return data;
}

// Physical lines, ending in CR LF, LF or CR.
QList<QByteArrayView> physicalLines(const QByteArray& data)
{
    // The lines are views into data, which must stay alive and unchanged while they are used.
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype size = data.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(QByteArrayView(data).sliced(start, i - start));
        // CR LF is one line end. Counted as two it would leave an empty line after each line, and
        // an empty line ends folding.
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end still counts, while a line end at the very end adds no empty
    // line.
    if (start < size)
        lines.append(QByteArrayView(data).sliced(start));
    return lines;
}

// Index of the colon that ends the name and parameters: the first one outside double
// quotes, or the first one at all when the quotes do not pair up. -1 when there is none.
qsizetype valueSeparator(QByteArrayView line)
{
    // In TEL;X="a:b":123 the colon inside the quotes is passed over and the second one is found.
    // If a quote is never closed, the plain search at the end still finds a colon, so the line is
    // not lost.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return line.indexOf(':');
}

// Whether the name and parameters are complete: a colon outside double quotes was met.
bool hasCompleteHead(QByteArrayView line)
{
    // Unlike valueSeparator this does not fall back on a quoted colon, because the closing quote
    // may still come on the next folded line.
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return true;
    }
    return false;
}

// Splits at `separator` outside double quotes.
QList<QByteArrayView> splitOutsideQuotes(QByteArrayView text, char separator)
{
    // There is at least one part, even for empty text, so callers may take the first without
    // asking. Quotes stay in the parts.
    QList<QByteArrayView> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == separator && !quoted) {
            parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.sliced(start));
    return parts;
}

enum class Encoding
{
    none,
    quotedPrintable,
    base64
};

// Case and surrounding space do not matter. Names such as 8BIT or 7BIT, which leave the bytes as
// they are, give none just like unknown ones.
Encoding encodingNamed(QByteArrayView token)
{
    const QByteArray upper = token.trimmed().toByteArray().toUpper();
    if (upper == "QUOTED-PRINTABLE")
        return Encoding::quotedPrintable;
    if (upper == "BASE64" || upper == "B")
        return Encoding::base64;
    return Encoding::none;
}

// The transfer encoding a line's parameters name, as far as the line has been read.
Encoding lineEncoding(QByteArrayView line)
{
    const qsizetype separator = valueSeparator(line);
    if (separator < 0)
        return Encoding::none;
    const auto tokens = splitOutsideQuotes(line.first(separator), ';');
    // Token 0 is the property name. Both spellings count, ENCODING=BASE64 and the bare BASE64 of
    // vCard 2.1, but the value of another parameter does not: TYPE=B names no encoding.
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        QByteArrayView token = tokens[i].trimmed();
        const qsizetype equals = token.indexOf('=');
        if (equals >= 0) {
            if (token.first(equals).trimmed().toByteArray().toUpper() != "ENCODING")
                continue;
            token = token.sliced(equals + 1);
        }
        const Encoding encoding = encodingNamed(token);
        if (encoding != Encoding::none)
            return encoding;
    }
    return Encoding::none;
}

// Decides whether an unindented line goes on with base64 data. A property line such as "TEL:123"
// has a colon, which is outside the alphabet, and so ends the data; an empty line does too.
bool isBase64Data(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const char c : trimmed) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!ok)
            return false;
    }
    return true;
}

// Logical lines: folded lines joined, quoted-printable soft line breaks joined, 2.1 base64
// data that continues on unindented lines joined. Blank lines end a logical line.
QList<QByteArray> logicalLines(const QByteArray& data)
{
    QList<QByteArray> lines;
    // The logical line gathered so far. encoding and headComplete describe this line, and
    // softBreak tells that its last piece ended in a quoted-printable "=" that the next piece must
    // replace.
    QByteArray current;
    Encoding encoding = Encoding::none;
    bool headComplete = false;
    bool softBreak = false;
    // Reads encoding and current as they are at the time of the call, so both must already include
    // the physical line that is passed in.
    auto endsInSoftBreak = [&](QByteArrayView physical) {
        return encoding == Encoding::quotedPrintable && physical.endsWith('=') &&
               valueSeparator(current) < current.size() - 1;
    };
    // headComplete is not reset here, because it is set anew whenever a line starts and is not
    // looked at while current is empty.
    auto flush = [&] {
        if (!current.isEmpty())
            lines.append(current);
        current.clear();
        encoding = Encoding::none;
        softBreak = false;
    };
    for (const QByteArrayView physical : physicalLines(data)) {
        // Must come before the folding test: after a soft break a leading space belongs to the
        // text, and unfolding would remove it. "ab=" followed by " cd" gives "ab cd".
        if (!current.isEmpty() && softBreak) {
            current.chop(1);
            current.append(physical);
            softBreak = endsInSoftBreak(physical);
            continue;
        }
        if (!current.isEmpty() && (physical.startsWith(' ') || physical.startsWith('\t'))) {
            // Only the one character that marks the fold goes; further white space is part of the
            // value.
            current.append(physical.sliced(1));
            // Parameters can be folded too: look at them again once they are complete.
            if (!headComplete && physical.contains(':') && hasCompleteHead(current)) {
                // Only a piece with a colon can complete the head, so the test above spares
                // scanning current again for the others. The encoding may have been named in a
                // folded parameter, hence the second look.
                headComplete = true;
                encoding = lineEncoding(current);
            }
            softBreak = endsInSoftBreak(physical);
            continue;
        }
        if (!current.isEmpty() && encoding == Encoding::base64 && isBase64Data(physical)) {
            current.append(physical.trimmed());
            continue;
        }
        // Whatever continues nothing starts a new logical line, so the one before is finished
        // first.
        flush();
        if (physical.trimmed().isEmpty())
            continue;
        current = physical.toByteArray();
        headComplete = hasCompleteHead(physical);
        encoding = lineEncoding(current);
        softBreak = endsInSoftBreak(physical);
    }
    flush();
    return lines;
}

// ---- Lines to properties -----------------------------------------------------------------

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Empty text is no name, which makes parseProperty refuse ":value", ".TEL:1" and "TEL.:1".
bool isName(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isNameCharacter(c))
            return false;
    }
    return true;
}

// Decides what decodeProperty does with a parameter: type values describe the entry, encoding and
// charset steer the decoding of the value, dropped ones vanish, and others are carried along as
// text.
enum class ParameterKind
{
    type,
    encoding,
    charset,
    dropped,
    other
};

// encoding has a meaning only for kind encoding, and charset only for kind charset.
struct Parameter
{
    ParameterKind kind = ParameterKind::other;
    QString text;      // vCard 3.0 form, e.g. "TYPE=HOME" for a bare 2.1 "HOME"
    QStringList types; // the TYPE values, for kind type
    Encoding encoding = Encoding::none;
    QByteArray charset;
};

// One parsed line with its value still in undecoded bytes. name keeps the spelling of the card for
// writing it back, while upperName is the one to compare. A nestedCard that is not empty takes the
// place of value.
struct RawProperty
{
    QString group;
    QString name;
    QByteArray upperName;
    QList<Parameter> parameters;
    QByteArray value;
    QString nestedCard; // a 2.1 AGENT's embedded card, as text
};

// The size test keeps a lone quote, which both starts and ends the text, from passing as a pair.
QString unquoted(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

// Splits twice, first between quoted parts and then inside them: home,"voice,pref" gives home,
// voice and pref.
QStringList typeValues(QByteArrayView text)
{
    QStringList values;
    for (const QByteArrayView part : splitOutsideQuotes(text, ',')) {
        const QString value = unquoted(QString::fromUtf8(part.trimmed())).trimmed();
        if (!value.isEmpty()) {
            // A quoted list ("voice,home") holds several values.
            for (const QString& inner : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                values.append(inner.trimmed());
        }
    }
    return values;
}

Parameter parseParameter(QByteArrayView token)
{
    Parameter parameter;
    token = token.trimmed();
    parameter.text = QString::fromUtf8(token);
    const qsizetype equals = token.indexOf('=');
    // A token without "=" is sorted by its value: BASE64 is an encoding, URL becomes VALUE=URL,
    // and INLINE is dropped. Whatever is not recognized counts as a type, so HOME becomes
    // TYPE=HOME.
    if (equals < 0) {
        // vCard 2.1 writes many parameters by their value alone.
        const QByteArray upper = token.toByteArray().toUpper();
        parameter.encoding = encodingNamed(token);
        if (parameter.encoding != Encoding::none || upper == "8BIT" || upper == "7BIT") {
            parameter.kind = ParameterKind::encoding;
        } else if (upper == "INLINE") {
            parameter.kind = ParameterKind::dropped;
        } else if (upper == "URL" || upper == "CONTENT-ID" || upper == "CID") {
            parameter.text = QStringLiteral("VALUE=") + parameter.text;
        } else {
            parameter.kind = ParameterKind::type;
            parameter.types = {parameter.text};
            parameter.text = QStringLiteral("TYPE=") + parameter.text;
        }
        return parameter;
    }
    // Only these three names are interpreted. Others, such as VALUE or LANGUAGE, keep kind other
    // and their text as written.
    const QByteArray name = token.first(equals).trimmed().toByteArray().toUpper();
    const QByteArrayView value = token.sliced(equals + 1).trimmed();
    if (name == "TYPE") {
        parameter.kind = ParameterKind::type;
        parameter.types = typeValues(value);
    } else if (name == "ENCODING") {
        parameter.kind = ParameterKind::encoding;
        parameter.encoding = encodingNamed(value);
    } else if (name == "CHARSET") {
        parameter.kind = ParameterKind::charset;
        parameter.charset = unquoted(QString::fromUtf8(value)).toLatin1();
    }
    return parameter;
}

// Splits "group.NAME;param;param:value". False for a line that is no property.
bool parseProperty(const QByteArray& line, RawProperty* property)
{
    // On false, property may be partly filled, so the caller must look at the result before using
    // it.
    const qsizetype separator = valueSeparator(line);
    if (separator < 0)
        return false;
    const auto head = splitOutsideQuotes(QByteArrayView(line).first(separator), ';');
    QByteArrayView name = head.first().trimmed();
    // isName allows no dot, so a group with a dot of its own is refused: "a.b.TEL" is no property,
    // "item1.TEL" is.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0) {
        const QByteArrayView group = name.first(dot);
        if (!isName(group))
            return false;
        property->group = QString::fromLatin1(group);
        name = name.sliced(dot + 1);
    }
    if (!isName(name))
        return false;
    property->name = QString::fromLatin1(name);
    property->upperName = name.toByteArray().toUpper();
    for (qsizetype i = 1; i < head.size(); ++i) {
        if (!head[i].trimmed().isEmpty())
            property->parameters.append(parseParameter(head[i]));
    }
    property->value = line.mid(separator + 1);
    return true;
}

// The value is compared too, so "BEGIN:VCALENDAR" opens no card and "begin:vcard " does.
bool isCardMarker(const RawProperty& property, const char* marker)
{
    return property.upperName == marker &&
           property.value.trimmed().toUpper() == QByteArrayLiteral("VCARD");
}

// Each card's properties; a nested card (2.1 AGENT) becomes the AGENT property's value.
QList<QList<RawProperty>> cards(const QList<QByteArray>& lines)
{
    // card collects the open card's properties. nestedDepth counts the embedded cards open inside
    // it, and nested holds their lines as text until the outermost of them ends.
    QList<QList<RawProperty>> result;
    QList<RawProperty> card;
    bool inCard = false;
    int nestedDepth = 0;
    QStringList nested;
    for (const QByteArray& line : lines) {
        RawProperty property;
        const bool parsed = parseProperty(line, &property);
        // Until a BEGIN:VCARD comes, lines are ignored, be it before the first card or between
        // two.
        if (!inCard) {
            if (parsed && isCardMarker(property, "BEGIN")) {
                inCard = true;
                card.clear();
            }
            continue;
        }
        // Embedded lines are kept whether or not they parse, and BEGIN and END are counted so that
        // a card inside the embedded card does not end it early.
        if (nestedDepth > 0) {
            nested.append(QString::fromUtf8(line));
            if (parsed && isCardMarker(property, "BEGIN"))
                ++nestedDepth;
            else if (parsed && isCardMarker(property, "END") && --nestedDepth == 0) {
                // The text goes to the AGENT property just before it if that one has no value of
                // its own. Otherwise an AGENT is made up, so the embedded card is not attached to
                // an unrelated property.
                if (card.isEmpty() || card.last().upperName != "AGENT" ||
                    !card.last().value.trimmed().isEmpty()) {
                    RawProperty agent;
                    agent.name = QStringLiteral("AGENT");
                    agent.upperName = "AGENT";
                    card.append(agent);
                }
                card.last().nestedCard = nested.join(QLatin1Char('\n'));
                nested.clear();
            }
            continue;
        }
        if (!parsed)
            continue; // not a property: skipped, the rest of the card still counts
        // Inside an open card, a BEGIN always starts an embedded one; only END closes the card and
        // adds it to the result.
        if (isCardMarker(property, "BEGIN")) {
            nestedDepth = 1;
            nested = {QString::fromUtf8(line)};
        } else if (property.upperName == "AGENT" &&
                   property.value.trimmed().toUpper() == "BEGIN:VCARD") {
            // The embedded card starts on the AGENT line itself (2.1). A 3.0 AGENT holds
            // the whole card escaped in its value ("BEGIN:VCARD\nFN:…"), on one line.
            nestedDepth = 1;
            nested = {QString::fromUtf8(property.value.trimmed())};
            // With the value emptied, the test at the embedded card's END recognizes this property
            // as the one to fill.
            property.value.clear();
            card.append(std::move(property));
        } else if (isCardMarker(property, "END")) {
            result.append(card);
            inCard = false;
        } else {
            card.append(std::move(property));
        }
    }
    return result; // a card without END:VCARD is left out
}

// ---- Values ------------------------------------------------------------------------------

int hexValue(char c)
{
    // Returns 0 to 15, and -1 for a character that is no hex digit; decodeQuotedPrintable relies
    // on the negative value to leave such text alone.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "=41" becomes 4 * 16 + 1 = 65, the letter A. An "=" without two hex digits behind it
        // stays in the text, so unencoded values survive.
        if (c == '=' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            bytes.append(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else if (c == '=' && i + 1 == text.size()) {
            break; // a soft line break at the very end
        } else {
            bytes.append(c);
        }
    }
    return bytes;
}

// Some character sets (UTF-7, UTF-16 cut short) can name half of a surrogate pair, which is
// no character: it becomes U+FFFD, as a broken UTF-8 sequence does, so that the contact is
// the same when written and read again.
QString withoutLoneSurrogates(QString text)
{
    // A high surrogate directly followed by a low one is a whole character and is stepped over as
    // a pair. Without the extra step its second half would be looked at alone and replaced.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// Tries the named charset first, then strict UTF-8, then windows-1252, then Latin-1. A charset
// name the decoder does not know is treated as if none were given. For converted input the name is
// ignored, since the bytes are UTF-8 by now whatever the card says.
QString decodeText(const QByteArray& bytes, const QByteArray& charset, bool unicodeInput)
{
    if (!charset.isEmpty() && !unicodeInput) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return withoutLoneSurrogates(decoder.decode(bytes));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    // The error state is known only after decoding. A lone byte E9, for example, is broken UTF-8
    // and is read as é by the fallback below.
    if (!utf8.hasError())
        return text;
    // Not UTF-8 and no charset named: the text of older desktop address books.
    QStringDecoder windows("windows-1252");
    if (windows.isValid())
        return windows.decode(bytes);
    return QString::fromLatin1(bytes);
}

QString withUnixLineBreaks(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    // CR LF has to be replaced first; the other way round each pair would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Unescapes one value (or one component of a structured value).
QString unescape(QStringView text, Version version)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and stays as text.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        const QChar next = text[i + 1];
        const char16_t n = next.unicode();
        // In a 2.1 card "C:\new" therefore stays as it is, while the rules below would read a line
        // break out of its "\n".
        if (version == Version::v21) {
            // 2.1 only escapes the separator; other backslashes are text.
            if (n == u';' || n == u'\\' || n == u',') {
                result.append(next);
                ++i;
            } else {
                result.append(c);
            }
        } else if (n == u'n' || n == u'N') {
            result.append(QLatin1Char('\n'));
            ++i;
        } else if (n == u';' || n == u',' || n == u'\\' || n == u':' || n == u'"') {
            result.append(next);
            ++i;
        } else {
            // An unknown escape keeps its backslash, and the character after it is handled in the
            // next round.
            result.append(c);
        }
    }
    return withUnixLineBreaks(result);
}

// Splits a structured value (N, ADR, ORG) at separators that are not escaped.
QStringList components(QStringView text, Version version)
{
    // Splitting comes before unescaping: "a\;b;c" gives "a;b" and "c", whereas an unescaped text
    // would no longer show which semicolons separate. There is at least one part, even for an
    // empty value.
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over the escaped character, so that the second backslash of "\\;" does not hide
        // the semicolon behind it.
        if (text[i] == QLatin1Char('\\')) {
            ++i;
        } else if (text[i] == QLatin1Char(';')) {
            parts.append(unescape(text.sliced(start, i - start), version));
            start = i + 1;
        }
    }
    parts.append(unescape(text.sliced(start), version));
    return parts;
}

// Cards often leave out trailing components; a missing one reads as empty.
QString component(const QStringList& parts, qsizetype index)
{
    return index < parts.size() ? parts[index] : QString();
}

// The counterpart of unescape for 3.0 text. It puts a whole embedded card into one value, with its
// line ends written as "\n".
QString escapedText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            result.append(QLatin1Char('\\')).append(c);
        else if (c == QLatin1Char('\n'))
            result.append(QLatin1String("\\n"));
        else
            result.append(c);
    }
    return result;
}

// A property after decoding: its text, its parameters, and how it is kept when not modelled.
struct Property
{
    QString group;
    QString name;
    QByteArray upperName;
    QString text; // charset and transfer encoding undone, escapes still in
    QStringList types;
    QStringList otherParameters;
    // The 3.0 form that goes to the contact's otherProperties when contactFrom has no field for
    // the property.
    VCardProperty kept;
};

Property decodeProperty(const RawProperty& raw, bool unicodeInput)
{
    Property property;
    property.group = raw.group;
    property.name = raw.name;
    property.upperName = raw.upperName;
    property.kept.group = raw.group;
    property.kept.name = raw.name;
    Encoding encoding = Encoding::none;
    QByteArray charset;
    for (const Parameter& parameter : raw.parameters) {
        switch (parameter.kind) {
        case ParameterKind::type:
            property.types.append(parameter.types);
            property.kept.parameters.append(parameter.text);
            break;
        case ParameterKind::encoding:
            // If several encodings are named, the last one counts. Only base64 is noted in the
            // kept parameters, because the kept value of the others is stored decoded; the charset
            // is left out for the same reason.
            encoding = parameter.encoding;
            if (encoding == Encoding::base64)
                property.kept.parameters.append(QStringLiteral("ENCODING=b"));
            break;
        case ParameterKind::charset:
            charset = parameter.charset;
            break;
        case ParameterKind::dropped:
            break;
        case ParameterKind::other:
            property.otherParameters.append(parameter.text);
            property.kept.parameters.append(parameter.text);
            break;
        }
    }
    // The embedded card was already turned into text in cards, so no transfer encoding or charset
    // is applied to it again.
    if (!raw.nestedCard.isEmpty()) {
        property.text = escapedText(raw.nestedCard);
        property.kept.value = property.text;
        return property;
    }
    if (encoding == Encoding::base64) {
        // Binary data stays encoded; the folding white space goes. Base64 is ASCII; bytes
        // that are not are read as the writer writes text (UTF-8), so that a broken value
        // does not grow each time the card is written and read again.
        QByteArray data = raw.value;
        data.removeIf([](char c) { return c == ' ' || c == '\t'; });
        property.text = QString::fromUtf8(data);
        property.kept.value = property.text;
        return property;
    }
    const QByteArray bytes =
        encoding == Encoding::quotedPrintable ? decodeQuotedPrintable(raw.value) : raw.value;
    property.text = decodeText(bytes, charset, unicodeInput);
    // Kept values are in 3.0 form, where a line break is written "\n".
    property.kept.value = withUnixLineBreaks(property.text);
    // Other escapes are still in the text and must not be doubled, so only real line breaks are
    // rewritten here.
    if (property.kept.value.contains(QLatin1Char('\n')))
        property.kept.value.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return property;
}

// The first VERSION decides, wherever it stands in the card. Since it rules how escapes are read,
// contactFrom asks for it before anything else.
Version versionOf(const QList<RawProperty>& card)
{
    for (const RawProperty& property : card) {
        if (property.upperName != "VERSION")
            continue;
        const QByteArray value = property.value.trimmed();
        if (value == "2.1")
            return Version::v21;
        if (value == "3.0")
            return Version::v30;
        if (value == "4.0")
            return Version::v40;
        return Version::unknown;
    }
    return Version::unknown;
}

// These are the properties whose group can tie a label or an extra address field to them.
bool isListField(const QByteArray& upperName)
{
    return upperName == "TEL" || upperName == "EMAIL" || upperName == "URL" || upperName == "ADR";
}

Contact contactFrom(const QList<RawProperty>& card, bool unicodeInput)
{
    const Version version = versionOf(card);
    QList<Property> properties;
    properties.reserve(card.size());
    // Filled in a pass of its own, because a label may stand before the entry it belongs to, and
    // the second pass must already know whether its group has an entry.
    QSet<QString> entryGroups; // groups holding a phone, e-mail, web or postal address
    for (const RawProperty& raw : card) {
        // Stray frame lines ("BEGIN:VCALENDAR" inside a card) are not properties of the
        // contact: the writer could not repeat them without breaking the card.
        if (raw.upperName == "VERSION" || raw.upperName == "BEGIN" || raw.upperName == "END")
            continue;
        properties.append(decodeProperty(raw, unicodeInput));
        if (isListField(raw.upperName) && !raw.group.isEmpty())
            entryGroups.insert(raw.group.toLower());
    }

    Contact contact;
    // Keyed by the group in lower case, so "Item1" and "item1" meet.
    QHash<QString, QString> labels, subLocalities, subAdministrativeAreas;
    QSet<QByteArray> seen;
    QString formattedName;
    bool hasFormattedName = false;
    for (const Property& property : properties) {
        const QByteArray& name = property.upperName;
        // The contact has one place for each of N, FN, ORG, TITLE and NOTE. A repeated one fails
        // its test here, falls through to the last branch and is kept in otherProperties instead
        // of replacing the first.
        const bool first = !seen.contains(name);
        seen.insert(name);
        const QString groupKey = property.group.toLower();
        const bool inEntryGroup = !groupKey.isEmpty() && entryGroups.contains(groupKey);
        if (name == "N" && first) {
            const QStringList parts = components(property.text, version);
            contact.familyName = component(parts, 0);
            contact.givenName = component(parts, 1);
            contact.middleName = component(parts, 2);
            contact.namePrefix = component(parts, 3);
            contact.nameSuffix = component(parts, 4);
        } else if (name == "FN" && first) {
            formattedName = unescape(property.text, version);
            hasFormattedName = true;
        } else if (name == "ORG" && first) {
            QStringList parts = components(property.text, version);
            // components returns at least one part, so there is one to take even for an empty ORG.
            contact.organizationName = parts.takeFirst();
            // Only empty units at the end go; one in the middle holds its place. "Acme;;Sales;"
            // leaves an empty unit and "Sales".
            while (!parts.isEmpty() && parts.last().isEmpty())
                parts.removeLast();
            contact.organizationalUnits = parts;
        } else if (name == "TITLE" && first) {
            contact.jobTitle = unescape(property.text, version);
        } else if (name == "NOTE" && first) {
            contact.note = unescape(property.text, version);
        } else if (name == "TEL" || name == "EMAIL" || name == "URL") {
            LabeledValue<QString> entry;
            entry.value = unescape(property.text, version);
            entry.types = property.types;
            entry.parameters = property.otherParameters;
            entry.group = property.group;
            (name == "TEL"     ? contact.phoneNumbers
             : name == "EMAIL" ? contact.emailAddresses
                               : contact.urlAddresses)
                .append(entry);
        } else if (name == "ADR") {
            const QStringList parts = components(property.text, version);
            LabeledValue<PostalAddress> entry;
            QStringList streetLines;
            // Components 0 to 2 are the post-office box, the extended address and the street. "PO
            // 1;;Main St 5" becomes two street lines, with no blank line for the missing part.
            for (int i = 0; i < 3; ++i) {
                if (!component(parts, i).isEmpty())
                    streetLines.append(component(parts, i));
            }
            entry.value.street = streetLines.join(QLatin1Char('\n'));
            entry.value.city = component(parts, 3);
            entry.value.state = component(parts, 4);
            entry.value.postalCode = component(parts, 5);
            entry.value.country = component(parts, 6);
            entry.types = property.types;
            entry.parameters = property.otherParameters;
            entry.group = property.group;
            contact.postalAddresses.append(entry);
        } else if (inEntryGroup && name == "X-ABLABEL") {
            labels.insert(groupKey, unescape(property.text, version));
        } else if (inEntryGroup && name == "X-GLIMMET-SUBLOCALITY") {
            subLocalities.insert(groupKey, unescape(property.text, version));
        } else if (inEntryGroup && name == "X-GLIMMET-SUBADMINAREA") {
            subAdministrativeAreas.insert(groupKey, unescape(property.text, version));
        } else {
            // Labels and extra address fields whose group has no entry end up here too, so they
            // are not lost.
            contact.otherProperties.append(property.kept);
        }
    }

    // Runs after the loop, when all labels are known. Entries without a group get an empty label,
    // because labels are stored only under a group name that is not empty.
    auto applyLabel = [&](auto& entries) {
        for (auto& entry : entries)
            entry.label = labels.value(entry.group.toLower());
    };
    applyLabel(contact.phoneNumbers);
    applyLabel(contact.emailAddresses);
    applyLabel(contact.urlAddresses);
    applyLabel(contact.postalAddresses);
    for (auto& entry : contact.postalAddresses) {
        entry.value.subLocality = subLocalities.value(entry.group.toLower());
        entry.value.subAdministrativeArea = subAdministrativeAreas.value(entry.group.toLower());
    }
    // Set after the loop, so the name fields are filled first whether N or FN came first in the
    // card. An FN that is present but empty is still passed on; without an FN line the call is
    // left out.
    if (hasFormattedName)
        contact.setFormattedName(formattedName);
    return contact;
}

} // namespace

// Gives one contact for each closed card, in the order of the input, and an empty list when there
// is none.
QList<Contact> VCardReader::read(const QByteArray& data)
{
    bool unicodeInput = false;
    const QByteArray utf8 = inputAsUtf8(data, &unicodeInput);
    QList<Contact> contacts;
    for (const QList<RawProperty>& card : cards(logicalLines(utf8)))
        contacts.append(contactFrom(card, unicodeInput));
    return contacts;
}
