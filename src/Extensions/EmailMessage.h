#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// An e-mail to write: from a "mailto:" address (RFC 6068), a "MATMSG:" code as phones of
// the early QR era wrote them, or a bare address as the whole text.
class EmailMessage
{
public:
    static std::optional<EmailMessage> parse(const QString& text);

    QStringList to;
    QStringList cc;
    QStringList bcc;
    QString subject;
    QString body;

    // A "mailto:" address for the mail application.
    QString url() const;
};
