#pragma once

#include "Controllers/QRCodeBatchActions.h"
#include "Managers/CodeQuery.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class Button;
class Code;
class QRCodeListTVC;
class QWidget;

// The selection mode of a code list: which codes are checked, the bar of actions on them at
// the bottom of the list, and the actions themselves (delete with one confirmation and an
// Undo notice, favourite, unfavourite, copy, export, share). The list shows the marks and
// the count; this class keeps the state.
class QRCodeListSelection : public QObject
{
    Q_OBJECT
public:
    explicit QRCodeListSelection(QRCodeListTVC* list);
    ~QRCodeListSelection() override;

    bool isActive() const { return m_active; }
    void begin();
    void end();

    int count() const { return int(m_selected.size()); }
    bool isSelected(const std::shared_ptr<Code>& code) const;
    // The selected codes in the order of `rows`.
    CodeQuery::Codes selectedCodes(const CodeQuery::Codes& rows) const;

    // Checks or unchecks a code (entering the mode); the code becomes the anchor.
    void toggle(const std::shared_ptr<Code>& code);
    // Checks the rows from the anchor to `code` (entering the mode).
    void extendTo(const std::shared_ptr<Code>& code, const CodeQuery::Codes& rows);
    void selectAll(const CodeQuery::Codes& rows);
    // Forgets codes that are no longer among `rows`.
    void retain(const CodeQuery::Codes& rows);

    // The actions, on the selected codes in the list's order.
    void deleteSelected();
    void setFavorite(bool favorite);
    void copySelected();
    void exportSelected(QRCodeBatchActions::Format format);
    void shareSelected();

    QWidget* actionBar() const { return m_bar; }
    Button* actionButton(const QString& objectName) const;
    // Places the bar along the bottom of the list.
    void layoutBar();

signals:
    void changed();

private:
    void update();
    CodeQuery::Codes selection() const;
    void removeConfirmed(const CodeQuery::Codes& codes);

    QPointer<QRCodeListTVC> m_list;
    bool m_active = false;
    QList<std::shared_ptr<Code>> m_selected;
    std::weak_ptr<Code> m_anchor;
    QWidget* m_bar = nullptr;
    QList<Button*> m_buttons;
};
