#pragma once

#include "Extensions/Contact.h"

#include <optional>

// A contact from a business card's "MECARD:N:Family,Given;TEL:…;EMAIL:…;ADR:…;URL:…;NOTE:…;;"
// code, the older and shorter cousin of a vCard.
class MeCard
{
public:
    // None for other texts and for a card with no field at all.
    static std::optional<Contact> parse(const QString& text);
};
