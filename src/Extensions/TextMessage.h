#pragma once

#include <QString>
#include <optional>

// A text message to send: "sms:NUMBER?body=TEXT" (RFC 5724), "SMSTO:NUMBER:TEXT", and the
// same with mms:/mmsto:, schemes in any case.
class TextMessage
{
public:
    static std::optional<TextMessage> parse(const QString& text);

    // As written (percent-decoded); several recipients stay comma-separated.
    QString number;
    QString body;

    // An "sms:" address for the messages application.
    QString url() const;
};
