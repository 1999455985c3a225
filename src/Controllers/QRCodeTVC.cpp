/*
 * Shows one code as a page of table sections and lets the user edit, act on or delete it. In add
 * mode the code is new and not yet kept; in view mode it is a stored one. buildContent() and
 * buildActions() turn m_code into the cached rows m_content and m_actions, from which the table
 * takes its counts and cells. Edits come back through the cells' delegate methods, which change
 * m_code, rebuild these caches, reload the sections concerned and call commit(). The caches must
 * be rebuilt before a reload, or the table shows old rows.
 */
#include "Controllers/QRCodeTVC.h"

#include "Controllers/QRLocationCapture.h"
#include "Controllers/QRMapVC.h"
#include "Controllers/QRNavigationController.h"
#include "Extensions/CodeImages.h"
#include "Extensions/CodeReader.h"
#include "Extensions/Payload.h"
#include "Extensions/PlaceText.h"
#include "Extensions/SymbologyContent.h"
#include "Extensions/WifiCode.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ContinuousCorners.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Drawing/ViewTag.h"
#include "Kit/Navigation/BarAppearance.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Clock.h"
#include "Platform/PositionSource.h"
#include "Platform/ReverseGeocoder.h"
#include "Platform/Strings.h"
#include "Views/QRCellButton.h"
#include "Views/QRCellCodeContent.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellCodeType.h"
#include "Views/QRCellImage.h"
#include "Views/QRCellSwitch.h"
#include "Views/QRCellTextField.h"
#include "Views/QRCellWifi.h"

#include <QApplication>
#include <QCollator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString headerIdentifier = QStringLiteral("Header");
const QString footerIdentifier = QStringLiteral("Footer");
// The text rows look much alike but have an identifier each, so that registerCells() can give them
// different icons and selection styles.
const QString valueIdentifier = QStringLiteral("FKCellBasic");
const QString locationAddIdentifier = QStringLiteral("FKCellBasic2");
const QString locationViewIdentifier = QStringLiteral("FKCellBasic3");
const QString addressIdentifier = QStringLiteral("FKCellBasic4");
const QString symbologyIdentifier = QStringLiteral("FKCellBasic5");
// The rows of the type section of a created code: the kind, then the symbology.
constexpr int kindRow = 0;
// Row numbers inside the type section. numberOfRows() returns 2 for it, so a further row needs a
// change there as well as in the height, cell and selection methods.
constexpr int symbologyRow = 1;

int section(QRCodeSection s)
{
    return int(s);
}

QRCodeTVC::PositionSourceFactory& positionSourceFactory()
{
    // Created on first use and shared by all pages. While it is empty, startLocationTracking()
    // hands the capture a null source.
    static QRCodeTVC::PositionSourceFactory factory;
    return factory;
}

// A card row that only shows a title and a subtitle.
QRCellCodeItem* makeTextItem(bool withIcon)
{
    auto* cell = new QRCellCodeItem;
    if (cell->imageViewIcon()) {
        // The icon view exists in each of these cells and is hidden where it is not wanted. As a
        // template the picture takes the accent colour instead of its own.
        cell->imageViewIcon()->setVisible(withIcon);
        if (withIcon) {
            cell->imageViewIcon()->setImageName(QStringLiteral("ic_location"));
            cell->imageViewIcon()->setTemplate(true);
            cell->imageViewIcon()->setTintColor(AppColors::accentBlue());
        }
    }
    if (cell->labelTitle()) {
        QFont font = cell->labelTitle()->font();
        font.setBold(true);
        cell->labelTitle()->setFont(font);
    }
    return cell;
}

// The top or bottom edge of the page's card: an empty strip with two rounded corners.
QRCellCodeItem* makeCardEdge(bool top)
{
    auto* cell = new QRCellCodeItem;
    for (QWidget* view :
         {static_cast<QWidget*>(cell->imageViewIcon()), static_cast<QWidget*>(cell->labelTitle()),
          static_cast<QWidget*>(cell->labelSubtitle())}) {
        // The strip reuses the normal card row, so its icon and both labels are hidden and just
        // the card background is left.
        if (view)
            view->hide();
    }
    if (cell->viewContainer())
        cell->viewContainer()->setFixedHeight(14);
    if (QWidget* card = cell->card()) {
        Layer* layer = Layer::of(card);
        layer->setCornerRadius(QRCodeTVC::cardCornerRadius);
        // The top strip rounds its two upper corners and the bottom strip its two lower ones; with
        // the square rows in between they read as a single card.
        layer->setMaskedCorners(top ? ContinuousCorners::TopLeft | ContinuousCorners::TopRight
                                    : ContinuousCorners::BottomLeft |
                                          ContinuousCorners::BottomRight);
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

} // namespace

QRCodeTVC::QRCodeTVC(QWidget* parent)
    : TableViewController(parent)
{
    // The factories have to be known before the table first asks for a cell.
    registerCells();

    // The keyboard toolbar: a slim bar at the bottom while a value field has the focus.
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("toolbarTextField"));
    toolbar->setAutoFillBackground(true);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(16, 4, 16, 4);
    toolbarLayout->addStretch(1);
    auto* done = new Button(toolbar);
    done->setObjectName(QStringLiteral("buttonTextFieldDone"));
    done->setText(Strings::text("b_done"));
    done->setTintColor(AppColors::accentBlue());
    // A button that took the focus on the press would take it from the field, and focusChanged()
    // would then hide the toolbar before the click is complete.
    done->setFocusPolicy(Qt::NoFocus);
    QFont font = done->font();
    font.setBold(true);
    font.setPixelSize(15);
    done->setFont(font);
    toolbarLayout->addWidget(done);
    connect(done, &QAbstractButton::clicked, this, &QRCodeTVC::onTextFieldDone);
    toolbar->setFixedHeight(40);
    toolbar->hide();
    // Appended to the page's vertical layout, so a visible toolbar takes its height from the
    // layout instead of covering rows.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->addWidget(toolbar);
    m_toolbarTextField = toolbar;
    // Follows the focus of the whole application; focusChanged() filters out fields that are not
    // on this page.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
}

