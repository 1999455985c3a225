#include "Extensions/CodeText.h"

#include "Model/Code.h"

void CodeText::fillFromText(Code&, const QString&, QRCodeType) {}

std::optional<Contact> CodeText::contact(const Code&)
{
    return std::nullopt;
}

void CodeText::setContact(Code&, const std::optional<Contact>&) {}

QString CodeText::displayText(const Code&)
{
    return {};
}
