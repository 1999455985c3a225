#include "Controllers/QRMapVC.h"

#include "Model/Code.h"
#include "Platform/Strings.h"

QRMapVC::QRMapVC(QWidget* parent)
    : ViewController(parent)
{
    setTitle(Strings::text("t_map"));
}

QRMapVC::~QRMapVC() = default;
