#pragma once

#include "Managers/CodeQuery.h"

#include <QString>

class QWidget;

// What the selection of a list and the codes of a scanning session offer: copying their
// texts, exporting them (the CSV and JSON of `glimmet history --csv/--json`) through a save
// dialog, and sharing them as a text file.
class QRCodeBatchActions
{
public:
    enum class Format
    {
        Csv,
        Json,
    };

    static void copyTexts(const CodeQuery::Codes& codes);
    // Asks where to save, then writes; a failure is shown as an error alert.
    static void exportCodes(const CodeQuery::Codes& codes, Format format, QWidget* presenter);
    // Writes the export file; the error, empty when written.
    static QString writeExport(const CodeQuery::Codes& codes, Format format, const QString& path);
    // Writes the texts (one a line) to a text file of their own and shares that file.
    static void shareAsTextFile(const CodeQuery::Codes& codes, QWidget* presenter);
    // The text file shared; empty with `error` set when it could not be written.
    static QString writeTextFile(const CodeQuery::Codes& codes, QString* error);
};
