#pragma once

#include "Controllers/CodeScreen.h"
#include "Controllers/QRCodeAction.h"
#include "Controllers/QRCodeContent.h"
#include "Controllers/QRCodeSection.h"
#include "Controllers/QRCodeTVCMode.h"
#include "Extensions/Contact.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Popups/FQValuePickerDelegate.h"
#include "Kit/Table/TableViewController.h"
#include "Model/QRCodeContentType.h"
#include "Views/QRCellButtonDelegate.h"
#include "Views/QRCellCodeContentDelegate.h"
#include "Views/QRCellSelectorDelegate.h"
#include "Views/QRCellSwitchDelegate.h"
#include "Views/QRCellTextFieldDelegate.h"
#include "Views/QRCellWifiDelegate.h"
#include "Views/QRCodeFullScreenView.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class CalendarEvent;
class Code;
class Payload;
class PositionSource;
class QRCellCodeItem;
class QRCellSwitch;
class QRLocationCapture;
class QWidget;

// The page for one code: its image, its kinds, its values, its actions, where it was saved
// and, for a saved code, its deletion. The opener sets code and mode before the page is
// shown. In add mode the code is new and unsaved: Save keeps it, Cancel (or going back to
// the camera) deletes it. In view mode the code is saved and edits of a code the user made
// are saved as they happen.
//
// The page's layout, rows and cell reports live here; the actions behind its buttons and bar
// items in QRCodeTVCActions.cpp; contact-card rows and actions in QRCodeTVCContact.cpp.
class QRCodeTVC : public TableViewController,
                  public CodeScreen,
                  public QRCellSelectorDelegate,
                  public QRCellCodeContentDelegate,
                  public QRCellTextFieldDelegate,
                  public QRCellButtonDelegate,
                  public QRCellSwitchDelegate,
                  public QRCellWifiDelegate,
                  public FQValuePickerDelegate
{
    Q_OBJECT

public:
    // Row heights of the fixed rows, in points.
    static constexpr qreal codeRowHeight = 150;
    // The square the code is drawn in (a wide symbol gets the card's width).
    static constexpr int codeImageSide = 126;
    static constexpr qreal selectorRowHeight = 60;
    static constexpr qreal ownValueRowHeight = 76;
    static constexpr qreal firstActionRowHeight = 60;
    static constexpr qreal laterActionRowHeight = 52;
    static constexpr qreal cardCornerRadius = 16;
    static constexpr int maximumCardWidth = 720;
    // The contact field edited in the address editor, never on the page.
    static constexpr int addressField = 7;
    // The tag of the Wi-Fi row that follows the value row of a scanned Wi-Fi code.
    static constexpr int wifiRow = 100;
    // A field of what the code says (a phone number, an IBAN…): tapping it copies it.
    static constexpr int payloadRow = 101;

    explicit QRCodeTVC(QWidget* parent = nullptr);
    ~QRCodeTVC() override;

    // Presents `code`'s page in `mode`, in a navigation of its own over the whole window, from
    // `presenter`. Null, with nothing left behind, when the presentation is refused (the
    // presenter is in no window, or presents something already).
    static QRCodeTVC* presentPage(ViewController* presenter, const std::shared_ptr<Code>& code,
                                  QRCodeTVCMode mode);

    std::shared_ptr<Code> code() const { return m_code; }
    void setCode(const std::shared_ptr<Code>& code) override { m_code = code; }
    QRCodeTVCMode mode() const { return m_mode; }
    void setMode(QRCodeTVCMode mode) override { m_mode = mode; }

    // The rows of the values and actions sections.
    const QList<QRCodeContent>& content() const { return m_content; }
    const QList<QRCodeActionPair>& actions() const { return m_actions; }
    bool didAppear() const { return m_didAppear; }
    // The bar shown above the keyboard while a value field has focus; its Done ends editing.
    QWidget* toolbarTextField() const { return m_toolbarTextField; }

    // The place of a scanned code being saved (add mode only, else null): the switch, the
    // latest position and its address. Read by the confirmed save.
    QRLocationCapture* locationCapture() const;

    // Where pages get the device's position (tests, demonstrations); empty: the machine's own.
    using PositionSourceFactory = std::function<std::unique_ptr<PositionSource>()>;
    static void setPositionSourceFactory(PositionSourceFactory factory);

    // What the page shows for a code, as pure functions of the record.
    static QList<QRCodeContent> buildContent(const Code* code);
    static QList<QRCodeActionPair> buildActions(const Code* code);
    // The contact-card rows (all eight for a created card; only the fields it holds for a
    // scanned one), or the single text row for a scanned card that cannot be read.
    static QList<QRCodeContent> contactContent(const Code& code);
    // Writes one edited contact field into the card; false for the address field, which
    // only the address editor changes.
    static bool applyContactField(Contact& contact, int field, const QString& text);
    // The symbologies a code can be made in, as the symbology row offers them: QR Code
    // first, then the others by name.
    static QStringList offeredSymbologies();
    // What is wrong with a created code's text for its symbology (an EAN-13 of letters, a
    // QR code over its capacity); empty when nothing is, or the code was scanned.
    static QString contentProblem(const Code& code);

    // Input hints of a value field: payload kind, and for a contact card its field number.
    static Qt::InputMethodHints inputHints(QRCodeContentType kind, int field);

    // Table data source and delegate.
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    bool shouldHighlightRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // Cell reports.
    void codeTypeDidChange(QRCodeType newType) override;
    void contentTypeDidChange(QRCellCodeContent* cell, QRCodeContentType newKind) override;
    void textFieldDidEnd(QRCellTextField* cell, const std::optional<QString>& text) override;
    void buttonTapped(QRCellButton* cell, int tag) override;
    void switchChanged(QRCellSwitch* cell, bool isOn) override;
    void wifiPasswordCopyTapped(QRCellWifi* cell) override;
    // The symbology row's choice: a symbology of the other kind changes the kind (and clears
    // the text, as the kind selector does); one of the same kind keeps the text.
    void symbologyChosen(const QString& symbology);
    void valuePickerDidFinish(FQValuePicker* picker, const QList<int>& indexes,
                              const QStringList& values) override;
    // The code shown full screen (Show code), while it shows.
    QRCodeFullScreenView* fullScreenView() const { return m_fullScreenView; }
    // The picker of the symbology row, once it was opened.
    FQValuePicker* symbologyPicker() const { return m_symbologyPicker; }

    // Navigation bar and keyboard toolbar actions.
    void onCancel();
    void onDone();
    void onShare();
    void onTextFieldDone();
    // Runs the action of a button.
    void runAction(QRCodeAction action);

    // The navigation controller is about to show `controller` (back to the scanner?).
    void navigationControllerWillShow(ViewController* controller);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerCells();
    void updateTitle();
    void updateNavigationItems();
    void rebuildContent();
    void rebuildActions();
    // In view mode, for a code the user made: stamp and save after every change.
    void commit();
    bool isOwnCode() const;
    QRCodeContentType contentKind() const;
    void reload(const QList<QRCodeSection>& sections);
    void editValueRow(int row);
    void moveEditing(int step);
    void focusChanged(QWidget* now);

    // Cells, per section.
    TableViewCell* valueCell(TableView* tableView, const IndexPath& indexPath);
    TableViewCell* cardEdgeCell(TableView* tableView, const IndexPath& indexPath, bool top);

    // The place rows. Scanned codes only; positions are followed in add mode.
    void startLocationTracking();
    void configureSaveLocationCell(QRCellSwitch* cell);
    void configureLocationCell(QRCellCodeItem* cell);
    QString locationRowSubtitle() const;

    // Feedback.
    void showError(const QString& message);
    void showToast(const QString& title, const QString& subtitle, const QString& emoji);
    // The text an action needs, or a reason it cannot run (and the user has been told).
    bool requireCode();

    // Actions (QRCodeTVCActions.cpp).
    void confirmedSave();
    void copyAction();
    void openAction();
    void customizeAction();
    void showCodeAction();
    void deleteAction();
    void connectAction();
    void payloadAction(QRCodeAction action);
    // The contact a code's page shows: its vCard's, or a scanned MECARD's.
    static std::optional<Contact> shownContact(const Code& code);
    void saveCalendarFile(const CalendarEvent& event);
    void copyText(const QString& title, const QString& text);
    void presentShareSheet(const QImage& image);
    void pushScreen(const QString& identifier);

    // Contact cards (QRCodeTVCContact.cpp).
    void updateContactField(int field, const QString& text);
    void saveContact(bool accessGranted = false);
    void pickContact(bool accessGranted = false);
    void contactPicked(const Contact& contact);
    // Asks for the contacts once, or opens Glimmet's Permissions page when the user refused;
    // true when access is granted now.
    bool ensureContactsAccess(bool accessGranted, void (QRCodeTVC::*retry)(bool));
    void openPermissionsPage();

    std::shared_ptr<Code> m_code;
    QRCodeTVCMode m_mode = QRCodeTVCMode::add;
    QPointer<QWidget> m_toolbarTextField;
    QPointer<QRLocationCapture> m_locationCapture;
    QList<QRCodeContent> m_content;
    QList<QRCodeActionPair> m_actions;
    bool m_didAppear = false;
    // A Wi-Fi join is under way: another tap on Connect waits for its outcome.
    bool m_joining = false;
    QPointer<ViewController> m_contactPicker;
    QPointer<NavigationController> m_observedNavigation;
    QPointer<FQValuePicker> m_symbologyPicker;
    QPointer<QRCodeFullScreenView> m_fullScreenView;
};
