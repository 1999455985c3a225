/*
 * Shows the first postal address of a contact code as a table of text fields between two rounded
 * cap rows. Each field is tagged with its row number, which maps back to an address part when
 * editing ends. A finished field goes through textFieldDidEnd to writeField, which reads the
 * contact out of the code, changes one part and puts it back, and then to commit, which decides
 * whether to save. A bar with a button sits over the bottom edge while one of the page's line
 * edits has the focus, driven by the application-wide focus signal.
 */
#include "Controllers/QRCodeAddressTVC.h"

#include "Extensions/CodeText.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ContinuousCorners.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Table/TableView.h"
#include "Model/Code.h"
#include "Platform/Clock.h"
#include "Platform/Strings.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellTextField.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The caps have an identifier each because makeCap rounds the corners once, at creation, and
// cellForRow does not change them: a reused top cap must come back as a top cap.
const QString headerIdentifier = QStringLiteral("Header");
const QString footerIdentifier = QStringLiteral("Footer");

// The header and footer rows: the top and bottom of the card the fields are drawn on.
QRCellCodeItem* makeCap(bool top)
{
    auto* cell = new QRCellCodeItem;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The casts give the list one element type, as the accessors return different widget classes.
    for (QWidget* part :
         {static_cast<QWidget*>(cell->imageViewIcon()), static_cast<QWidget*>(cell->labelTitle()),
          static_cast<QWidget*>(cell->labelSubtitle()), cell->viewSeparator()}) {
        if (part)
            part->hide();
    }
    if (QWidget* card = cell->card()) {
        Layer* layer = Layer::of(card);
        layer->setCornerRadius(16);
        layer->setMaskedCorners(top ? ContinuousCorners::TopLeft | ContinuousCorners::TopRight
                                    : ContinuousCorners::BottomLeft |
                                          ContinuousCorners::BottomRight);
        // With its parts hidden the card has no content to give it height, so the minimum equals
        // the corner radius and the curve fits.
        card->setMinimumHeight(16);
    }
    return cell;
}

} // namespace

QRCodeAddressTVC::QRCodeAddressTVC(QWidget* parent)
    : TableViewController(parent)
{
    // The table knows its rows before the page first shows.
    TableView* table = tableView();
    table->setRowHeight(TableView::automaticDimension);
    table->setEstimatedRowHeight(44);
    table->setTableFooterView(new QWidget);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerCell(headerIdentifier, [] { return makeCap(true); });
    table->registerCell(footerIdentifier, [] { return makeCap(false); });
    table->registerCell<QRCellTextField>();
    setTitle(Strings::text("t_address"));

    // The keyboard bar: Done ends the editing, as Return and Escape do.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolbarTextField"));
    bar->setAutoFillBackground(true);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 4, 12, 4);
    barLayout->addStretch(1);
    auto* done = new QPushButton(Strings::text("b_done"), bar);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setFlat(true);
    // Pressing the button must leave the focus in the field. If the button took it, focusChanged
    // would hide the bar before the click was complete, and onTextFieldDone would find no field to
    // finish.
    done->setFocusPolicy(Qt::NoFocus);
    done->setCursor(Qt::PointingHandCursor);
    connect(done, &QPushButton::clicked, this, &QRCodeAddressTVC::onTextFieldDone);
    barLayout->addWidget(done);
    bar->hide();
    m_toolbarTextField = bar;
    // This signal reports focus moves in the whole application, so the slot has to check that the
    // widget belongs to this page.
    connect(qApp, &QApplication::focusChanged, this, &QRCodeAddressTVC::focusChanged);
    // A null event stands for "colour the bar now". It must follow the assignment of
    // m_toolbarTextField, without which changeEvent returns early.
    changeEvent(nullptr);
}

QRCodeAddressTVC::~QRCodeAddressTVC()
{
    // Fields losing the focus while the cells go must not reach a screen that is half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

QString QRCodeAddressTVC::fieldText(const Code& code, QRAddressContent content)
{
    // A code that yields no contact, or a contact without addresses, gives an empty text, so the
    // field shows its placeholder.
    const std::optional<Contact> contact = CodeText::contact(code);
    if (!contact || contact->postalAddresses.isEmpty())
        return {};
    return AddressContent::part(contact->postalAddresses.first().value, content);
}

void QRCodeAddressTVC::writeField(Code& code, QRAddressContent content, const QString& text)
{
    // Starts from what the code already holds, so the other six parts survive: setting the city on
    // an address that has a street keeps the street. A code without a contact or address starts
    // from a blank one.
    Contact contact = CodeText::contact(code).value_or(Contact());
    PostalAddress address =
        contact.postalAddresses.isEmpty() ? PostalAddress() : contact.postalAddresses.first().value;
    AddressContent::setPart(address, content, text);
    LabeledValue<PostalAddress> entry;
    entry.value = address;
    entry.label = ContactLabel::other;
    contact.postalAddresses = {entry};
    CodeText::setContact(code, contact);
}

int QRCodeAddressTVC::numberOfSections(TableView*)
{
    return 3;
}

int QRCodeAddressTVC::numberOfRows(TableView*, int section)
{
    // The row index doubles as the raw value of the address part, so the number of rows has to
    // match the cases, 0 to 6.
    return section == fields ? int(AddressContent::all().size()) : 1;
}

qreal QRCodeAddressTVC::heightForRow(TableView*, const IndexPath& indexPath)
{
    return indexPath.section == fields ? 76 : TableView::automaticDimension;
}

TableViewCell* QRCodeAddressTVC::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.section == header)
        return tableView->dequeueReusableCell(headerIdentifier, indexPath);
    if (indexPath.section == footer)
        return tableView->dequeueReusableCell(footerIdentifier, indexPath);

    auto* cell = static_cast<QRCellTextField*>(
        tableView->dequeueReusableCell(QRCellTextField::reuseIdentifier(), indexPath));
    // The starting value only satisfies fromRaw's out parameter; rows 0 to 6 all replace it.
    QRAddressContent content = QRAddressContent::street;
    AddressContent::fromRaw(indexPath.row, &content);
    const bool own = m_code && m_code->isOwn();
    cell->labelTitle()->setText(Strings::text(AddressContent::titleKey(content)));
    QLineEdit* field = cell->textField();
    // Text, placeholder, tag, hint and separator are set on every pass, because a reused cell may
    // still carry those of another row.
    field->setText(m_code ? fieldText(*m_code, content) : QString());
    field->setPlaceholderText(own ? Strings::text("t_type_here") : Strings::text("t_na"));
    field->setProperty("tag", indexPath.row);
    field->setProperty("contentTypeHint", AddressContent::contentTypeHint(content));
    // Sentences start with a capital; the platform's own word completion stays.
    field->setInputMethodHints(Qt::ImhNone);
    cell->setDelegate(this);
    if (QWidget* separator = cell->viewSeparator())
        separator->setVisible(content != QRAddressContent::postalCode);
    return cell;
}

