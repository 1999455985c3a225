#pragma once

#include "Extensions/Contact.h"
#include "Kit/Navigation/ViewController.h"

// The user's contacts as a searchable list, shown as a sheet. Reports the contact picked or
// that the user cancelled, then the presenter dismisses it.
class ContactPickerVC : public ViewController
{
    Q_OBJECT
public:
    explicit ContactPickerVC(QWidget* parent = nullptr);
    ~ContactPickerVC() override;

signals:
    void contactPicked(const Contact& contact);
    void cancelled();
};
