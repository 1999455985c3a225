#pragma once

#include "Controllers/CodeScreen.h"
#include "Controllers/QRAddressContent.h"
#include "Controllers/QRCodeTVCMode.h"
#include "Kit/Table/TableViewController.h"
#include "Views/QRCellTextFieldDelegate.h"

#include <QPointer>
#include <memory>

class Code;

// The address of a contact card on a page of its own: the seven parts of the card's first
// postal address as titled fields. A created card's fields are edited (a tap on the row opens
// the field) and every finished field is written back into the card; a scanned card's are
// only shown. The code page sets code and mode before pushing it.
class QRCodeAddressTVC : public TableViewController,
                         public CodeScreen,
                         public QRCellTextFieldDelegate
{
    Q_OBJECT
public:
    enum Section
    {
        header = 0,
        fields = 1,
        footer = 2,
    };

    explicit QRCodeAddressTVC(QWidget* parent = nullptr);
    ~QRCodeAddressTVC() override;

    std::shared_ptr<Code> code() const { return m_code; }
    void setCode(const std::shared_ptr<Code>& code) override { m_code = code; }
    QRCodeTVCMode mode() const { return m_mode; }
    void setMode(QRCodeTVCMode mode) override { m_mode = mode; }
    // The slim bar with a Done button shown at the bottom while a field is being edited.
    QWidget* toolbarTextField() const { return m_toolbarTextField; }

    // The text a field shows: the part of the card's first postal address.
    static QString fieldText(const Code& code, QRAddressContent content);
    // Writes a finished field into the card: the first postal address, with this part set,
    // becomes the card's only one, labelled "other". Does not save.
    static void writeField(Code& code, QRAddressContent content, const QString& text);

    // The keyboard bar's Done: ends the editing of the focused field.
    void onTextFieldDone();
    // A field's editing ended (the field's tag is the row).
    void textFieldDidEnd(QRCellTextField* cell, const std::optional<QString>& text) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void commit();
    void focusChanged(QWidget* old, QWidget* now);
    void placeToolbar();

    std::shared_ptr<Code> m_code;
    QRCodeTVCMode m_mode = QRCodeTVCMode::add;
    QPointer<QWidget> m_toolbarTextField;
};