// Qt would cut this connection by itself only in the QObject destructor, which runs after the
// members of this class are gone and the child widgets have been deleted.
QRCodeTVC::~QRCodeTVC()
{
    // Fields losing the focus while the cells go must not reach a page that is half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

// Opens the page full screen in a navigation controller of its own. Returns null when the
// presenter or the code is missing, when the page cannot be created, or when the presenter does
// not take it.
QRCodeTVC* QRCodeTVC::presentPage(ViewController* presenter, const std::shared_ptr<Code>& code,
                                  QRCodeTVCMode mode)
{
    if (!presenter || !code)
        return nullptr;
    auto* page = qobject_cast<QRCodeTVC*>(
        Storyboard::main().instantiateViewController(QStringLiteral("QRCodeTVC")));
    if (!page)
        return nullptr;
    // Mode and code must be in place before presenting, because viewDidLoad() reads both to choose
    // the buttons, the rows and the position tracking.
    page->setMode(mode);
    page->setCode(code);
    auto* navigation = new QRNavigationController(page);
    navigation->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    presenter->present(navigation, true);
    // The result of presenting is read back from the presenter. If it shows something else, the
    // navigation controller is deleted here, as nobody else would do it.
    if (presenter->presentedViewController() != navigation) {
        delete navigation;
        return nullptr;
    }
    return page;
}

void QRCodeTVC::registerCells()
{
    TableView* table = tableView();
    table->registerCell(headerIdentifier, [] { return makeCardEdge(true); });
    table->registerCell(footerIdentifier, [] { return makeCardEdge(false); });
    table->registerCell<QRCellImage>();
    table->registerCell<QRCellCodeType>();
    table->registerCell<QRCellCodeContent>();
    table->registerCell<QRCellTextField>();
    table->registerCell<QRCellSwitch>();
    table->registerCell<QRCellWifi>();
    for (auto prototype : {QRCellButton::Prototype::Single, QRCellButton::Prototype::Pair,
                           QRCellButton::Prototype::Standalone}) {
        // The prototype is captured by value, since the factory runs long after this loop has
        // ended.
        table->registerCell(QRCellButton::reuseIdentifier(prototype),
                            [prototype] { return new QRCellButton(prototype); });
    }
    table->registerCell(valueIdentifier, [] { return makeTextItem(false); });
    table->registerCell(addressIdentifier, [] { return makeTextItem(false); });
    table->registerCell(symbologyIdentifier, [] { return makeTextItem(false); });
    table->registerCell(locationAddIdentifier, [] {
        QRCellCodeItem* cell = makeTextItem(true);
        // The place row of a new code leads nowhere, so it shows no selection; the one of a stored
        // code below opens the map.
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    table->registerCell(locationViewIdentifier, [] { return makeTextItem(true); });
}

// MARK: - Life cycle

void QRCodeTVC::viewDidLoad()
{
    TableViewController::viewDidLoad();
    if (NavigationController* navigation = navigationController()) {
        applyNavigationBarAppearance(navigation->navigationBar());
        // Remembered so that viewWillAppear() can tell whether the page has moved to another
        // navigation controller and does not connect twice to the same one.
        m_observedNavigation = navigation;
        connect(navigation, &NavigationController::didShowViewController, this,
                &QRCodeTVC::navigationControllerWillShow);
    }
    updateTitle();
    TableView* table = tableView();
    table->setRowHeight(TableView::automaticDimension);
    table->setEstimatedRowHeight(44);
    // No separators below the last row.
    table->setTableFooterView(new QWidget);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(QColor()); // the page background of the appearance
    // A stored code already has its place or has none, so the position is followed for a new code
    // alone.
    if (m_mode == QRCodeTVCMode::add)
        startLocationTracking();
    updateNavigationItems();
    // Fills both caches once before the page shows; until then the value and action sections have
    // no rows.
    rebuildActions();
    rebuildContent();
}

void QRCodeTVC::resizeEvent(QResizeEvent* event)
{
    TableViewController::resizeEvent(event);
    // In a wide desktop window the card keeps a readable width, centred.
    const int side = qMax(0, (width() - maximumCardWidth) / 2);
    // With a maximum of 600, a page 1000 wide gets (1000 - 600) / 2 = 200 on each side. On a
    // narrower page the difference is negative and qMax() turns it into 0.
    if (layout())
        layout()->setContentsMargins(side, 0, side, 0);
}

void QRCodeTVC::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false);
        if (m_observedNavigation != navigation) {
            // The old controller is disconnected first. Otherwise its later page changes would
            // still reach navigationControllerWillShow() and be compared with the stack of the new
            // one.
            if (m_observedNavigation)
                disconnect(m_observedNavigation.data(), nullptr, this, nullptr);
            m_observedNavigation = navigation;
            connect(navigation, &NavigationController::didShowViewController, this,
                    &QRCodeTVC::navigationControllerWillShow);
        }
    }
    // The address and style editors change an own code behind the page's back.
    if (isOwnCode()) {
        // A scanned code is not edited by these screens, so its rows are left as they are.
        rebuildContent();
        tableView()->reloadData();
    }
}

void QRCodeTVC::viewDidAppear(bool animated)
{
    TableViewController::viewDidAppear(animated);
    // Gates the type, content kind and symbology handlers. A report that arrives while the page is
    // not on screen is ignored, because acting on it could clear the code's text.
    m_didAppear = true;
}

void QRCodeTVC::viewWillDisappear(bool animated)
{
    TableViewController::viewWillDisappear(animated);
    m_didAppear = false;
}

void QRCodeTVC::navigationControllerWillShow(ViewController* controller)
{
    // Only an unsaved scanned code is dropped, when the user goes back to the camera.
    if (m_mode != QRCodeTVCMode::add || !m_code || !m_observedNavigation)
        return;
    const QList<ViewController*> stack = m_observedNavigation->viewControllers();
    // The camera counts only as the root of the stack, and its class is checked by name. Any other
    // page that comes to the front, such as an editor or the map, leaves the code alone.
    if (stack.isEmpty() || stack.first() != controller || !controller->inherits("QRScannerVC"))
        return;
    AMCoreData::deleteObject(m_code, AMCoreData::context());
    // Without a code the page can no longer delete or save it a second time; the methods that
    // follow all check for this empty state.
    m_code.reset();
}

