#pragma once

#include "Controllers/QRCodeTVCMode.h"
#include "Kit/Navigation/ViewController.h"

#include <memory>

class Code;

// The page for one code. The opener sets code and mode before the page is shown.
class QRCodeTVC : public ViewController
{
    Q_OBJECT
public:
    explicit QRCodeTVC(QWidget* parent = nullptr);
    ~QRCodeTVC() override;

    std::shared_ptr<Code> code() const { return m_code; }
    void setCode(const std::shared_ptr<Code>& code) { m_code = code; }
    QRCodeTVCMode mode() const { return m_mode; }
    void setMode(QRCodeTVCMode mode) { m_mode = mode; }

private:
    std::shared_ptr<Code> m_code;
    QRCodeTVCMode m_mode = QRCodeTVCMode::add;
};
