#pragma once

#include "Cli/Command.h"

// export FILE.json: writes every saved code, with its place and colours, as a JSON array in
// the store's order, so that importing it into an empty store gives the same history.
class ExportCommand : public Command
{
public:
    ExportCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;
};
