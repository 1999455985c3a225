#pragma once

#include "Kit/Popups/ModalCard.h"

#include <QStringList>

class QFileDialog;
class Label;

// Choosing a file to open, inside the window: Qt's own file dialog (never the desktop's, which
// would be a window of its own) on a sheet that comes up from the bottom over the dimmed page,
// in the window's appearance. It starts in `folder` with no name typed, offers `nameFilters`
// (the first one chosen), and closes once a file is chosen or it is cancelled (Escape, its
// Cancel button, a press on the dim).
class OpenFileSheet : public ModalCard
{
    Q_OBJECT

public:
    // The widest and tallest the sheet grows, however large the window.
    static constexpr int maxWidth = 720;
    static constexpr int maxHeight = 560;

    OpenFileSheet(const QString& title, const QString& folder, const QStringList& nameFilters,
                  QWidget* parent = nullptr);

    QFileDialog* dialog() const { return m_dialog; }

    void cancel() override;
    void acceptDefault() override;
    QRect placeIn(const QRect& area) override;

signals:
    void fileChosen(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void restyle() override;

private:
    Label* m_title;
    QFileDialog* m_dialog;
};