// MARK: - Page data

bool QRCodeTVC::isOwnCode() const
{
    // False without a code as well, so a true result also tells callers that m_code can be
    // dereferenced.
    return m_code && m_code->isOwn();
}

QRCodeContentType QRCodeTVC::contentKind() const
{
    return m_code ? m_code->contentKind() : QRCodeContentType::string;
}

void QRCodeTVC::updateTitle()
{
    if (!m_code) {
        setTitle(Strings::text("t_qrcode"));
        return;
    }
    const QRCodeType type = m_code->type();
    // The scope operator picks the free function that names a kind, since the page's own title()
    // would hide it.
    QString kind = m_mode == QRCodeTVCMode::add
                       ? Strings::text(type == QRCodeType::bar ? "t_new_barcode" : "t_new_qrcode")
                       : ::title(type);
    // The symbology beside the kind, where the kind alone does not say it.
    const QString symbology = CodeImages::symbologyOf(*m_code);
    // symbologyOf() gives a name even when the code stores none, so the stored value is tested
    // separately. A barcode stored as EAN-13 gets " · EAN-13" after its kind, while a code without
    // a stored symbology, or a QR Code, keeps the kind alone.
    if (m_code->symbology() && symbology != QLatin1String("QR Code"))
        kind += QStringLiteral(" · ") + symbology;
    setTitle(kind);
}

void QRCodeTVC::updateNavigationItems()
{
    auto* cancel = new BarButtonItem(BarButtonItem::SystemItem::Cancel, this);
    connect(cancel, &BarButtonItem::triggered, this, &QRCodeTVC::onCancel);
    // Cancel stands on the left in both modes; the right side saves a new code or shares a stored
    // one.
    navigationItem()->setLeftBarButtonItem(cancel);
    BarButtonItem* right = nullptr;
    if (m_mode == QRCodeTVCMode::add) {
        right = new BarButtonItem(BarButtonItem::SystemItem::Save, this);
        connect(right, &BarButtonItem::triggered, this, &QRCodeTVC::onDone);
    } else {
        right = new BarButtonItem(BarButtonItem::SystemItem::Action, this);
        connect(right, &BarButtonItem::triggered, this, &QRCodeTVC::onShare);
    }
    navigationItem()->setRightBarButtonItem(right);
}

namespace {

// The labelled fields of what a scanned code says, each copied by a tap. A key's secret is
// not among them: its text row shows it as dots.
QList<QRCodeContent> payloadRows(const Payload& payload, int tag)
{
    QList<QRCodeContent> rows;
    const auto add = [&rows, tag](const char* titleKey, const QString& value) {
        // Empty fields get no row, so callers can add everything a payload might hold without
        // checking first.
        if (!value.isEmpty())
            rows.append({Strings::text(titleKey), value, tag});
    };
    // as() is tested for each kind in turn, and a payload of another kind simply adds nothing. A
    // payload that matches none of them gives an empty list, which is fine to append.
    if (const auto* tel = payload.as<TelLink>())
        add("t_phone_number", tel->number);
    if (const auto* email = payload.as<EmailMessage>()) {
        add("t_email_to", email->to.join(QLatin1String(", ")));
        add("t_email_cc", email->cc.join(QLatin1String(", ")));
        add("t_email_bcc", email->bcc.join(QLatin1String(", ")));
        add("t_subject", email->subject);
        add("t_message_text", email->body);
    }
    if (const auto* message = payload.as<TextMessage>()) {
        add("t_phone_number", message->number);
        add("t_message_text", message->body);
    }
    if (const auto* point = payload.as<GeoPoint>()) {
        add("t_place_query", point->query);
        // Ten significant digits without trailing zeros: 52.5200066 stays as it is and 13.5 does
        // not become 13.50000000.
        add("t_latitude", QString::number(point->latitude, 'g', 10));
        add("t_longitude", QString::number(point->longitude, 'g', 10));
        // The altitude is optional and tested for presence, not for its value, so a height of 0
        // still gets its row.
        if (point->altitude)
            add("t_altitude", QString::number(*point->altitude, 'g', 10));
    }
    if (const auto* key = payload.as<OtpKey>()) {
        add("t_otp_issuer", key->issuer);
        add("t_otp_account", key->account);
        // Type, algorithm and number of digits share a row, for example "TOTP, SHA1, 6".
        add("t_otp_kind",
            QStringLiteral("%1, %2, %3").arg(key->type.toUpper(), key->algorithm).arg(key->digits));
    }
    if (const auto* event = payload.as<CalendarEvent>()) {
        add("t_event_summary", event->summary);
        add("t_event_start", event->start);
        add("t_event_end", event->end);
        add("t_event_time_zone", event->timeZone);
        add("t_event_location", event->location);
        add("t_event_description", event->description);
    }
    if (const auto* order = payload.as<PaymentOrder>()) {
        add("t_payment_name", order->name);
        add("t_iban", order->iban);
        add("t_bic", order->bic);
        // The currency is shown together with an amount; alone it would give a row that says
        // nothing.
        if (!order->amount.isEmpty())
            add("t_amount", order->currency + QLatin1Char(' ') + order->amount);
        add("t_reference", order->reference);
        add("t_payment_text", order->text);
        add("t_payment_purpose", order->purpose);
        add("t_payment_information", order->information);
    }
    return rows;
}

} // namespace

