/*
 * Shows a searchable contact list and reports the contact picked, or a cancel, through signals.
 * Data flows one way: load() fetches the cards and has them parsed on a worker thread,
 * setContacts() stores each contact in m_all with its prepared search text, applyFilter() writes
 * the positions of the matches to m_visible, and the table reads its rows through m_visible. A row
 * number, m_selectedRow included, is therefore a position in m_visible, not in m_all. An event
 * filter on the search field turns arrow, Return and Escape presses into list actions.
 */
#include "Controllers/ContactPickerVC.h"

#include "Extensions/VCardReader.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Table/TableView.h"
#include "Platform/ContactStore.h"
#include "Platform/Strings.h"
#include "Views/FKCellBasic.h"

#include <QBoxLayout>
#include <QCollator>
#include <QEvent>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtConcurrent>

namespace {

// Lower case without accents, so "zoe" finds "Zoë".
QString folded(const QString& text)
{
    // Compatibility decomposition splits an accented letter into its base letter and combining
    // marks, and the loop drops the marks: "Zoë" becomes "Zoe" plus U+0308, then "zoe". Contact
    // text and query must both pass through here, or they would not compare equal.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

// Keeps decimal digits of any script as they stand: "+1 (555) 010" gives "1555010", and text
// without digits gives an empty string.
QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isDigit())
            out.append(c);
    }
    return out;
}

// The line break between the fields keeps a match inside one field, since a query word holds no
// white space: "Ana" and "Li" give "ana\nli", where "nali" is not found.
QString searchNames(const Contact& contact)
{
    return folded(QStringList{contact.givenName, contact.familyName, contact.middleName,
                              contact.formattedName(), contact.organizationName}
                      .join(QLatin1Char('\n')));
}

// The numbers are kept apart in the same way: 12 and 34 give "12\n34", so a search for 23 finds
// nothing.
QString searchDigits(const Contact& contact)
{
    QStringList numbers;
    for (const LabeledValue<QString>& phone : contact.phoneNumbers)
        numbers.append(digitsOf(phone.value));
    return numbers.join(QLatin1Char('\n'));
}

// The words may match in any order and in different fields, but one word without a match rejects
// the contact. An empty list matches everything. For "zoe 555", "zoe" can be found in the names
// and "555" in the digits.
bool entryMatches(const QString& names, const QString& digits, const QStringList& words)
{
    for (const QString& word : words) {
        if (names.contains(word))
            continue;
        const QString wordDigits = digitsOf(word);
        // The empty test is needed because every string contains the empty string: without it, a
        // word with no digits would match every contact.
        if (!wordDigits.isEmpty() && digits.contains(wordDigits))
            continue;
        return false;
    }
    return true;
}

