/*
 * Reads a payment code made of one field per line into a PaymentOrder. The fixed head (marker,
 * version, character set, identification) is checked first, then the fields are taken by position
 * and the amount is brought to one form.
 */
#include "Extensions/PaymentOrder.h"

#include <QRegularExpression>
#include <QStringList>

std::optional<PaymentOrder> PaymentOrder::parse(const QString& text)
{
    QString trimmed = text.trimmed();
    trimmed.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = trimmed.split(QLatin1Char('\n'));
    // A line past the end reads as empty, so the optional fields after the IBAN need no size
    // checks.
    const auto line = [&lines](qsizetype i) {
        return i < lines.size() ? lines.at(i).trimmed() : QString();
    };
    if (lines.size() < 7 || lines.size() > 12 || line(0) != QLatin1String("BCD"))
        return std::nullopt;
    const QString version = line(1);
    if (version != QLatin1String("001") && version != QLatin1String("002"))
        return std::nullopt;
    bool ok = false;
    const int characterSet = line(2).toInt(&ok);
    // The length test turns away forms toInt() would take, such as "01" or "+1".
    if (!ok || line(2).size() != 1 || characterSet < 1 || characterSet > 8)
        return std::nullopt;
    if (line(3) != QLatin1String("SCT"))
        return std::nullopt;

    PaymentOrder order;
    order.bic = line(4);
    order.name = line(5);
    order.iban = line(6);
    if ((version == QLatin1String("001") && order.bic.isEmpty()) || order.iban.isEmpty() ||
        order.iban.size() > 34)
        return std::nullopt;
    if (const QString amount = line(7); !amount.isEmpty()) {
        static const QRegularExpression pattern(QStringLiteral(R"(^EUR(\d+)(?:\.(\d{0,2}))?$)"));
        const QRegularExpressionMatch match = pattern.match(amount);
        if (!match.hasMatch())
            return std::nullopt;
        // Leading zeros go, but one digit stays, and the decimals are filled up to two: "EUR012.5"
        // gives "12.50", "EUR0.5" gives "0.50" and "EUR7" gives "7.00".
        QString whole = match.captured(1);
        while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
            whole.remove(0, 1);
        order.amount =
            whole + QLatin1Char('.') + match.captured(2).leftJustified(2, QLatin1Char('0'));
        order.currency = QStringLiteral("EUR");
    }
    order.purpose = line(8);
    order.reference = line(9);
    order.text = line(10);
    order.information = line(11);
    return order;
}
