#include "Controllers/QRCodeTVC.h"

#include "Model/Code.h"
#include "Platform/Strings.h"

QRCodeTVC::QRCodeTVC(QWidget* parent)
    : ViewController(parent)
{
    setTitle(Strings::text("t_qrcode"));
}

QRCodeTVC::~QRCodeTVC() = default;