// A blank query gives an empty list, as empty parts are skipped. Folding comes first, which also
// turns a no-break space into a plain one before the split.
QStringList queryWords(const QString& query)
{
    return folded(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

ContactPickerVC::ContactPickerVC(QWidget* parent)
    : ViewController(parent)
{
    setTitle(Strings::text("t_contacts"));
}

// Falls through to the next source whenever one is empty. contactsFromCards() sorts by this text
// too, so changing the order of the sources also reorders the list.
QString ContactPickerVC::displayName(const Contact& contact)
{
    // Trimming removes the joining space when one name is empty: "" and "Smith" give " Smith",
    // then "Smith".
    const QString name =
        QStringList{contact.givenName, contact.familyName}.join(QLatin1Char(' ')).trimmed();
    if (!name.isEmpty())
        return name;
    if (!contact.formattedName().trimmed().isEmpty())
        return contact.formattedName().trimmed();
    if (!contact.organizationName.trimmed().isEmpty())
        return contact.organizationName.trimmed();
    if (!contact.emailAddresses.isEmpty())
        return contact.emailAddresses.first().value;
    if (!contact.phoneNumbers.isEmpty())
        return contact.phoneNumbers.first().value;
    return Strings::text("t_no_data");
}

// Blank numbers are skipped so that no stray commas appear; a contact without numbers gives an
// empty line.
QString ContactPickerVC::phoneLine(const Contact& contact)
{
    QStringList numbers;
    for (const LabeledValue<QString>& phone : contact.phoneNumbers) {
        if (!phone.value.trimmed().isEmpty())
            numbers.append(phone.value.trimmed());
    }
    return numbers.join(QStringLiteral(", "));
}

// Prepares the search text anew on each call, while applyFilter() uses the strings stored in
// Entry. Both end in entryMatches(), so they agree on what matches.
bool ContactPickerVC::matches(const Contact& contact, const QString& query)
{
    return entryMatches(searchNames(contact), searchDigits(contact), queryWords(query));
}

// load() runs this on a worker thread, so it must not touch the picker's widgets or members.
QList<Contact> ContactPickerVC::contactsFromCards(const QList<QByteArray>& cards)
{
    QList<Contact> contacts;
    for (const QByteArray& card : cards)
        contacts.append(VCardReader::read(card));
    // The names are worked out once per contact, not again in each comparison of the sort.
    QList<QString> keys;
    keys.reserve(contacts.size());
    for (const Contact& contact : std::as_const(contacts))
        keys.append(displayName(contact));
    // Positions are sorted, not the contacts, so that keys and contacts stay aligned. Names Zoe,
    // Ana, Bo give the order 1, 2, 0.
    QList<int> order(contacts.size());
    std::iota(order.begin(), order.end(), 0);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numbers inside names compare by value, so "Room 2" comes before "Room 10".
    collator.setNumericMode(true);
    // A stable sort keeps contacts with equal names in the order of their cards.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(keys[a], keys[b]) < 0; });
    QList<Contact> sorted;
    sorted.reserve(contacts.size());
    // Each position occurs once in the order, so no contact is moved from twice.
    for (int index : std::as_const(order))
        sorted.append(std::move(contacts[index]));
    return sorted;
}

void ContactPickerVC::viewDidLoad()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The sheet's own bar, for when it is presented without a navigation controller.
    m_header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(8, 8, 8, 4);
    auto* cancel = new QPushButton(Strings::text("b_cancel"), m_header);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    connect(cancel, &QPushButton::clicked, this, &ContactPickerVC::cancelled);
    m_titleLabel = new Label(title(), m_header);
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(17);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(cancel);
    headerLayout->addWidget(m_titleLabel, 1);
    // An empty space as wide as the Cancel button balances it, which keeps the title in the middle
    // of the bar.
    headerLayout->addSpacing(cancel->sizeHint().width());
    layout->addWidget(m_header);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(Strings::text("t_search_contacts"));
    m_search->setClearButtonEnabled(true);
    m_search->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // The field has the focus while the user types, so the keys that drive the list have to be
    // caught here before the field handles them.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &ContactPickerVC::applyFilter);
    auto* searchRow = new QWidget(this);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(16, 4, 16, 8);
    searchLayout->addWidget(m_search);
    layout->addWidget(searchRow);

    m_table = new TableView(this);
    m_table->registerCell<FKCellBasic>();
    // One height for every row: long lists lay out at once, without measuring.
    m_table->setRowHeight(56);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // Clicking a row must not take the focus from the search field, or the arrow keys would no
    // longer reach eventFilter().
    m_table->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_table, 1);

    // Shares the table's place in the layout: updateMessage() shows one of the two and hides the
    // other.
    m_message = new Label(this);
    m_message->setObjectName(QStringLiteral("messageLabel"));
    m_message->setNumberOfLines(0);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(m_message, 1);

    setFocusProxy(m_search);
    updateAppearance();
    updateMessage();
}

void ContactPickerVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController()) {
        Q_UNUSED(navigation);
        // Inside a navigation controller its bar carries the title and the Cancel item.
        m_header->hide();
        // Adds the item only when there is none, so showing the picker again does not add a second
        // one and an item set by the presenter stays.
        if (navigationItem()->leftBarButtonItems().isEmpty()) {
            auto* cancel = new BarButtonItem(BarButtonItem::SystemItem::Cancel, this);
            connect(cancel, &BarButtonItem::triggered, this, &ContactPickerVC::cancelled);
            navigationItem()->setLeftBarButtonItem(cancel);
        }
    }
    // The address book is read at most once by this path. setContacts() sets the flag as well, so
    // a picker filled beforehand does not read it.
    if (!m_loadStarted)
        load();
}

void ContactPickerVC::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    m_search->setFocus(Qt::OtherFocusReason);
}

