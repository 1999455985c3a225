/*
 * Checks the text completely before opening the history, then inserts one record, fills it, saves
 * it and prints it. Bad arguments therefore end the command without the store being touched.
 */
#include "Cli/AddCommand.h"

#include "Extensions/CodeText.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"

#include <QCommandLineParser>
#include <QTextStream>

AddCommand::AddCommand()
    : Command(QStringLiteral("add"), QStringLiteral("Save a code in the history"),
              QStringLiteral("Saves a code holding TEXT in the history as a scan does, stamped "
                             "now, and prints its display text. Exit status 2: the history could "
                             "not be opened, read or written."))
    , m_barcode(QStringLiteral("barcode"), QStringLiteral("A barcode instead of a QR code."))
    , m_own(QStringLiteral("own"), QStringLiteral("A code you created rather than scanned."))
{}

void AddCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOptions({m_barcode, m_own});
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("The code's text; - for standard input."));
}

int AddCommand::run(const QCommandLineParser& parser)
{
    QString text;
    int status = Success;
    if (!textArgument(parser, text, status))
        return status;
    // The line break that ends what a shell pipes in is not part of the code.
    if (parser.positionalArguments().first() == QLatin1String("-") &&
        text.endsWith(QLatin1Char('\n')))
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    // Tested after the line break is cut, so piped input of a lone line break counts as empty too.
    // Only one break is cut: "a\n\n" is stored as "a\n".
    if (text.isEmpty())
        return usageError(QStringLiteral("the text is empty"));
    const QRCodeType type = parser.isSet(m_barcode) ? QRCodeType::bar : QRCodeType::qr;
    if (type == QRCodeType::bar) {
        // Code 127 still passes, while "é" (233) is refused.
        for (const QChar c : std::as_const(text)) {
            if (c.unicode() > 127)
                return usageError(QStringLiteral("a barcode holds ASCII characters only"));
        }
    }
    ManagedObjectContext* context = history(status);
    // On null, history() has already reported the failure and set the status.
    if (!context)
        return status;
    const auto code = context->insert<Code>();
    CodeText::fillFromText(*code, text, type);
    code->setIsOwn(parser.isSet(m_own));
    StoreError error;
    if (!context->save(&error)) {
        // Takes the unsaved record out of the context again, so it does not linger there as a
        // pending insert.
        context->deleteObject(code);
        return storeWriteError(error.description);
    }
    // Reached only after a successful save, so a printed text means a stored code.
    out() << CodeText::displayTextWithPasswordHidden(*code) << '\n';
    return Success;
}
