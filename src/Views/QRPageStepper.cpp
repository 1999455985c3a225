/*
 * Lays out two arrow buttons around a page label and passes their clicks on as previous() and
 * next(). It stores no page number, so a click changes neither the label nor the buttons' state
 * until the owner answers with setPage().
 */
#include "Views/QRPageStepper.h"

#include "Kit/Controls/Button.h"
#include "Platform/Strings.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <utility>

QRPageStepper::QRPageStepper(QWidget* parent)
    : QWidget(parent)
    , m_previous(new Button(this))
    , m_label(new QLabel(this))
    , m_next(new Button(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    const auto setUp = [](Button* button, const QString& arrow, const char* name, const char* key) {
        button->setObjectName(QString::fromLatin1(name));
        button->setText(arrow);
        button->setTitleColor(Qt::white);
        // An arrow alone tells a screen reader little, so one text serves as both accessible name
        // and tooltip.
        button->setAccessibleName(Strings::text(key));
        button->setToolTip(Strings::text(key));
        button->setFixedWidth(44);
    };
    setUp(m_previous, QStringLiteral("‹"), "buttonPreviousPage", "b_scan_previous_page");
    setUp(m_next, QStringLiteral("›"), "buttonNextPage", "b_scan_next_page");
    m_label->setObjectName(QStringLiteral("pageLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    layout->addWidget(m_previous);
    // Only the label stretches, which keeps the arrows at the two ends whatever the length of the
    // text.
    layout->addWidget(m_label, 1);
    layout->addWidget(m_next);
    connect(m_previous, &Button::clicked, this, &QRPageStepper::previous);
    connect(m_next, &Button::clicked, this, &QRPageStepper::next);
}

void QRPageStepper::setPage(int page, int pageCount, bool hasPrevious, bool hasNext)
{
    // Each arg() replaces the lowest numbered placeholder left, so the page has to be passed
    // before the count.
    m_label->setText(Strings::text("t_scan_page").arg(page).arg(pageCount));
    for (auto [button, enabled] :
         {std::pair{m_previous, hasPrevious}, std::pair{m_next, hasNext}}) {
        button->setEnabled(enabled);
        // The title colour is set explicitly, so the disabled look is too: an alpha of 90 out of
        // 255 is about 35 percent white.
        button->setTitleColor(enabled ? QColor(Qt::white) : QColor(255, 255, 255, 90));
    }
}

QString QRPageStepper::text() const
{
    return m_label->text();
}
