/*
 * Builds a centred logo over a busy bar and, once the view has loaded, asks the shared application
 * delegate to switch to the main interface.
 */
#include "App/FKInitialVC.h"

#include "App/AppDelegate.h"
#include "Kit/Drawing/AppColors.h"
#include "Platform/Images.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

FKInitialVC::FKInitialVC(QWidget* parent)
    : ViewController(parent)
{
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap::fromImage(Images::image(QStringLiteral("ic_glimmet_logo"), {96, 96})));
    logo->setAlignment(Qt::AlignCenter);
    m_activityIndicator = new QProgressBar(this);
    // Equal bounds of 0 put the bar in Qt's busy state, which needs no progress value.
    m_activityIndicator->setRange(0, 0);
    m_activityIndicator->setTextVisible(false);
    m_activityIndicator->setMaximumWidth(120);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addWidget(m_activityIndicator, 0, Qt::AlignCenter);
    layout->addStretch();
}

void FKInitialVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // With no shared delegate the call is skipped and this screen stays up.
    if (AppDelegate* delegate = AppDelegate::shared())
        delegate->switchToMain();
}

void FKInitialVC::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::background());
}
