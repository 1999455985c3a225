#pragma once

#include <QString>
#include <optional>

// A credit transfer from an invoice's EPC QR code (the "BCD" code of the European Payments
// Council's guidelines): one field a line, LF or CR LF,
//   BCD / 001|002 / character set 1-8 / SCT / BIC / name / IBAN / EUR amount / purpose /
//   structured reference / unstructured text / note to the payer
// with trailing lines left out when empty.
class PaymentOrder
{
public:
    // None for other texts and for codes the guidelines do not allow: another version,
    // character set or identification, no IBAN or one over 34 characters, version 001 without
    // a BIC, an amount not in euros or with more than two decimals, more than 12 lines.
    static std::optional<PaymentOrder> parse(const QString& text);

    QString name;
    QString iban;
    QString bic;
    QString amount; // two decimals: "12.30"
    QString currency;
    QString purpose;
    QString reference; // structured (creditor reference)
    QString text;      // unstructured remittance information
    QString information;
};
