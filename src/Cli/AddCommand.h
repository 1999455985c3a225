#pragma once

#include "Cli/Command.h"

#include <QCommandLineOption>

// add [--barcode] [--own] TEXT: saves a code in the user's history as a scan (or, with
// --own, a creation) does, stamped now, and prints its display text.
class AddCommand : public Command
{
public:
    AddCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;

private:
    const QCommandLineOption m_barcode;
    const QCommandLineOption m_own;
};
