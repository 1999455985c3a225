/*
 * Turns a text, or the fields of a phone number, e-mail, message, place, event or Wi-Fi network,
 * into a code and writes its picture to a file. The option members serve twice: addOptions
 * registers them with the parser, and run and codeText use the same objects to look up what was
 * given. run settles the text first, then checks the options, and only then makes a temporary
 * code, styles it and draws it. The drawing then goes one of three ways: a vector file, the share
 * picture, or the bare code image with or without a filled ground.
 */
#include "Cli/EncodeCommand.h"

#include "Extensions/CodeReader.h"
#include "Extensions/CodeSvg.h"
#include "Extensions/CodeText.h"
#include "Extensions/PayloadWriter.h"
#include "Extensions/SymbologyContent.h"
#include "Model/Code.h"
#include "Model/Style.h"
#include "Platform/HexColor.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

// Whether the text is a colour the hex colour reader reads (it answers any other text with
// the fallback it is given).
bool isColourText(const QString& text)
{
    // Two different fallbacks are needed to tell a colour from unreadable text. For "#FF0000" both
    // calls give red and the answer is true; for "reddish" one gives red and the other blue, so it
    // is false. With a single fallback, red itself would look like a failed read.
    return HexColor::read(text, Qt::red) == HexColor::read(text, Qt::blue);
}

} // namespace

// An option with a value name (the last text, such as NAME or COLOR) takes a value, and one
// without it, such as --share or --hidden, is a plain switch. Only --scale has a default, so its
// value can be read and converted even when the option is not given.
EncodeCommand::EncodeCommand()
    : Command(QStringLiteral("encode"), QStringLiteral("Write the image of a code holding a text"),
              QStringLiteral("Writes the image of a code holding TEXT."))
    , m_barcode(QStringLiteral("barcode"),
                QStringLiteral("A Code 128 barcode instead of a QR code."))
    , m_symbology(QStringLiteral("symbology"),
                  QStringLiteral("The code's symbology: QR Code, Aztec, Data Matrix, PDF417, "
                                 "Code 128, Code 39, Code 39 Mod 43, Code 93, EAN-8, EAN-13, "
                                 "UPC-E, Interleaved 2 of 5 or ITF-14 (any case; spaces and "
                                 "hyphens optional: ean13). An EAN/UPC/ITF-14 check digit left "
                                 "out is added."),
                  QStringLiteral("NAME"))
    , m_share(QStringLiteral("share"),
              QStringLiteral("The share image: the code on its background, 512 x 512 points "
                             "(512 x 256 for a barcode), rounded corners."))
    , m_foreground(QStringLiteral("foreground"),
                   QStringLiteral("Color of the code, #RGB, #RRGGBB or #RRGGBBAA (default "
                                  "#000000)."),
                   QStringLiteral("COLOR"))
    , m_background(QStringLiteral("background"),
                   QStringLiteral("Color behind the code (default #FFFFFF). Without --share the "
                                  "code image has a transparent ground unless this is given."),
                   QStringLiteral("COLOR"))
    , m_scale(QStringLiteral("scale"),
              QStringLiteral("Pixels a point of the share image (default 2)."),
              QStringLiteral("FACTOR"), QStringLiteral("2"))
    , m_output({QStringLiteral("o"), QStringLiteral("output")},
               QStringLiteral("The image file to write (PNG, or the format its name ends in; "
                              "OUT.svg writes a vector drawing)."),
               QStringLiteral("OUT"))
    , m_tel(QStringLiteral("tel"), QStringLiteral("A phone number to call, instead of TEXT."),
            QStringLiteral("NUMBER"))
    , m_email(QStringLiteral("email"),
              QStringLiteral("An e-mail to write to ADDRESS (several by commas), with --subject "
                             "and --body, instead of TEXT."),
              QStringLiteral("ADDRESS"))
    , m_sms(QStringLiteral("sms"),
            QStringLiteral("A text message to NUMBER, with --body, instead of TEXT."),
            QStringLiteral("NUMBER"))
    , m_geo(QStringLiteral("geo"),
            QStringLiteral("A place, LATITUDE,LONGITUDE in degrees, instead of TEXT."),
            QStringLiteral("PLACE"))
    , m_event(QStringLiteral("event"),
              QStringLiteral("An event called SUMMARY, with --start, --end and --location, "
                             "instead of TEXT."),
              QStringLiteral("SUMMARY"))
    , m_wifi(QStringLiteral("wifi"),
             QStringLiteral("A Wi-Fi network called NAME, with --security, --password and "
                            "--hidden, instead of TEXT."),
             QStringLiteral("NAME"))
    , m_subject(QStringLiteral("subject"), QStringLiteral("The e-mail's subject."),
                QStringLiteral("TEXT"))
    , m_body(QStringLiteral("body"), QStringLiteral("The e-mail's or message's text."),
             QStringLiteral("TEXT"))
    , m_start(QStringLiteral("start"),
              QStringLiteral("When the event starts: 2027-03-14T09:30 (local), "
                             "2027-03-14T09:30:00Z (UTC) or 2027-03-14 (all day)."),
              QStringLiteral("TIME"))
    , m_end(QStringLiteral("end"), QStringLiteral("When the event ends, written as --start."),
            QStringLiteral("TIME"))
    , m_location(QStringLiteral("location"), QStringLiteral("Where the event is."),
                 QStringLiteral("TEXT"))
    , m_security(QStringLiteral("security"),
                 QStringLiteral("The network's security: WPA (default with a password), WEP, "
                                "SAE or nopass."),
                 QStringLiteral("TYPE"))
    , m_password(QStringLiteral("password"), QStringLiteral("The network's password."),
                 QStringLiteral("TEXT"))
    , m_hidden(QStringLiteral("hidden"), QStringLiteral("The network does not show its name."))
{}