// Turns a code into its value rows. The tag of an entry tells valueCell() and didSelectRow() how
// to treat it: wifiRow gets the network cell, payloadRow is copied by a tap, and contact rows
// carry their field number.
QList<QRCodeContent> QRCodeTVC::buildContent(const Code* code)
{
    if (!code)
        return {};
    // A code without a stored text is treated like one with an empty text, so an own code still
    // gets its empty input row.
    const QString value = code->rawValue().value_or(QString());
    switch (code->contentKind()) {
    case QRCodeContentType::string: {
        // A scanned Wi-Fi code's password, and a key's secret, are dots in the text row.
        QList<QRCodeContent> rows{{Strings::text("t_content"),
                                   code->isOwn() ? value : Payload::textWithSecretsHidden(value),
                                   0}};
        // A scanned text that holds a contact is shown by its contact fields instead of as raw
        // text; the row built above is then dropped.
        if (!code->isOwn() && shownContact(*code))
            return contactContent(*code);
        // A scanned Wi-Fi code also shows its network (the password stays in its cell).
        if (!code->isOwn()) {
            // The entry carries just the network name. valueCell() parses the code again to get
            // the security and the password for its cell.
            if (const auto wifi = WifiCode::parse(value))
                rows.append({Strings::text("t_wifi"), wifi->ssid, wifiRow});
            rows.append(payloadRows(Payload::of(*code), payloadRow));
        }
        return rows;
    }
    case QRCodeContentType::url: {
        QList<QRCodeContent> rows{{Strings::text("t_url"),
                                   code->isOwn() ? value : Payload::textWithSecretsHidden(value),
                                   0}};
        // For an own code the link row is an input field and stands alone; the labelled fields are
        // for reading a scanned code.
        if (!code->isOwn())
            rows.append(payloadRows(Payload::of(*code), payloadRow));
        return rows;
    }
    case QRCodeContentType::vcard:
        return contactContent(*code);
    }
    return {};
}

QList<QRCodeActionPair> QRCodeTVC::buildActions(const Code* code)
{
    if (!code)
        return {};
    const bool own = code->isOwn();
    // A scanned code's main action follows what it says; a link's is opening what it calls.
    if (!own && code->contentKind() != QRCodeContentType::vcard) {
        const Payload payload = Payload::of(*code);
        switch (payload.kind()) {
        case Payload::Kind::tel:
            return {QRCodeActionPair{QRCodeAction::call, QRCodeAction::copy}};
        case Payload::Kind::sms:
            return {QRCodeActionPair{QRCodeAction::sendMessage, QRCodeAction::copy}};
        case Payload::Kind::email:
            return {QRCodeActionPair{QRCodeAction::writeEmail, QRCodeAction::copy}};
        case Payload::Kind::geo:
            return {QRCodeActionPair{QRCodeAction::showOnMap, QRCodeAction::openInMaps}};
        case Payload::Kind::otp:
            // A key gets a single button and no copy action beside it.
            return {QRCodeActionPair{QRCodeAction::addToAuthenticator, std::nullopt}};
        case Payload::Kind::event:
            return {QRCodeActionPair{QRCodeAction::addToCalendar, QRCodeAction::copy}};
        case Payload::Kind::contact:
            return {QRCodeActionPair{QRCodeAction::saveContact, std::nullopt}};
        case Payload::Kind::payment: {
            const auto* order = payload.as<PaymentOrder>();
            // The second button copies the reference when the order has a reference or a text.
            // With neither there would be nothing to copy, so it offers the whole content instead.
            if (order->reference.isEmpty() && order->text.isEmpty())
                return {QRCodeActionPair{QRCodeAction::copyIban, QRCodeAction::copy}};
            return {QRCodeActionPair{QRCodeAction::copyIban, QRCodeAction::copyReference}};
        }
        // Kinds without an action of their own leave this switch and are handled by content kind
        // below.
        default:
            break;
        }
    }
    switch (code->contentKind()) {
    case QRCodeContentType::string:
        if (own)
            return {QRCodeActionPair{QRCodeAction::customize, std::nullopt}};
        // Parsed from the text itself, since the stored kind of such a code is plain text. A text
        // that does not parse as a network gets a copy button alone.
        if (WifiCode::parse(code->rawValue().value_or(QString())))
            return {QRCodeActionPair{QRCodeAction::copy, QRCodeAction::connect}};
        return {QRCodeActionPair{QRCodeAction::copy, std::nullopt}};
    case QRCodeContentType::url:
        return {own ? QRCodeActionPair{QRCodeAction::customize, QRCodeAction::open}
                    : QRCodeActionPair{QRCodeAction::open, QRCodeAction::copy}};
    case QRCodeContentType::vcard:
        return {own ? QRCodeActionPair{QRCodeAction::customize, QRCodeAction::pickContact}
                    : QRCodeActionPair{QRCodeAction::saveContact, std::nullopt}};
    }
    return {};
}

void QRCodeTVC::rebuildContent()
{
    // Touches the cache but not the table. A caller that needs new rows on screen reloads the
    // section afterwards.
    m_content = buildContent(m_code.get());
}

void QRCodeTVC::rebuildActions()
{
    m_actions = buildActions(m_code.get());
    // A saved code is shown again to a scanner: it gets a row of its own.
    if (m_mode == QRCodeTVCMode::view && m_code && m_code->rawValue() &&
        !m_code->rawValue()->isEmpty())
        m_actions.append({QRCodeAction::showCode, std::nullopt});
}

void QRCodeTVC::commit()
{
    // Changes of a new code stay in memory until it is saved, and a scanned code is not written
    // from here. An own stored code is saved after each edit, with a new timestamp, so it needs no
    // save button.
    if (m_mode != QRCodeTVCMode::view || !isOwnCode())
        return;
    m_code->setTimestamp(Clock::secondsSince1970());
    m_code->save();
}

void QRCodeTVC::reload(const QList<QRCodeSection>& sections)
{
    QList<int> numbers;
    for (QRCodeSection s : sections)
        numbers << section(s);
    // The table asks for row counts again during this call, so m_content and m_actions must be up
    // to date before it.
    tableView()->reloadSections(numbers, TableView::RowAnimation::Fade);
}

// Chooses the on-screen keyboard for an input row. For text and links the kind decides and the
// field number is ignored; for a contact the number is the entry's tag, so field 2 gets a dial
// pad, 3 an email layout and 6 a link layout.
Qt::InputMethodHints QRCodeTVC::inputHints(QRCodeContentType kind, int field)
{
    switch (kind) {
    case QRCodeContentType::string:
        return Qt::ImhNone;
    case QRCodeContentType::url:
        return Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    case QRCodeContentType::vcard:
        break;
    }
    switch (field) {
    case 2:
        return Qt::ImhDialableCharactersOnly;
    case 3:
        return Qt::ImhEmailCharactersOnly;
    case 6:
        return Qt::ImhUrlCharactersOnly;
    default:
        return Qt::ImhNone;
    }
}

