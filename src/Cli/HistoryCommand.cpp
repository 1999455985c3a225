/*
 * Prints saved codes as text lines, JSON or CSV. Options are turned into a CodeQuery and a sort
 * order before the history is opened, so a wrong value fails without touching the store. The query
 * picks and orders the codes, the search narrows that list, and the result goes to one of the
 * three writers. The JSON and CSV forms come from CodeArchive; the text lines are built here.
 */
#include "Cli/HistoryCommand.h"

#include "Extensions/CodeText.h"
#include "Managers/CodeArchive.h"
#include "Managers/CodeQuery.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QTextStream>
#include <cmath>

HistoryCommand::HistoryCommand()
    : Command(QStringLiteral("history"), QStringLiteral("Print the saved codes"),
              QStringLiteral("Prints the saved codes as the lists show them: of one kind with "
                             "--type (else both), favorites only with --favorites, in the order "
                             "chosen in the lists unless --sort says otherwise, and with --search "
                             "only those whose text holds TEXT in any case."))
    , m_json(QStringLiteral("json"), QStringLiteral("A JSON array with every field."))
    , m_csv(QStringLiteral("csv"), QStringLiteral("CSV (RFC 4180) with every field."))
    , m_type(QStringLiteral("type"), QStringLiteral("Only QR codes or only barcodes."),
             QStringLiteral("qr|bar"))
    , m_favorites(QStringLiteral("favorites"), QStringLiteral("Only favorites."))
    , m_sort(QStringLiteral("sort"),
             QStringLiteral("Newest first, oldest first or barcodes first."),
             QStringLiteral("recent|oldest|type"))
    , m_search(QStringLiteral("search"), QStringLiteral("Only codes whose text holds TEXT."),
               QStringLiteral("TEXT"))
    , m_showPassword(QStringLiteral("show-password"),
                     QStringLiteral("Show Wi-Fi passwords (else they read as dots)."))
{}

void HistoryCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOptions({m_json, m_csv, m_type, m_favorites, m_sort, m_search, m_showPassword});
}

int HistoryCommand::run(const QCommandLineParser& parser)
{
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(m_json) && parser.isSet(m_csv))
        return usageError(QStringLiteral("--json and --csv exclude each other"));
    // Without --type the query keeps its default and covers both kinds. The values must match
    // exactly, in lower case: "QR" is refused.
    CodeQuery query;
    if (parser.isSet(m_type)) {
        const QString type = parser.value(m_type);
        if (type == QLatin1String("qr"))
            query.type = QRCodeType::qr;
        else if (type == QLatin1String("bar"))
            query.type = QRCodeType::bar;
        else
            return usageError(QStringLiteral("--type takes qr or bar"));
    }
    query.favoritesOnly = parser.isSet(m_favorites);
    // The order saved from the lists applies unless --sort replaces it for this run; nothing here
    // saves the new choice.
    QRSort sort = CodeQuery::storedOrder();
    if (parser.isSet(m_sort)) {
        const QString order = parser.value(m_sort);
        if (order == QLatin1String("recent"))
            sort = QRSort::mostRecent;
        else if (order == QLatin1String("oldest"))
            sort = QRSort::mostOldest;
        else if (order == QLatin1String("type"))
            sort = QRSort::type;
        else
            return usageError(QStringLiteral("--sort takes recent, oldest or type"));
    }
    int status = Success;
    ManagedObjectContext* context = history(status);
    if (!context)
        return status;
    // The search works on the list already filtered and sorted, so it can only remove codes from
    // what --type and --favorites let through.
    CodeQuery::Codes codes = query.run(context, sort);
    if (parser.isSet(m_search))
        codes = CodeQuery::search(codes, parser.value(m_search));

    const bool showPassword = parser.isSet(m_showPassword);
    // Hiding is the default, and this one value governs both the JSON and the CSV, so the two
    // cannot differ in what they reveal.
    const CodeArchive::Passwords passwords =
        showPassword ? CodeArchive::Passwords::Keep : CodeArchive::Passwords::Hide;
    if (parser.isSet(m_json)) {
        out() << QString::fromUtf8(CodeArchive::toJsonArray(codes, passwords));
        return Success;
    }
    if (parser.isSet(m_csv)) {
        out() << QString::fromUtf8(CodeArchive::toCsv(codes, passwords));
        return Success;
    }
    for (const auto& code : std::as_const(codes)) {
        // The timestamp is in seconds with a fraction, and 0 stands for no time, shown as a dash.
        // Rounding rather than cutting off keeps a product such as 1499.9999 at 1500 milliseconds.
        // The time is printed in the local time zone.
        const QString time =
            code->timestamp() == 0
                ? QStringLiteral("-")
                : QDateTime::fromMSecsSinceEpoch(std::llround(code->timestamp() * 1000.0))
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        // What the code says, which holds no secret: --show-password shows them in the
        // JSON and CSV texts.
        QString text = CodeText::displayTextWithPasswordHidden(*code);
        // A text of several lines is joined so that each code stays on one output line.
        text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
        // The padding lines up the columns but does not cut: a title longer than 7 characters is
        // printed whole and moves the rest of its line to the right.
        out() << time << "  " << typeName(code->type()).leftJustified(3) << "  "
              << CodeText::kindTitle(*code).leftJustified(7) << ' '
              << (code->favorite() ? '*' : ' ') << ' ' << text << '\n';
    }
    return Success;
}
