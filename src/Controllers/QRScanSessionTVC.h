#pragma once

#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Table/TableViewController.h"
#include "Managers/CodeQuery.h"
#include "Views/QRCellCodeDelegate.h"

#include <QList>
#include <QPointer>

class Button;

// The codes of one continuous scanning session, newest first, shown when the session ends.
// A row opens the code's page in view mode; the bar below copies all texts, exports them
// (CSV, JSON) or shares them as a text file. Back returns to the scanner for a new session;
// Done closes the scanner.
class QRScanSessionTVC : public TableViewController, public QRCellCodeDelegate
{
    Q_OBJECT
public:
    explicit QRScanSessionTVC(QWidget* parent = nullptr);

    // The session's codes, newest first.
    void setCodes(const CodeQuery::Codes& codes);
    const CodeQuery::Codes& codes() const { return m_codes; }
    Button* actionButton(const QString& objectName) const;
    BarButtonItem* doneButton() const { return m_doneButton; }

    void openCode(const std::shared_ptr<Code>& code);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void tableViewCellDidTap(FQTableViewCell* cell) override;
    void codeCellDidToggleFavorite(QRCellCode* cell, bool favorite) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutBar();

    CodeQuery::Codes m_codes;
    QWidget* m_bar = nullptr;
    QList<Button*> m_buttons;
    QPointer<BarButtonItem> m_doneButton;
    int m_keyboardRow = -1;
};
