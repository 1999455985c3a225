#pragma once

#include "Kit/Navigation/ViewController.h"

class QLabel;

// A screen that says what will be shown here, with a title and a short message. Stands in
// for screens that are not part of this version yet.
class QRPlaceholderVC : public ViewController
{
    Q_OBJECT
public:
    QRPlaceholderVC(const QString& title, const QString& message, QWidget* parent = nullptr);

    QString message() const;

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    QLabel* m_label = nullptr;
};
