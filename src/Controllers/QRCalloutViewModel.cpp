/*
 * Shares ownership of the given code; a null pointer is accepted too.
 */
#include "Controllers/QRCalloutViewModel.h"

#include "Model/Code.h"

QRCalloutViewModel::QRCalloutViewModel(const std::shared_ptr<Code>& code)
    : m_code(code)
{}
