#pragma once

#include "Kit/Navigation/ViewController.h"

#include <memory>

class Code;

// The map of the places where codes were scanned; with a code set, the map of that code alone.
class QRMapVC : public ViewController
{
    Q_OBJECT
public:
    explicit QRMapVC(QWidget* parent = nullptr);
    ~QRMapVC() override;

    std::shared_ptr<Code> code() const { return m_code; }
    void setCode(const std::shared_ptr<Code>& code) { m_code = code; }

private:
    std::shared_ptr<Code> m_code;
};
