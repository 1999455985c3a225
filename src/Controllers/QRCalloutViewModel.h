#pragma once

#include "Kit/Map/MapCalloutViewModel.h"

#include <memory>

class Code;

// What a map pin's callout shows: one code.
class QRCalloutViewModel : public MapCalloutViewModel
{
public:
    explicit QRCalloutViewModel(const std::shared_ptr<Code>& code = {});

    std::shared_ptr<Code> code() const { return m_code; }
    void setCode(const std::shared_ptr<Code>& code) { m_code = code; }

private:
    std::shared_ptr<Code> m_code;
};
