#pragma once

#include "Extensions/Contact.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Table/TableViewDataSource.h"
#include "Kit/Table/TableViewDelegate.h"

#include <QByteArray>
#include <QList>

class Label;
class QLineEdit;
class TableView;

// The user's contacts as a searchable list, shown as a sheet. Reports the contact picked or
// that the user cancelled, then the presenter dismisses it.
//
// Each row shows the contact's name and its phone numbers. Typing filters the list: every
// word typed must be found in one of the names (given, family, middle, nickname-free
// formatted name, organisation; case and accents ignored) or, when it holds digits, among
// the digits of a phone number. Up and Down move through the rows, Return picks, Escape
// cancels. The cards are read from the shared ContactStore and parsed off the interface
// thread.
class ContactPickerVC : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit ContactPickerVC(QWidget* parent = nullptr);

    // Every contact of the cards, sorted by name; cards that do not parse are left out.
    static QList<Contact> contactsFromCards(const QList<QByteArray>& cards);
    // The row's title: given and family name, else the organisation, else the first e-mail
    // address or phone number.
    static QString displayName(const Contact& contact);
    static QString phoneLine(const Contact& contact);
    static bool matches(const Contact& contact, const QString& query);

    // Shows these contacts instead of reading the address book (tests, benchmarks).
    void setContacts(const QList<Contact>& contacts);
    bool isLoading() const { return m_loading; }
    QString filterText() const;
    void setFilterText(const QString& text);
    // The contacts the list shows now, in order.
    QList<Contact> visibleContacts() const;
    // Picks the row selected with the keys (or, with one match, that one); false when none.
    bool pickSelected();

    QLineEdit* searchField() const { return m_search; }
    TableView* tableView() const { return m_table; }
    // The text shown instead of the list ("Loading…", "No contacts", the store's error).
    QString message() const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

signals:
    void contactPicked(const Contact& contact);
    void cancelled();
    // The address book was read (or could not be).
    void loaded();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry
    {
        Contact contact;
        QString names; // folded: lower case, no accents
        QString digits;
    };

    void load();
    void applyFilter();
    void moveSelection(int step);
    void pickRow(int row);
    void updateMessage();
    void updateAppearance();

    QList<Entry> m_all;
    QList<int> m_visible;
    int m_selectedRow = -1;
    bool m_loading = false;
    bool m_loadStarted = false;
    QString m_error;
    QWidget* m_header = nullptr;
    Label* m_titleLabel = nullptr;
    QLineEdit* m_search = nullptr;
    TableView* m_table = nullptr;
    Label* m_message = nullptr;
};
