#pragma once

#include "Cli/Command.h"
#include "Extensions/CodeReader.h"

#include <QCommandLineOption>

class QImage;

// decode [--json] IMAGE...: prints the text of every code found in each image, one a line,
// or a JSON array with each code's symbology, type, content type, text and corners.
class DecodeCommand : public Command
{
public:
    DecodeCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;

private:
    // The image at `path` ("-" for standard input) as it is seen; null with `why` set when
    // it cannot be read.
    QImage readImage(const QString& path, QString& why) const;
    const QCommandLineOption m_json;
};
