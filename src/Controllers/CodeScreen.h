#pragma once

#include "Controllers/QRCodeTVCMode.h"

#include <memory>

class Code;

// A screen about one code that the code page pushes by identifier (the address editor, the
// style editor): the page hands it the code, and its own mode, before showing it.
class CodeScreen
{
public:
    virtual ~CodeScreen() = default;
    virtual void setCode(const std::shared_ptr<Code>& code) = 0;
    virtual void setMode(QRCodeTVCMode /*mode*/) {}
};
