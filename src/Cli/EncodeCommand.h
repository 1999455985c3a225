#pragma once

#include "Cli/Command.h"
#include "Extensions/CodeImages.h"

#include <QCommandLineOption>

// encode [--barcode | --symbology NAME] [--share] [--foreground COLOR] [--background COLOR]
// [--scale FACTOR] -o OUT TEXT: writes the image of a code holding TEXT. Instead of TEXT,
// --tel, --email, --sms, --geo, --event or --wifi and their fields write the text in its
// standard form.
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
    // A code made from fields.
    const QCommandLineOption m_tel;
    const QCommandLineOption m_email;
    const QCommandLineOption m_sms;
    const QCommandLineOption m_geo;
    const QCommandLineOption m_event;
    const QCommandLineOption m_wifi;
    const QCommandLineOption m_subject;
    const QCommandLineOption m_body;
    const QCommandLineOption m_start;
    const QCommandLineOption m_end;
    const QCommandLineOption m_location;
    const QCommandLineOption m_security;
    const QCommandLineOption m_password;
    const QCommandLineOption m_hidden;

    // The text of the code the fields make, or TEXT; false with `status` set when neither
    // or both are given or a field is not right.
    bool codeText(const QCommandLineParser& parser, QString& text, int& status) const;
};
