/*
 * Copies a code's fields into a plain value and builds a new code from such a value. of() and
 * insert() mirror each other field by field, so a field added to one has to be added to the other
 * or it is lost on the way. The location and the style are records of their own, flattened here
 * behind hasLocation and hasStyle.
 */
#include "Managers/CodeSnapshot.h"

#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"

CodeSnapshot CodeSnapshot::of(const Code& code)
{
    CodeSnapshot s;
    s.rawValue = code.rawValue();
    s.type = code.type();
    s.contentType = code.contentType();
    s.timestamp = code.timestamp();
    s.favorite = code.favorite();
    s.isOwn = code.isOwn();
    s.picturePath = code.picturePath();
    s.symbology = code.symbology();
    // The flag is needed because 0, 0 is a valid position and can't stand for "no location".
    if (const auto location = code.location()) {
        s.hasLocation = true;
        s.lat = location->lat();
        s.lon = location->lon();
        s.address = location->address();
    }
    if (const auto style = code.style()) {
        s.hasStyle = true;
        s.foreground = style->foreground();
        s.background = style->background();
        s.cornerRadius = style->cornerRadius();
    }
    return s;
}

std::shared_ptr<Code> CodeSnapshot::insert(ManagedObjectContext* context) const
{
    const auto code = context->insert<Code>();
    code->setRawValue(rawValue);
    code->setType(type);
    code->setContentType(contentType);
    code->setTimestamp(timestamp);
    code->setFavorite(favorite);
    code->setIsOwn(isOwn);
    code->setPicturePath(picturePath);
    code->setSymbology(symbology);
    if (hasLocation) {
        const auto location = context->insert<Location>();
        location->setLat(lat);
        location->setLon(lon);
        location->setAddress(address);
        // Linked last, through the code's setter, which also points the location back at the code.
        code->setLocation(location);
    }
    if (hasStyle) {
        const auto style = context->insert<Style>();
        style->setForeground(foreground);
        style->setBackground(background);
        style->setCornerRadius(cornerRadius);
        code->setStyle(style);
    }
    return code;
}