// Two steps follow each other without blocking: the store delivers the raw cards, then a worker
// parses them. m_loading stays true through both, so the loading text remains until setContacts().
void ContactPickerVC::load()
{
    m_loadStarted = true;
    m_loading = true;
    updateMessage();
    ContactStore::cardsInBackground(
        this, [this](const QList<QByteArray>& cards, const QString& error) {
            m_error = error;
            // Parsing thousands of cards is done off the interface thread too; the watcher
            // belongs to the picker, so a picker closed meanwhile hears nothing.
            auto* watcher = new QFutureWatcher<QList<Contact>>(this);
            // Connected before setFuture(), so that a parse that ends quickly is not missed.
            connect(watcher, &QFutureWatcher<QList<Contact>>::finished, this, [this, watcher] {
                watcher->deleteLater();
                // If setContacts() was called while the parse ran, m_loading is already false; the
                // late result is dropped and does not replace those contacts.
                if (!m_loading)
                    return;
                setContacts(watcher->result());
                emit loaded();
            });
            // The cards are captured by value because the worker runs on after this callback, and
            // its reference, are gone.
            watcher->setFuture(QtConcurrent::run([cards] { return contactsFromCards(cards); }));
        });
}

// Keeps the order of the given list. Names and digits are prepared here once, so that each
// keystroke only compares strings.
void ContactPickerVC::setContacts(const QList<Contact>& contacts)
{
    m_loadStarted = true;
    m_loading = false;
    m_all.clear();
    m_all.reserve(contacts.size());
    for (const Contact& contact : contacts)
        m_all.append(Entry{contact, searchNames(contact), searchDigits(contact)});
    // applyFilter() does nothing without a table, so the view has to exist first. Until it has
    // run, m_visible may still hold positions of the previous list.
    loadViewIfNeeded();
    applyFilter();
}

QString ContactPickerVC::filterText() const
{
    return m_search ? m_search->text() : QString();
}

void ContactPickerVC::setFilterText(const QString& text)
{
    loadViewIfNeeded();
    m_search->setText(text);
}

QList<Contact> ContactPickerVC::visibleContacts() const
{
    QList<Contact> contacts;
    for (int index : m_visible)
        contacts.append(m_all.at(index).contact);
    return contacts;
}

// Rebuilds m_visible from scratch in the order of m_all. If contacts 0 and 2 of three match, it
// holds 0, 2, and row 1 shows contact 2.
void ContactPickerVC::applyFilter()
{
    // The search field's signal is connected before the table is created, so the table may still
    // be missing.
    if (!m_table)
        return;
    const QStringList words = queryWords(m_search->text());
    m_visible.clear();
    for (int i = 0; i < m_all.size(); ++i) {
        if (words.isEmpty() || entryMatches(m_all[i].names, m_all[i].digits, words))
            m_visible.append(i);
    }
    // Cleared before the reload, because cellForRow() reads it to highlight a row and the old
    // number may now stand for another contact.
    m_selectedRow = -1;
    m_table->reloadData();
    m_table->setContentOffset(0);
    updateMessage();
}

// The order of the tests matters: loading comes before everything, the store's error shows only
// when there are no contacts at all, and "nothing found" means that contacts exist but the filter
// hides them. An empty text brings the table back.
void ContactPickerVC::updateMessage()
{
    if (!m_message)
        return;
    QString text;
    if (m_loading)
        text = Strings::text("t_loading");
    else if (m_visible.isEmpty() && !m_error.isEmpty() && m_all.isEmpty())
        text = m_error;
    else if (m_visible.isEmpty() && m_all.isEmpty())
        text = Strings::text("t_no_contacts");
    else if (m_visible.isEmpty())
        text = Strings::text("msg_nothing_found");
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    m_table->setVisible(text.isEmpty());
}

// isHidden() is true only for a widget hidden itself, so the message can be read even while the
// whole picker is off screen.
QString ContactPickerVC::message() const
{
    return m_message && !m_message->isHidden() ? m_message->text() : QString();
}

int ContactPickerVC::numberOfRows(TableView*, int)
{
    return int(m_visible.size());
}