// Chooses between TEXT and the field options, and leaves the writing of the standard forms to
// PayloadWriter. On failure the message has already gone through usageError or textArgument, so
// the caller only has to return the status.
bool EncodeCommand::codeText(const QCommandLineParser& parser, QString& text, int& status) const
{
    // Only the options that name a kind of code are listed. The ones that add to a kind, such as
    // --subject or --start, do not count, so giving one of them alone still means that TEXT is
    // expected.
    const QList<const QCommandLineOption*> kinds{&m_tel, &m_email, &m_sms,
                                                 &m_geo, &m_event, &m_wifi};
    qsizetype given = 0;
    for (const QCommandLineOption* kind : kinds)
        given += parser.isSet(*kind) ? 1 : 0;
    // No kind option was given, so the text has to come from the positional argument, which may be
    // "-" for standard input.
    if (given == 0)
        return textArgument(parser, text, status);
    // The sources exclude each other. --tel with --sms counts 2 and is refused; --tel with a TEXT
    // counts 1 but leaves a positional argument, and is refused as well.
    if (given > 1 || !parser.positionalArguments().isEmpty()) {
        status = usageError(
            QStringLiteral("give one of TEXT, --tel, --email, --sms, --geo, --event and --wifi"));
        return false;
    }
    QString error;
    std::optional<QString> made;
    // Exactly one kind is set by now, so the order of the tests does not matter and the last else
    // can only be --wifi. A field option that was not given reads as an empty string, so the
    // writer sees no difference between a missing --subject and an empty one.
    if (parser.isSet(m_tel))
        made = PayloadWriter::tel(parser.value(m_tel), &error);
    else if (parser.isSet(m_email))
        made = PayloadWriter::email(parser.value(m_email), parser.value(m_subject),
                                    parser.value(m_body), &error);
    else if (parser.isSet(m_sms))
        made = PayloadWriter::sms(parser.value(m_sms), parser.value(m_body), &error);
    else if (parser.isSet(m_geo))
        made = PayloadWriter::geo(parser.value(m_geo), &error);
    else if (parser.isSet(m_event))
        made = PayloadWriter::event(parser.value(m_event), parser.value(m_start),
                                    parser.value(m_end), parser.value(m_location), &error);
    else
        made = PayloadWriter::wifi(parser.value(m_wifi), parser.value(m_security),
                                   parser.value(m_password), parser.isSet(m_hidden), &error);
    // An empty result means the writer refused a field, and its own message becomes the usage
    // error.
    if (!made) {
        status = usageError(error);
        return false;
    }
    text = *made;
    return true;
}

