#pragma once

#include "Cli/Command.h"

#include <QCommandLineOption>

// history [--json|--csv] [--type qr|bar] [--favorites] [--sort recent|oldest|type]
// [--search TEXT] [--show-password]: the user's saved codes as the lists show them (same
// filter, order and search), as text lines, a JSON array or CSV with every field. A Wi-Fi
// code's password reads as dots, as in the lists, unless --show-password.
class HistoryCommand : public Command
{
public:
    HistoryCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;

private:
    const QCommandLineOption m_json;
    const QCommandLineOption m_csv;
    const QCommandLineOption m_type;
    const QCommandLineOption m_favorites;
    const QCommandLineOption m_sort;
    const QCommandLineOption m_search;
    const QCommandLineOption m_showPassword;
};