// Cells are reused, so texts, colours and highlight are set every time; anything skipped would
// show the previous row's state. The cast relies on FKCellBasic being the class registered in
// viewDidLoad().
TableViewCell* ContactPickerVC::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<FKCellBasic*>(
        tableView->dequeueReusableCell(FKCellBasic::reuseIdentifier(), indexPath));
    const Contact& contact = m_all.at(m_visible.at(indexPath.row)).contact;
    if (cell->imageViewIcon())
        cell->imageViewIcon()->hide();
    if (cell->labelTitle()) {
        cell->labelTitle()->setText(displayName(contact));
        cell->labelTitle()->setTextColor(Appearance::label(this));
    }
    if (cell->labelSubtitle()) {
        cell->labelSubtitle()->setText(phoneLine(contact));
        cell->labelSubtitle()->setTextColor(Appearance::secondaryLabel(this));
    }
    // The row chosen with the arrow keys shows as held.
    cell->setHighlighted(indexPath.row == m_selectedRow, false);
    cell->setSeparatorVisible(true, 16);
    return cell;
}

void ContactPickerVC::didSelectRow(TableView*, const IndexPath& indexPath)
{
    pickRow(indexPath.row);
}

// Out-of-range rows are ignored. The signal passes a reference into m_all, so a receiver that
// needs the contact later must keep a copy.
void ContactPickerVC::pickRow(int row)
{
    if (row < 0 || row >= m_visible.size())
        return;
    emit contactPicked(m_all.at(m_visible.at(row)).contact);
}

bool ContactPickerVC::pickSelected()
{
    int row = m_selectedRow;
    if (row < 0 && m_visible.size() == 1)
        row = 0;
    if (row < 0 || row >= m_visible.size())
        return false;
    pickRow(row);
    return true;
}

// With nothing selected, a step down starts at the first row and a step up at the last. Otherwise
// the result is held within the list: in 25 rows, 10 down from row 20 gives 30, cut to 24.
void ContactPickerVC::moveSelection(int step)
{
    if (m_visible.isEmpty())
        return;
    const int row = std::clamp(m_selectedRow < 0 ? (step > 0 ? 0 : int(m_visible.size()) - 1)
                                                 : m_selectedRow + step,
                               0, int(m_visible.size()) - 1);
    if (TableViewCell* previous = m_table->cellForRow(IndexPath{0, m_selectedRow}))
        previous->setHighlighted(false, false);
    // Set before scrolling, so that a cell filled on the way already gets the right highlight from
    // cellForRow().
    m_selectedRow = row;
    m_table->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::None, false);
    // The layout is brought up to date before the cell is asked for, as the row may only just have
    // scrolled in.
    m_table->layoutIfNeeded();
    if (TableViewCell* current = m_table->cellForRow(IndexPath{0, row}))
        current->setHighlighted(true, false);
}

// Returning true keeps a key from the search field; all other keys go on to it as normal typing.
// Return is consumed even when pickSelected() finds nothing to pick.
bool ContactPickerVC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            moveSelection(1);
            return true;
        case Qt::Key_Up:
            moveSelection(-1);
            return true;
        case Qt::Key_PageDown:
            moveSelection(10);
            return true;
        case Qt::Key_PageUp:
            moveSelection(-10);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pickSelected();
            return true;
        case Qt::Key_Escape:
            emit cancelled();
            return true;
        default:
            break;
        }
    }
    return ViewController::eventFilter(watched, event);
}

// Handles Escape when the focus is not in the search field; there, eventFilter() has already
// consumed it.
void ContactPickerVC::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    ViewController::keyPressEvent(event);
}

void ContactPickerVC::changeEvent(QEvent* event)
{
    ViewController::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateAppearance();
}

void ContactPickerVC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Appearance::background(this));
}

void ContactPickerVC::updateAppearance()
{
    // A palette change can arrive before viewDidLoad() has created the widgets.
    if (!m_search)
        return;
    const bool dark = Appearance::isDark(this);
    update();
    m_message->setTextColor(Appearance::secondaryLabel(this));
    m_search->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; border-radius: 10px; padding: 8px 10px;"
                       " font-size: 16px; background: %1; color: %2; }")
            .arg(dark ? QStringLiteral("#1C1C1E") : QStringLiteral("#EFEFF0"),
                 Appearance::label(this).name()));
    if (auto* cancel = m_header->findChild<QPushButton*>(QStringLiteral("cancelButton"))) {
        cancel->setStyleSheet(
            QStringLiteral("QPushButton { border: none; color: %1; font-size: 17px;"
                           " padding: 6px 8px; }")
                .arg(AppColors::accentBlue().name()));
    }
}