// MARK: - Table

int QRCodeTVC::numberOfSections(TableView*)
{
    // The count never changes. A section that does not apply has zero rows instead, which keeps
    // section numbers equal to the enum values.
    return qrCodeSectionCount;
}

int QRCodeTVC::numberOfRows(TableView*, int sectionNumber)
{
    const auto s = qrCodeSectionFromRaw(sectionNumber);
    if (!s)
        return 0;
    const bool hasCode = bool(m_code);
    const bool own = isOwnCode();
    switch (*s) {
    case QRCodeSection::header:
    case QRCodeSection::code:
    case QRCodeSection::footer:
        return 1;
    case QRCodeSection::type:
        // The kind and the symbology can be changed on an own code only; a scanned one is what it
        // was read as.
        return own ? 2 : 0;
    case QRCodeSection::contentType:
        // A barcode has no choice of content, as switching to one sets the kind to text.
        // isOwnCode() is true here, so the code exists.
        return own && m_code->type() == QRCodeType::qr ? 1 : 0;
    case QRCodeSection::values:
        return int(m_content.size());
    case QRCodeSection::actions:
        return int(m_actions.size());
    case QRCodeSection::saveLocation:
        // Whether to keep the place is asked once, while a scanned code is being added. Afterwards
        // just the location row remains.
        return hasCode && !own && m_mode == QRCodeTVCMode::add ? 1 : 0;
    case QRCodeSection::location:
        return hasCode && !own ? 1 : 0;
    case QRCodeSection::delete_:
        return hasCode && m_mode == QRCodeTVCMode::view ? 1 : 0;
    }
    return 0;
}

qreal QRCodeTVC::heightForRow(TableView*, const IndexPath& indexPath)
{
    const auto s = qrCodeSectionFromRaw(indexPath.section);
    if (!s)
        return TableView::automaticDimension;
    switch (*s) {
    case QRCodeSection::code:
        return codeRowHeight;
    case QRCodeSection::type:
        return indexPath.row == kindRow ? selectorRowHeight : TableView::automaticDimension;
    case QRCodeSection::contentType:
        return selectorRowHeight;
    case QRCodeSection::values:
        // Input rows of an own code have a fixed height. Text that is only read, and the address,
        // which can run over several lines, size themselves.
        if (!isOwnCode() || indexPath.row >= m_content.size() ||
            (contentKind() == QRCodeContentType::vcard &&
             m_content[indexPath.row].tag == addressField))
            return TableView::automaticDimension;
        // The message under a refused text needs its own lines.
        if (contentKind() != QRCodeContentType::vcard && !contentProblem(*m_code).isEmpty())
            return TableView::automaticDimension;
        return ownValueRowHeight;
    case QRCodeSection::actions:
        // The first action row has a height of its own, apart from the rows that follow it.
        return indexPath.row == 0 ? firstActionRowHeight : laterActionRowHeight;
    default:
        return TableView::automaticDimension;
    }
}

TableViewCell* QRCodeTVC::cellForRow(TableView* table, const IndexPath& indexPath)
{
    const auto s = qrCodeSectionFromRaw(indexPath.section);
    if (!s)
        return table->dequeueReusableCell(QString(), indexPath);
    switch (*s) {
    case QRCodeSection::header:
        return table->dequeueReusableCell(headerIdentifier, indexPath);
    case QRCodeSection::footer:
        return table->dequeueReusableCell(footerIdentifier, indexPath);
    case QRCodeSection::code: {
        // These casts are unchecked: each identifier must stay registered in registerCells() with
        // the class that is cast to here.
        auto* cell = static_cast<QRCellImage*>(
            table->dequeueReusableCell(QRCellImage::reuseIdentifier(), indexPath));
        if (QRImageView* image = cell->imageViewCode()) {
            image->setCode(m_code);
            // A wide symbol takes the card's width: in a square it would get under a pixel
            // a module.
            const bool wide = m_code && CodeImages::isWide(CodeImages::symbologyOf(*m_code));
            // Set in both directions because the cell is reused. QWIDGETSIZE_MAX takes the limit
            // away, so a code changed from a wide symbology to a square one needs the limit put
            // back.
            image->setMaximumWidth(wide ? QWIDGETSIZE_MAX : codeImageSide);
        }
        return cell;
    }
    case QRCodeSection::type: {
        if (indexPath.row == symbologyRow) {
            auto* item = static_cast<QRCellCodeItem*>(
                table->dequeueReusableCell(symbologyIdentifier, indexPath));
            item->labelTitle()->setText(Strings::text("t_symbology"));
            item->labelSubtitle()->setText(m_code ? CodeImages::symbologyOf(*m_code) : QString());
            return item;
        }
        auto* cell = static_cast<QRCellCodeType*>(
            table->dequeueReusableCell(QRCellCodeType::reuseIdentifier(), indexPath));
        cell->setType(m_code ? std::optional(m_code->type()) : std::nullopt);
        cell->setDelegate(this);
        return cell;
    }
    case QRCodeSection::contentType: {
        auto* cell = static_cast<QRCellCodeContent*>(
            table->dequeueReusableCell(QRCellCodeContent::reuseIdentifier(), indexPath));
        cell->setType(m_code ? std::optional(m_code->contentKind()) : std::nullopt);
        cell->setDelegate(this);
        return cell;
    }
    case QRCodeSection::values:
        return valueCell(table, indexPath);
    case QRCodeSection::actions: {
        const QRCodeActionPair pair = m_actions.value(indexPath.row);
        // The number of buttons picks the prototype, so a cell made for one action is not reused
        // for a row with two.
        const auto prototype =
            pair.second ? QRCellButton::Prototype::Pair : QRCellButton::Prototype::Single;
        auto* cell = static_cast<QRCellButton*>(
            table->dequeueReusableCell(QRCellButton::reuseIdentifier(prototype), indexPath));
        // The action's number travels with the button as its tag and comes back in buttonTapped(),
        // which turns it into the action again.
        QRCellButton::configure(cell->button(), Strings::text(titleKey(pair.first)),
                                int(pair.first));
        if (pair.second)
            QRCellButton::configure(cell->buttonAlt(), Strings::text(titleKey(*pair.second)),
                                    int(*pair.second));
        cell->setDelegate(this);
        return cell;
    }
    case QRCodeSection::saveLocation: {
        auto* cell = static_cast<QRCellSwitch*>(
            table->dequeueReusableCell(QRCellSwitch::reuseIdentifier(), indexPath));
        configureSaveLocationCell(cell);
        return cell;
    }
    case QRCodeSection::location: {
        // The mode picks between the row that merely shows the place and the one that can be
        // tapped to open the map.
        auto* cell = static_cast<QRCellCodeItem*>(table->dequeueReusableCell(
            m_mode == QRCodeTVCMode::add ? locationAddIdentifier : locationViewIdentifier,
            indexPath));
        configureLocationCell(cell);
        return cell;
    }
    case QRCodeSection::delete_: {
        auto* cell = static_cast<QRCellButton*>(table->dequeueReusableCell(
            QRCellButton::reuseIdentifier(QRCellButton::Prototype::Standalone), indexPath));
        QRCellButton::configure(cell->button(), Strings::text(titleKey(QRCodeAction::delete_)),
                                int(QRCodeAction::delete_));
        // The delete row alone uses the standalone prototype, so this red gradient cannot turn up
        // on a reused action button.
        if (cell->button())
            cell->button()->setGradient(
                {AppColors::destructive(), AppColors::destructiveGradient()});
        cell->setDelegate(this);
        return cell;
    }
    }
    return table->dequeueReusableCell(QString(), indexPath);
}

