#pragma once

#include "Cli/Command.h"

// import FILE.json: adds the codes of an exported file that the history does not hold yet
// (same kind, text and time = same code), in one save; a file with any invalid code changes
// nothing.
class ImportCommand : public Command
{
public:
    ImportCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;
};
