#pragma once

#include "Cli/Command.h"

#include <QCommandLineOption>

// inspect [--barcode] [--json] TEXT: shows what a scan of TEXT would store, its type,
// content type and display text, and for a contact card its first contact.
class InspectCommand : public Command
{
public:
    InspectCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;

private:
    const QCommandLineOption m_barcode;
    const QCommandLineOption m_json;
};
