#include "Controllers/ContactPickerVC.h"

ContactPickerVC::ContactPickerVC(QWidget* parent)
    : ViewController(parent)
{}

ContactPickerVC::~ContactPickerVC() = default;
