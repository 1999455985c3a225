#pragma once

#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Popups/FQValuePickerDelegate.h"
#include "Kit/Table/TableViewController.h"
#include "Managers/CodeQuery.h"
#include "Model/QRCodeType.h"
#include "Views/QRCellCodeDelegate.h"
#include "Views/SearchBar.h"
#include "Views/SearchBarDelegate.h"

#include <QPointer>
#include <memory>
#include <optional>

class Code;
class FQValuePicker;
class FQTableViewCell;
class QRCodeListSelection;
class QShortcut;

// The history: the saved codes of one symbol kind, newest first unless the user chose
// another order, with a search over the codes' text and, pushed from the favourite button,
// a second list of the favourites only. A tap on a row opens the code's page.
// On the keyboard: Ctrl+F searches, Escape ends the search (or the selection), the arrow keys
// move through the rows and Return opens the row (checks it while selecting, as Space does);
// Ctrl+A selects every row.
class QRCodeListTVC : public TableViewController,
                      public QRCellCodeDelegate,
                      public FQValuePickerDelegate,
                      public SearchBarDelegate
{
    Q_OBJECT

public:
    explicit QRCodeListTVC(QWidget* parent = nullptr);
    ~QRCodeListTVC() override;

    // Symbol kind shown; a list in a tab finds it from its navigation stack when it loads.
    std::optional<QRCodeType> codeType() const { return m_codeType; }
    void setCodeType(std::optional<QRCodeType> type) { m_codeType = type; }
    bool isFavoritesOnly() const { return m_favoritesOnly; }
    void setFavoritesOnly(bool favoritesOnly) { m_favoritesOnly = favoritesOnly; }

    const CodeQuery::Codes& codes() const { return m_codes; }
    const CodeQuery::Codes& searchDataSource() const { return m_searchDataSource; }
    bool isSearching() const { return m_isSearching; }
    SearchBar* searchBar() const { return m_searchBar; }
    FQValuePicker* pickerSort() const { return m_pickerSort; }
    BarButtonItem* favoriteButton() const { return m_favoriteButton; }
    BarButtonItem* sortButton() const { return m_sortButton; }
    // Selecting many codes: the "Select" button, Ctrl/Shift+click or a long press.
    QRCodeListSelection* selection() const { return m_selection; }
    BarButtonItem* selectButton() const { return m_selectButton; }
    BarButtonItem* selectAllButton() const { return m_selectAllButton; }
    BarButtonItem* doneButton() const { return m_doneButton; }
    // A long press on the row's code: enters the selection mode with that code checked.
    void longPressCode(const std::shared_ptr<Code>& code);

    // The row the arrow keys are on, if any.
    std::optional<int> keyboardRow() const { return m_keyboardRow; }

    // Fetches, filters and orders the codes again and reloads the table.
    void reloadCodes();
    void updateSearchState();
    void onButtonFavorite();
    void onButtonSort();
    // Presents the code's page for viewing.
    void openCode(const std::shared_ptr<Code>& code);

    // A 44 × 44 navigation bar button with the picture as a template in the accent blue.
    static BarButtonItem* makeBarButtonItem(const QString& imageName, QObject* parent);

    // Table.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    // Code cells.
    void tableViewCellDidTap(FQTableViewCell* cell) override;
    void codeCellDidToggleFavorite(QRCellCode* cell, bool favorite) override;
    // Sort picker.
    void valuePickerDidFinish(FQValuePicker* picker, const QList<int>& indexes,
                              const QStringList& values) override;
    // Search bar.
    bool searchBarShouldBeginEditing(SearchBar* bar) override;
    void searchBarTextDidChange(SearchBar* bar, const QString& text) override;
    bool searchBarShouldChangeText(SearchBar* bar, int start, int length,
                                   const QString& replacement) override;
    void searchBarCancelButtonClicked(SearchBar* bar) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectionChanged();
    void updateSelectionMarks();
    void setupSearchBar();
    const CodeQuery::Codes& rowSource() const;
    QString messageText() const;
    void moveKeyboardRow(int delta);
    void showKeyboardRow();
    void focusSearch();

    std::optional<QRCodeType> m_codeType;
    bool m_favoritesOnly = false;
    CodeQuery::Codes m_codes;
    CodeQuery::Codes m_searchDataSource;
    QPointer<SearchBar> m_searchBar;
    bool m_isSearching = false;
    FQValuePicker* m_pickerSort;
    QPointer<BarButtonItem> m_favoriteButton;
    QPointer<BarButtonItem> m_sortButton;
    std::optional<int> m_keyboardRow;
    // The row screen readers were last told has the focus.
    QPointer<QWidget> m_toldRow;
    QRCodeListSelection* m_selection = nullptr;
    QPointer<BarButtonItem> m_selectButton;
    QPointer<BarButtonItem> m_selectAllButton;
    QPointer<BarButtonItem> m_doneButton;
    QString m_title;
    QPointer<QShortcut> m_leaveSelection;
    // The cell whose long press began the selection: its release is no tap.
    QPointer<FQTableViewCell> m_swallowTap;
};
