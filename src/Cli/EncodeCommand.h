#pragma once

#include "Cli/Command.h"
#include "Extensions/CodeImages.h"

#include <QCommandLineOption>

// encode [--barcode | --symbology NAME] [--share] [--foreground COLOR] [--background COLOR]
// [--scale FACTOR] -o OUT TEXT: writes the image of a code holding TEXT.
class EncodeCommand : public Command
{
public:
    EncodeCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;

private:
    // Why a text cannot be drawn as a code of the type, in words that say what to do.
    static QString undrawable(const QString& text, QRCodeType type, CodeImages::Problem problem);

    const QCommandLineOption m_barcode;
    const QCommandLineOption m_symbology;
    const QCommandLineOption m_share;
    const QCommandLineOption m_foreground;
    const QCommandLineOption m_background;
    const QCommandLineOption m_scale;
    const QCommandLineOption m_output;
};
