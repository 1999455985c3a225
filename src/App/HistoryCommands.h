#pragma once

#include <QStringList>

class QIODevice;
class QTextStream;

// The commands that work on the user's history (the same store the window shows):
//   history [--json|--csv] [--type qr|bar] [--favorites] [--sort recent|oldest|type]
//           [--search TEXT]
//   add [--barcode] [--own] TEXT|-
//   export FILE.json
//   import FILE.json
// Each takes the arguments after its name; results go to `out`, messages to `err`. Returns
// the exit status: 0 done, 2 bad usage or input that cannot be read or written, 3 the store
// could not be written.
class HistoryCommands
{
public:
    static constexpr int success = 0;
    static constexpr int badUsage = 2;
    static constexpr int storeFailure = 3;

    static int history(const QStringList& arguments, QTextStream& out, QTextStream& err);
    static int add(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   QIODevice& input);
    static int exportCodes(const QStringList& arguments, QTextStream& out, QTextStream& err);
    static int importCodes(const QStringList& arguments, QTextStream& out, QTextStream& err);

    static QString historyHelp();
    static QString addHelp();
    static QString exportHelp();
    static QString importHelp();
};