// Picks the cell by going from the special to the general: the address of a contact, a Wi-Fi
// network, a row that is only read, and last an input field. The first two must come before the
// test for an own code, because the address row looks the same for own and scanned contacts.
TableViewCell* QRCodeTVC::valueCell(TableView* table, const IndexPath& indexPath)
{
    const QRCodeContent entry = m_content.value(indexPath.row);
    const QRCodeContentType kind = contentKind();
    if (kind == QRCodeContentType::vcard && entry.tag == addressField) {
        auto* cell =
            static_cast<QRCellCodeItem*>(table->dequeueReusableCell(addressIdentifier, indexPath));
        cell->labelTitle()->setText(entry.title);
        cell->labelSubtitle()->setText(entry.value);
        return cell;
    }
    if (entry.tag == wifiRow && kind == QRCodeContentType::string) {
        auto* cell = static_cast<QRCellWifi*>(
            table->dequeueReusableCell(QRCellWifi::reuseIdentifier(), indexPath));
        const auto wifi =
            WifiCode::parse(m_code ? m_code->rawValue().value_or(QString()) : QString());
        // If the text no longer parses, the cell is returned without new network data.
        if (wifi)
            cell->setNetwork(wifi->ssid, wifi->securityName(), wifi->password);
        cell->setDelegate(this);
        return cell;
    }
    if (!isOwnCode()) {
        auto* cell =
            static_cast<QRCellCodeItem*>(table->dequeueReusableCell(valueIdentifier, indexPath));
        cell->labelTitle()->setText(entry.title);
        cell->labelSubtitle()->setText(entry.value);
        return cell;
    }
    auto* cell = static_cast<QRCellTextField*>(
        table->dequeueReusableCell(QRCellTextField::reuseIdentifier(), indexPath));
    // Tab reaches the text through its row.
    cell->setFocusPolicy(Qt::TabFocus);
    if (cell->labelTitle())
        cell->labelTitle()->setText(entry.title);
    if (QLineEdit* field = cell->textField()) {
        field->setText(entry.value);
        field->setPlaceholderText(Strings::text("t_type_here"));
        field->setInputMethodHints(inputHints(kind, entry.tag));
        // Contact fields are known by their field number, other rows by their row.
        ViewTag::setTag(field, kind == QRCodeContentType::vcard ? entry.tag : indexPath.row);
        // Lets the page handle Tab itself. Installing the same filter again on a reused field does
        // not double it; Qt merely moves it to the front.
        field->installEventFilter(this);
    }
    // Set on each pass, with an empty text where there is no problem, so a reused cell does not
    // keep the message of another row.
    cell->setMessage(m_code && kind != QRCodeContentType::vcard ? contentProblem(*m_code)
                                                                : QString());
    cell->setDelegate(this);
    return cell;
}

bool QRCodeTVC::shouldHighlightRow(TableView*, const IndexPath& indexPath)
{
    // An unknown section number is treated like the header, which does not highlight.
    switch (qrCodeSectionFromRaw(indexPath.section).value_or(QRCodeSection::header)) {
    case QRCodeSection::values:
        // Rows react to the pointer where didSelectRow() has something to do: editing, copying a
        // payload field or opening the address. The two methods must be changed together.
        return isOwnCode() || m_content.value(indexPath.row).tag == payloadRow ||
               (contentKind() == QRCodeContentType::vcard &&
                m_content.value(indexPath.row).tag == addressField);
    case QRCodeSection::location:
        return m_mode == QRCodeTVCMode::view;
    case QRCodeSection::type:
        return indexPath.row == symbologyRow;
    default:
        return false;
    }
}

void QRCodeTVC::didSelectRow(TableView* table, const IndexPath& indexPath)
{
    table->deselectRow(indexPath, true);
    if (!m_code)
        return;
    const auto s = qrCodeSectionFromRaw(indexPath.section);
    if (s == QRCodeSection::values && indexPath.row < m_content.size()) {
        // Tested before the own-code check, because the address of a scanned contact opens the
        // same screen.
        if (contentKind() == QRCodeContentType::vcard &&
            m_content[indexPath.row].tag == addressField) {
            pushScreen(QStringLiteral("QRCodeAddressTVC"));
            return;
        }
        if (isOwnCode())
            editValueRow(indexPath.row);
        else if (m_content[indexPath.row].tag == payloadRow)
            copyText(m_content[indexPath.row].title, m_content[indexPath.row].value);
        return;
    }
    if (s == QRCodeSection::location && m_mode == QRCodeTVCMode::view && !isOwnCode())
        pushScreen(QStringLiteral("QRMapVC"));
    if (s == QRCodeSection::type && indexPath.row == symbologyRow && isOwnCode()) {
        // Made on first use and kept. Its items and the current choice are set anew each time it
        // opens.
        if (!m_symbologyPicker) {
            m_symbologyPicker = new FQValuePicker(this);
            m_symbologyPicker->setDelegate(this);
            m_symbologyPicker->setTitle(Strings::text("t_symbology"));
        }
        const QStringList offered = offeredSymbologies();
        m_symbologyPicker->setItems({offered});
        // indexOf() gives -1 for a symbology that is not offered; the picker then starts at entry
        // 0, the QR Code.
        m_symbologyPicker->setSelectedIndexes(
            {std::max(0, int(offered.indexOf(CodeImages::symbologyOf(*m_code))))});
        m_symbologyPicker->show();
    }
}

