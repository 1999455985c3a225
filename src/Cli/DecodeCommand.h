#pragma once

#include "Cli/Command.h"
#include "Extensions/CodeReader.h"
#include "Extensions/DocumentReader.h"

#include <QCommandLineOption>

class QImage;

// decode [--json] FILE...: prints the text of every code found in each image, PDF document
// or SVG drawing, one a line, or a JSON array with each code's symbology, type, content
// type, text and corners (and, in a document, its page).
class DecodeCommand : public Command
{
public:
    DecodeCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;

private:
    // Whether `path` ("-" for standard input, read once into `input`) is a document.
    DocumentReader::Format documentFormat(const QString& path, QByteArray& input) const;
    // The image at `path` (or `input` for "-") as it is seen; null with `why` set when it
    // cannot be read.
    QImage readImage(const QString& path, const QByteArray& input, QString& why) const;

    const QCommandLineOption m_json;
    mutable QByteArray m_input;
    mutable bool m_inputRead = false;
    mutable bool m_inputOk = false;
};
