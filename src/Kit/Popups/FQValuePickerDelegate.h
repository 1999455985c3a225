#pragma once

#include "Kit/Delegation/WeakTarget.h"

#include <QList>
#include <QStringList>

class FQValuePicker;

// Reports of a value picker, all optional. While the picker is open every row it comes to
// (the preselected ones included) is reported with did-select then did-request-note; the
// final rows and their texts come when the popup closes.
class FQValuePickerDelegate : public WeakTarget
{
public:
    virtual ~FQValuePickerDelegate() = default;
    virtual void valuePickerDidSelect(FQValuePicker* /*picker*/, int /*index*/, int /*component*/)
    {}
    virtual void valuePickerDidRequestNote(FQValuePicker* /*picker*/, int /*row*/) {}
    virtual void valuePickerDidFinish(FQValuePicker* /*picker*/, const QList<int>& /*indexes*/,
                                      const QStringList& /*values*/)
    {}
};