QStringList QRCodeTVC::offeredSymbologies()
{
    QStringList others = CodeReader::symbologies();
    // Taken out of the sorted part because it is put back at the very front, where it would
    // otherwise appear a second time.
    others.removeAll(QStringLiteral("QR Code"));
    // By name as a person reads it: Code 39 before Code 128, EAN-8 before EAN-13.
    QCollator collator(QLocale(QLocale::English));
    collator.setNumericMode(true);
    std::sort(others.begin(), others.end(), collator);
    // valuePickerDidFinish() builds this list again to turn a position into a name, so the order
    // must not depend on anything that can change in between, hence also the fixed language for
    // sorting.
    return QStringList{QStringLiteral("QR Code")} + others;
}

QString QRCodeTVC::contentProblem(const Code& code)
{
    const QString text = code.rawValue().value_or(QString());
    // An empty field is not yet an error, and a scanned code was readable as it is, so neither
    // gets a message.
    if (!code.isOwn() || text.isEmpty())
        return {};
    return SymbologyContent::checked(CodeImages::symbologyOf(code), text).error;
}

void QRCodeTVC::valuePickerDidFinish(FQValuePicker* picker, const QList<int>& indexes,
                                     const QStringList&)
{
    const QStringList offered = offeredSymbologies();
    // Rejects answers from another picker and positions outside the list, including a negative
    // one, before the position is used.
    if (picker != m_symbologyPicker || indexes.isEmpty() || indexes.first() < 0 ||
        indexes.first() >= offered.size())
        return;
    symbologyChosen(offered.at(indexes.first()));
}

void QRCodeTVC::symbologyChosen(const QString& symbology)
{
    if (!m_code || !isOwnCode() || !m_didAppear || !CodeReader::symbologies().contains(symbology))
        return;
    if (m_code->symbology() == symbology)
        return;
    // A change within a kind, such as Code 39 to Code 128, keeps the typed text, and the rule of
    // the new symbology appears under it if it does not fit. A change between QR and barcode
    // clears the text, and a barcode also falls back to plain text content.
    const QRCodeType type = CodeReader::storedType(symbology);
    if (type != m_code->type()) {
        m_code->setType(type);
        if (type == QRCodeType::bar)
            m_code->setContentType(QRCodeContentType::string);
        m_code->setRawValue(std::nullopt);
    }
    m_code->setSymbology(symbology);
    updateTitle();
    rebuildContent();
    rebuildActions();
    // The row count of the content section depends on the kind, so it is reloaded along with the
    // picture, the names, the fields and the buttons.
    reload({QRCodeSection::code, QRCodeSection::type, QRCodeSection::contentType,
            QRCodeSection::values, QRCodeSection::actions});
    commit();
}

// MARK: - Editing

void QRCodeTVC::editValueRow(int row)
{
    const IndexPath path{section(QRCodeSection::values), row};
    TableView* table = tableView();
    // The row has to be on screen with its cell laid out before cellForRow() can return the cell.
    // A row that is no input field fails the cast and nothing happens.
    table->scrollToRow(path, TableView::ScrollPosition::None, false);
    table->layoutIfNeeded();
    if (auto* cell = qobject_cast<QRCellTextField*>(table->cellForRow(path)))
        cell->beginEditing();
}

void QRCodeTVC::moveEditing(int step)
{
    // Does nothing unless the focus is in a line edit somewhere inside this page.
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!field || !isAncestorOf(field))
        return;
    std::optional<int> row;
    QPointer<QRCellTextField> editedCell;
    for (TableViewCell* cell : tableView()->visibleCells()) {
        auto* textCell = qobject_cast<QRCellTextField*>(cell);
        if (textCell && textCell->textField() == field) {
            // The row has to be found before the focus is cleared, since ending the edit can
            // reload parts of the table.
            if (const auto path = tableView()->indexPathForCell(textCell))
                row = path->row;
            editedCell = textCell;
        }
    }
    field->clearFocus(); // ends the editing: the page hears the text first
    if (!row)
        return;
    // Steps over the address, which has no input field: if it stands in row 5, Tab in row 4 goes
    // to row 6 and Shift+Tab in row 6 goes back to row 4.
    for (int next = *row + step; next >= 0 && next < m_content.size(); next += step) {
        if (contentKind() == QRCodeContentType::vcard && m_content[next].tag == addressField)
            continue;
        editValueRow(next);
        return;
    }
    // Past the first or last field Tab goes on to the page's other controls, as from the row.
    if (editedCell && editedCell->isVisible()) {
        editedCell->setFocus(Qt::OtherFocusReason);
        // The key is sent on from the cell as if pressed there. It does not come back to
        // moveEditing(), because eventFilter() reacts to line edits alone.
        QKeyEvent tab(QEvent::KeyPress, step < 0 ? Qt::Key_Backtab : Qt::Key_Tab,
                      step < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(editedCell, &tab);
    }
}

void QRCodeTVC::focusChanged(QWidget* now)
{
    if (!m_toolbarTextField)
        return;
    // When the application loses the focus the new widget is null, the cast gives null and the
    // toolbar hides.
    const bool editing = qobject_cast<QLineEdit*>(now) && isAncestorOf(now);
    m_toolbarTextField->setVisible(editing);
}

bool QRCodeTVC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool back =
                key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
            moveEditing(back ? -1 : 1);
            // Consumed, so that Qt does not also move the focus along its own chain.
            return true;
        }
    }
    return TableViewController::eventFilter(watched, event);
}