void QRCodeAddressTVC::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section != fields || !m_code || !m_code->isOwn())
        return;
    // The cast gives null for a missing cell or one of another class, and then no editing starts.
    if (auto* cell = qobject_cast<QRCellTextField*>(tableView->cellForRow(indexPath)))
        cell->beginEditing();
}

void QRCodeAddressTVC::textFieldDidEnd(QRCellTextField* cell, const std::optional<QString>& text)
{
    // The tag set in cellForRow is the row, and so the part: tag 2 writes the city. A number
    // outside the range is dropped before anything is written.
    QRAddressContent content;
    if (!m_code || !AddressContent::fromRaw(cell->textField()->property("tag").toInt(), &content))
        return;
    // A missing text is written as an empty one, which blanks the part.
    writeField(*m_code, content, text.value_or(QString()));
    commit();
}

// Called by textFieldDidEnd alone, after it has ruled out a null m_code and written the field.
void QRCodeAddressTVC::commit()
{
    // Saved codes the user made are saved as they change; a new code waits for the code
    // page's confirmed save.
    if (m_mode != QRCodeTVCMode::view || !m_code->isOwn())
        return;
    // Set before the save so that the new time is stored together with the new address.
    m_code->setTimestamp(Clock::secondsSince1970());
    m_code->save();
}

void QRCodeAddressTVC::onTextFieldDone()
{
    // The ancestor check leaves a focused widget on another page alone. Losing the focus is what
    // makes the field report its text.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void QRCodeAddressTVC::viewWillDisappear(bool animated)
{
    TableViewController::viewWillDisappear(animated);
    // Back without Return: the field in use reports its text now, before the code page
    // reloads its address and image (the back button does not take the focus).
    onTextFieldDone();
}

void QRCodeAddressTVC::focusChanged(QWidget*, QWidget* now)
{
    if (!m_toolbarTextField)
        return;
    // When the application loses the focus, now is null, the cast gives null and the bar hides. A
    // line edit on another page hides it as well.
    const bool editing = qobject_cast<QLineEdit*>(now) && isAncestorOf(now);
    m_toolbarTextField->setVisible(editing);
    if (editing) {
        placeToolbar();
        m_toolbarTextField->raise();
    }
}

void QRCodeAddressTVC::placeToolbar()
{
    if (!m_toolbarTextField)
        return;
    // The bar is in no layout, so it is placed by hand along the bottom edge: a 40 pixel bar on a
    // 600 pixel page starts at 560.
    const int height = m_toolbarTextField->sizeHint().height();
    m_toolbarTextField->setGeometry(0, this->height() - height, width(), height);
}

void QRCodeAddressTVC::resizeEvent(QResizeEvent* event)
{
    // Placed on each resize even while hidden, as no layout moves the bar along with the page.
    TableViewController::resizeEvent(event);
    placeToolbar();
}

void QRCodeAddressTVC::changeEvent(QEvent* event)
{
    if (event)
        TableViewController::changeEvent(event);
    // Goes on for the constructor's null event and for palette changes, and only once the bar
    // exists.
    if ((event && event->type() != QEvent::PaletteChange) || !m_toolbarTextField)
        return;
    QPalette palette = m_toolbarTextField->palette();
    palette.setColor(QPalette::Window,
                     Appearance::isDark(this) ? QColor(28, 28, 30) : QColor(242, 242, 247));
    m_toolbarTextField->setPalette(palette);
    // The style sheet holds the accent colour as fixed text, so it is built again on each palette
    // change.
    if (auto* done = m_toolbarTextField->findChild<QPushButton*>(QStringLiteral("doneButton")))
        done->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; font-size: 17px;"
                                           " font-weight: 600; padding: 6px 8px; }")
                                .arg(AppColors::accentBlue().name()));
}
