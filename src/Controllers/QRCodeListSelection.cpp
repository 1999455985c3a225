/*
 * Keeps the set of codes selected in a list and shows a bar of seven actions over the list's lower
 * edge while selecting. Every change to the set or the mode ends in update(), which enables the
 * buttons, places the bar and emits changed(). The actions don't use the stored set directly but
 * filter the list's current rows by it, so they work in list order. Deleting goes through an
 * alert, then CodeBatch, and ends with a toast whose undo restores the removed records.
 */
#include "Controllers/QRCodeListSelection.h"

#include "Controllers/QRCodeListTVC.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/UndoToast.h"
#include "Managers/CodeBatch.h"
#include "Managers/MBHapticManager.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Strings.h"

#include <QGridLayout>
#include <algorithm>

namespace {
constexpr int barMargin = 8;
} // namespace

QRCodeListSelection::QRCodeListSelection(QRCodeListTVC* list)
    : QObject(list)
    , m_list(list)
{
    // The bar is a child of the list but in none of its layouts; layoutBar gives it its geometry
    // by hand.
    m_bar = new QWidget(list);
    m_bar->setObjectName(QStringLiteral("selectionBar"));
    m_bar->setAutoFillBackground(false);
    Layer* layer = Layer::of(m_bar);
    layer->setCornerRadius(14);
    layer->setShadowColor(Appearance::cardShadow());
    layer->setShadowRadius(6);
    layer->setShadowOpacity(1.0);
    auto* grid = new QGridLayout(m_bar);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setSpacing(2);
    // Buttons join m_buttons in the order of these calls, which is also their order in the grid.
    // The object name is what actionButton searches for.
    const auto add = [&](const char* key, const char* name, std::function<void()> action,
                         bool destructive = false) {
        auto* button = new Button(m_bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(Strings::text(key));
        button->setAccessibleName(Strings::text(key));
        button->setTitleColor(destructive ? AppColors::destructive() : AppColors::accentBlue());
        button->setAdjustsFontSizeToFitWidth(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setMinimumHeight(36);
        connect(button, &Button::clicked, this, std::move(action));
        m_buttons << button;
    };
    add(
        "b_delete", "selectionDelete", [this] { deleteSelected(); }, true);
    add("b_favorite", "selectionFavorite", [this] { setFavorite(true); });
    add("b_unfavorite", "selectionUnfavorite", [this] { setFavorite(false); });
    add("b_copy_texts", "selectionCopy", [this] { copySelected(); });
    add("b_export_csv", "selectionExportCsv",
        [this] { exportSelected(QRCodeBatchActions::Format::Csv); });
    add("b_export_json", "selectionExportJson",
        [this] { exportSelected(QRCodeBatchActions::Format::Json); });
    add("b_share_text_file", "selectionShare", [this] { shareSelected(); });
    m_bar->hide();
}

QRCodeListSelection::~QRCodeListSelection() = default;

Button* QRCodeListSelection::actionButton(const QString& objectName) const
{
    return m_bar->findChild<Button*>(objectName);
}

void QRCodeListSelection::begin()
{
    if (m_active)
        return;
    m_active = true;
    update();
}

void QRCodeListSelection::end()
{
    if (!m_active)
        return;
    m_active = false;
    m_selected.clear();
    m_anchor.reset();
    update();
}

bool QRCodeListSelection::isSelected(const std::shared_ptr<Code>& code) const
{
    return m_selected.contains(code);
}

// The result follows the order of the rows, not the order of selecting: with rows A, B, C and C
// picked before A it is A, C. A selected code that isn't among the rows is left out.
CodeQuery::Codes QRCodeListSelection::selectedCodes(const CodeQuery::Codes& rows) const
{
    CodeQuery::Codes result;
    for (const auto& code : rows) {
        if (m_selected.contains(code))
            result << code;
    }
    return result;
}

CodeQuery::Codes QRCodeListSelection::selection() const
{
    return m_list ? selectedCodes(m_list->codes()) : CodeQuery::Codes();
}

// Turns selecting on if needed, and leaves it on when the last code is removed. The code becomes
// the anchor for extendTo even when it was just deselected.
void QRCodeListSelection::toggle(const std::shared_ptr<Code>& code)
{
    if (!code)
        return;
    m_active = true;
    if (!m_selected.removeOne(code))
        m_selected << code;
    m_anchor = code;
    update();
}

void QRCodeListSelection::extendTo(const std::shared_ptr<Code>& code, const CodeQuery::Codes& rows)
{
    const qsizetype to = rows.indexOf(code);
    if (to < 0)
        return;
    // The anchor is held weakly, so it may be gone, or it may no longer be among the rows; either
    // way the tap counts as a plain toggle and sets a new anchor.
    const qsizetype from = rows.indexOf(m_anchor.lock());
    if (from < 0) {
        toggle(code);
        return;
    }
    m_active = true;
    // Works in both directions and only adds: anchor at row 5 and a tap on row 2 select rows 2 to
    // 5. The anchor stays, so the next extension starts from row 5 again.
    for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i) {
        if (!m_selected.contains(rows.at(i)))
            m_selected << rows.at(i);
    }
    update();
}

void QRCodeListSelection::selectAll(const CodeQuery::Codes& rows)
{
    m_active = true;
    for (const auto& code : rows) {
        if (!m_selected.contains(code))
            m_selected << code;
    }
    update();
}

// Drops the selected codes that are not in the given rows. Listeners are told only if something
// was dropped.
void QRCodeListSelection::retain(const CodeQuery::Codes& rows)
{
    const qsizetype before = m_selected.size();
    m_selected.removeIf(
        [&rows](const std::shared_ptr<Code>& code) { return !rows.contains(code); });
    if (m_selected.size() != before)
        update();
}

// Must follow every change to m_selected or m_active. The bar stays visible with nothing selected,
// but its buttons are disabled then.
void QRCodeListSelection::update()
{
    const bool any = !m_selected.isEmpty();
    for (Button* button : std::as_const(m_buttons))
        button->setEnabled(any);
    m_bar->setVisible(m_active);
    if (m_active) {
        layoutBar();
        m_bar->raise();
    }
    emit changed();
}

void QRCodeListSelection::layoutBar()
{
    if (!m_list)
        return;
    auto* grid = static_cast<QGridLayout*>(m_bar->layout());
    // One row where it fits, else two or three: a phone is narrow.
    const int width = m_list->width() - 2 * barMargin;
    // A list 400 wide leaves 384, so the seven buttons take three rows of up to 3; one 500 wide
    // leaves 484 and gives two rows of up to 4; from 736 on they fit in one.
    const int columns = width >= 720 ? 7 : width >= 440 ? 4 : 3;
    for (Button* button : std::as_const(m_buttons))
        grid->removeWidget(button);
    for (int i = 0; i < m_buttons.size(); ++i)
        grid->addWidget(m_buttons.at(i), i / columns, i % columns);
    Layer::of(m_bar)->setBackgroundColor(Appearance::card(m_list));
    // Read only after the buttons are placed, since the height depends on the number of rows. In a
    // list 600 high, a bar of 90 starts at 600 - 8 - 90 = 502.
    const int height = grid->sizeHint().height();
    m_bar->setGeometry(barMargin, m_list->height() - barMargin - height, width, height);
}

void QRCodeListSelection::deleteSelected()
{
    // The alert's handler keeps this copy, so what gets deleted is what the message counted, even
    // if the selection changes while the alert is open.
    const CodeQuery::Codes codes = selection();
    if (codes.isEmpty() || !m_list)
        return;
    auto* alert = new AlertController(Strings::text("t_delete_codes_title"),
                                      Strings::text("msg_delete_codes", int(codes.size())), m_list);
    QPointer<QRCodeListSelection> self(this);
    alert->addAction(
        AlertAction(Strings::text("b_delete"), AlertAction::Style::Destructive, [self, codes] {
            if (self)
                self->removeConfirmed(codes);
        }));
    alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
    alert->present(m_list, true);
}

void QRCodeListSelection::removeConfirmed(const CodeQuery::Codes& codes)
{
    if (!m_list)
        return;
    QList<CodeBatch::Removed> removed;
    QString error;
    // On failure the selection and its mode stay as they were, so the action can be tried again.
    if (!CodeBatch::remove(AMCoreData::context(), codes, &removed, &error)) {
        MBHapticManager::shared().error();
        AlertController::showError(m_list, Strings::text("msg_delete_codes_failed").arg(error));
        return;
    }
    end();
    // The undo handler holds the list weakly and doesn't use this object. If the list is gone by
    // then, the codes are still restored and only the alert and the reload are skipped.
    QPointer<QRCodeListTVC> list = m_list;
    list->reloadCodes();
    UndoToast::show(list, Strings::text("t_codes_deleted", int(removed.size())),
                    Strings::text("b_undo"), [list, removed] {
                        QString why;
                        // An empty result means failure only if there was something to restore.
                        const bool restored =
                            !CodeBatch::restore(AMCoreData::context(), removed, &why).isEmpty() ||
                            removed.isEmpty();
                        if (!list)
                            return;
                        if (!restored)
                            AlertController::showError(
                                list, Strings::text("msg_restore_codes_failed").arg(why));
                        list->reloadCodes();
                    });
}

// Gives all selected codes the same value rather than flipping each one. Selecting stays on
// afterwards.
void QRCodeListSelection::setFavorite(bool favorite)
{
    const CodeQuery::Codes codes = selection();
    if (codes.isEmpty() || !m_list)
        return;
    QString error;
    if (!CodeBatch::setFavorite(AMCoreData::context(), codes, favorite, &error)) {
        MBHapticManager::shared().error();
        AlertController::showError(m_list, Strings::text("msg_favorite_codes_failed").arg(error));
        return;
    }
    MBHapticManager::shared().warning(0);
    // A favourites list loses the codes that are no longer favourites.
    m_list->reloadCodes();
}

// This action and the two below don't check for an empty selection; update() disables their
// buttons while nothing is selected.
void QRCodeListSelection::copySelected()
{
    QRCodeBatchActions::copyTexts(selection());
}

void QRCodeListSelection::exportSelected(QRCodeBatchActions::Format format)
{
    QRCodeBatchActions::exportCodes(selection(), format, m_list);
}

void QRCodeListSelection::shareSelected()
{
    QRCodeBatchActions::shareAsTextFile(selection(), m_list);
}
