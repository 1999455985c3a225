#pragma once

#include "Kit/Navigation/ViewController.h"

#include <QPointer>
#include <QProgressBar>

// The first screen: shown for a moment, it hands over to the main interface.
class FKInitialVC : public ViewController
{
    Q_OBJECT
public:
    explicit FKInitialVC(QWidget* parent = nullptr);

    QProgressBar* activityIndicator() const { return m_activityIndicator; }

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QProgressBar> m_activityIndicator;
};