// MARK: - Cell reports

void QRCodeTVC::codeTypeDidChange(QRCodeType newType)
{
    // The test against the current kind also stops a cell from clearing the text by reporting a
    // value it was just given.
    if (!m_code || newType == m_code->type() || !m_didAppear)
        return;
    m_code->setType(newType);
    // The read symbology belongs to the other kind: drawn as the kind's own from now on.
    m_code->setSymbology(std::nullopt);
    if (newType == QRCodeType::bar)
        m_code->setContentType(QRCodeContentType::string);
    // The text of one kind is not carried over to the other, so the user starts with an empty
    // field.
    m_code->setRawValue(std::nullopt);
    updateTitle();
    rebuildContent();
    rebuildActions();
    reload({QRCodeSection::code, QRCodeSection::contentType, QRCodeSection::values,
            QRCodeSection::actions});
    commit();
}

void QRCodeTVC::contentTypeDidChange(QRCellCodeContent*, QRCodeContentType newKind)
{
    if (!m_code || newKind == m_code->contentKind() || !m_didAppear)
        return;
    m_code->setContentType(newKind);
    // A link, a plain text and a contact are stored in different forms, so the old content is
    // dropped with the kind.
    m_code->setRawValue(std::nullopt);
    rebuildContent();
    rebuildActions();
    reload({QRCodeSection::values, QRCodeSection::actions});
    commit();
}

void QRCodeTVC::textFieldDidEnd(QRCellTextField* cell, const std::optional<QString>& text)
{
    if (!m_code)
        return;
    if (m_code->contentKind() == QRCodeContentType::vcard) {
        updateContactField(ViewTag::tag(cell->textField()), text.value_or(QString()));
    } else {
        std::optional<QString> stored = text;
        if (text && !text->isEmpty() && m_code->isOwn()) {
            // A check digit left out is added, in the field too, where the user sees it; a
            // text that already has it (a finished edit of a complete number) stays.
            const QString symbology = CodeImages::symbologyOf(*m_code);
            const auto completed = SymbologyContent::checked(symbology, *text);
            const auto shorter = SymbologyContent::checked(symbology, text->chopped(1));
            // With EAN-8, typing 9638507 completes to 96385074; dropping its last digit does not
            // lead back to the typed text, so the completed number is stored. Typing 96385074 is
            // left alone, because 9638507 completes to exactly that. Without the second check, a
            // finished number could be given yet another digit where longer texts are allowed.
            if (completed.text && shorter.text != *text)
                stored = completed.text;
        }
        // A text the symbology refuses is kept as typed, with the rule under the field.
        m_code->setRawValue(stored);
        if (cell) {
            if (stored != text && cell->textField())
                cell->textField()->setText(*stored);
            cell->setMessage(contentProblem(*m_code));
        }
        // Just the picture is redrawn. Reloading the value rows here would disturb the fields
        // while Tab is moving from one to the next, so the field's text and message were set
        // directly above.
        reload({QRCodeSection::code});
    }
    // The cache must follow the stored text, or a cell built later would show the old value.
    rebuildContent();
    commit();
}

void QRCodeTVC::buttonTapped(QRCellButton*, int tag)
{
    // A tag that stands for no action is ignored.
    if (const auto action = qrCodeActionFromRaw(tag))
        runAction(*action);
}

void QRCodeTVC::switchChanged(QRCellSwitch*, bool isOn)
{
    // There is no capture for own or stored codes; the switch then has no effect.
    if (m_locationCapture)
        m_locationCapture->switchChanged(isOn);
}

// MARK: - Place rows

QRLocationCapture* QRCodeTVC::locationCapture() const
{
    return m_locationCapture;
}

void QRCodeTVC::setPositionSourceFactory(PositionSourceFactory factory)
{
    // Replaces the source for captures started from now on. One that is already running keeps the
    // source it was given.
    positionSourceFactory() = std::move(factory);
}

void QRCodeTVC::startLocationTracking()
{
    // Created codes never get a place, so only a scanned one follows the position.
    if (m_locationCapture || !m_code || m_code->isOwn())
        return;
    // Stays null without a factory, and the choice of a source is then left to the capture.
    std::unique_ptr<PositionSource> positions;
    if (positionSourceFactory())
        positions = positionSourceFactory()();
    m_locationCapture = new QRLocationCapture(this, std::move(positions), {}, this);
    // Both connections are made before start(), so a change reported during the start already
    // refreshes its row.
    connect(m_locationCapture, &QRLocationCapture::saveLocationRowChanged, this,
            [this] { reload({QRCodeSection::saveLocation}); });
    connect(m_locationCapture, &QRLocationCapture::locationRowChanged, this,
            [this] { reload({QRCodeSection::location}); });
    m_locationCapture->start();
}

void QRCodeTVC::configureSaveLocationCell(QRCellSwitch* cell)
{
    if (cell->labelTitle())
        cell->labelTitle()->setText(Strings::text("b_save_location"));
    // Reads off while there is no capture, and is set on each pass because the cell is reused.
    if (cell->switcher())
        cell->switcher()->setOn(m_locationCapture && m_locationCapture->saveLocation());
    cell->setDelegate(this);
    if (QWidget* card = cell->card())
        Layer::of(card)->setBackgroundColor(Appearance::background(cell));
}

void QRCodeTVC::configureLocationCell(QRCellCodeItem* cell)
{
    if (cell->labelTitle())
        cell->labelTitle()->setText(Strings::text("t_location"));
    if (cell->labelSubtitle())
        cell->labelSubtitle()->setText(locationRowSubtitle());
}

QString QRCodeTVC::locationRowSubtitle() const
{
    // While adding, the text comes live from the capture and is read again on each reload of the
    // row; a stored code shows the place it was saved with. A code without either shows the "not
    // available" text.
    if (m_mode == QRCodeTVCMode::add && m_locationCapture)
        return m_locationCapture->locationText();
    if (m_mode == QRCodeTVCMode::view && m_code && m_code->location())
        return PlaceText::of(*m_code->location());
    return Strings::text("t_na");
}