// An option member added to the class must be added to this list too: the parser reports an option
// it does not know as an error, and isSet stays false for it.
void EncodeCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOptions({m_barcode, m_symbology, m_share,    m_foreground, m_background,
                       m_scale,   m_output,    m_tel,      m_email,      m_sms,
                       m_geo,     m_event,     m_wifi,     m_subject,    m_body,
                       m_start,   m_end,       m_location, m_security,   m_password,
                       m_hidden});
    // This only describes TEXT in the help. The parser does not enforce the number of positional
    // arguments, so that is checked when the text is read.
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("The code's text; - for standard input."));
}

// Options are checked before a code is made, so a mistyped colour or scale ends the command before
// anything is drawn or written. Errors in how the command was called return through usageError; a
// text that does not suit the symbology, a failed drawing or a failed write returns through
// inputError.
int EncodeCommand::run(const QCommandLineParser& parser)
{
    QString text;
    int status = Success;
    if (!codeText(parser, text, status))
        return status;
    const QString out = parser.value(m_output);
    if (out.isEmpty())
        return usageError(QStringLiteral("no output file given (-o OUT.png)"));
    for (const QCommandLineOption* colour : {&m_foreground, &m_background}) {
        if (parser.isSet(*colour) && !isColourText(parser.value(*colour)))
            return usageError(QStringLiteral("'%1' is not a color: use #RGB, #RRGGBB or #RRGGBBAA")
                                  .arg(parser.value(*colour)));
    }
    bool scaleOk = false;
    const qreal factor = parser.value(m_scale).toDouble(&scaleOk);
    // The limits apply even without --share, where the factor is not used. With the share image's
    // 512 points, 0.25 gives 128 pixels a side and 8 gives 4096.
    if (!scaleOk || factor < 0.25 || factor > 8)
        return usageError(
            QStringLiteral("'%1' is not a scale from 0.25 to 8").arg(parser.value(m_scale)));

    // Stays empty unless --symbology is given, and the choice of type and the filling of the code
    // below both depend on that.
    std::optional<QString> symbology;
    if (parser.isSet(m_symbology)) {
        if (parser.isSet(m_barcode))
            return usageError(QStringLiteral("--barcode is Code 128: give it or --symbology"));
        symbology = SymbologyContent::named(parser.value(m_symbology));
        if (!symbology)
            return usageError(QStringLiteral("'%1' is not a symbology: use one of %2")
                                  .arg(parser.value(m_symbology),
                                       CodeReader::symbologies().join(QStringLiteral(", "))));
        // The check may change the text as well as refuse it, so the result replaces the text from
        // here on. For EAN-13, 400638133393 lacks its check digit and becomes 4006381333931.
        const SymbologyContent::Checked checked = SymbologyContent::checked(*symbology, text);
        if (!checked.text)
            return inputError(checked.error);
        text = *checked.text;
    }

    const auto code = newCode();
    if (!code)
        return inputError(QStringLiteral("cannot make a temporary store"));
    // An explicit symbology decides the type under which the code is kept; otherwise --barcode
    // makes it a barcode and the default is a QR code.
    const QRCodeType type = symbology                 ? CodeReader::storedType(*symbology)
                            : parser.isSet(m_barcode) ? QRCodeType::bar
                                                      : QRCodeType::qr;
    if (symbology)
        CodeText::fillInSymbology(*code, text, *symbology);
    else
        CodeText::fillFromText(*code, text, type);
    code->setIsOwn(true);
    // The colours must be on the style before codeImage runs, since the drawing calls are given
    // only the code. They are already known to be readable from the check above.
    const auto style = CodeImages::ensureStyle(*code);
    if (parser.isSet(m_foreground))
        style->setForeground(parser.value(m_foreground));
    if (parser.isSet(m_background))
        style->setBackground(parser.value(m_background));

    // This drawing is made for every kind of output, also for SVG and --share, which do not use
    // its pixels: a null image is how a text that cannot be drawn is found, and problem says why.
    CodeImages::Problem problem = CodeImages::Problem::None;
    QImage image = CodeImages::codeImage(*code, &problem);
    if (image.isNull())
        return inputError(undrawable(text, type, problem));
    // The name's ending alone selects the vector drawing, in any case, so OUT.SVG works too. The
    // scale has no effect here, and --share matters only in that it keeps the style's background.
    if (QFileInfo(out).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        // As the pictures: a transparent ground unless a background is asked for.
        if (!parser.isSet(m_background) && !parser.isSet(m_share))
            style->setBackground(HexColor::write(Qt::transparent, true));
        const QString error = CodeSvg::save(*code, out);
        if (!error.isEmpty())
            return inputError(QStringLiteral("cannot write '%1': %2").arg(out, error));
        return Success;
    }
    // The share image is drawn afresh from the code at the requested scale and replaces the first
    // drawing. With neither --share nor --background, that first drawing is written as it is.
    if (parser.isSet(m_share)) {
        image = CodeImages::shareImage(*code, factor);
    } else if (parser.isSet(m_background)) {
        // A new image starts with a pixel ratio of 1, so its coordinates are real pixels, and its
        // size is taken from the code image's pixel size.
        QImage filled(image.size(), QImage::Format_ARGB32_Premultiplied);
        filled.fill(HexColor::read(parser.value(m_background)));
        // Pixel for pixel: the code image carries the pixel ratio it was drawn for, and drawn
        // at a point it would shrink by that ratio (to a quarter of the picture at 2).
        QPainter(&filled).drawImage(QRect(QPoint(0, 0), image.size()), image);
        // The painter was a temporary that ended with its statement, so nothing is still painting
        // on the image when it is handed over.
        image = filled;
    }

    // The writer takes the format from the file name's ending, so code.jpg becomes a JPEG. A name
    // such as "code" has no ending to go by and would fail without the explicit PNG.
    QImageWriter writer(out);
    if (QFileInfo(out).suffix().isEmpty())
        writer.setFormat("png");
    if (!writer.write(image))
        return inputError(QStringLiteral("cannot write '%1': %2").arg(out, writer.errorString()));
    return Success;
}

// The reason for the failure is tested before the type, because a character outside ASCII needs
// different advice from a text that is too long.
QString EncodeCommand::undrawable(const QString& text, QRCodeType type, CodeImages::Problem problem)
{
    if (problem == CodeImages::Problem::NotAscii) {
        QString offending;
        // Only the first character above 127 is named: for "Café 12" that is é, which is 233.
        for (QChar c : text) {
            if (c.unicode() > 127) {
                offending = c;
                break;
            }
        }
        return QStringLiteral("a barcode holds ASCII characters only, and the text has '%1': "
                              "make a QR code instead (leave out --barcode)")
            .arg(offending);
    }
    // The size is given in UTF-8 bytes to match the unit of the limit beside it: "é" is one
    // character but counts as two bytes.
    if (type == QRCodeType::qr)
        return QStringLiteral("the text is %1 bytes long in UTF-8; a QR code holds at most %2")
            .arg(text.toUtf8().size())
            .arg(CodeImages::qrCapacity);
    return QStringLiteral("the text (%1 characters) is too long to draw as a barcode")
        .arg(text.size());
}
