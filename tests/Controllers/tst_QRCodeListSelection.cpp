/*
 * Drives the list of codes in a shown window with simulated clicks and keys, and checks selecting,
 * deleting with undo, exporting, copying, sharing and marking favourites. Before each test the
 * shared store is emptied and filled with the same five codes. The test then builds a Screen on
 * them and compares the outcome with the store, the list and the selection. Alerts reach the tests
 * through a presentation hook, and time through a steady clock that they move by hand, so the code
 * must be deleted and undone in the order the toast expects without real waiting.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeListSelection.h"
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/SharePresenter.h"
#include "Kit/Popups/UndoToast.h"
#include "Managers/CodeArchive.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/Style.h"
#include "Platform/Clock.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRCellCode.h"
#include "fakes/Kit/Popups/RecordingSharePresenter.h"
#include "support/GlimmetTest.h"

#include <QClipboard>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Saves at once, so the code is in the store before a Screen is built on it. The timestamp decides
// the row: 400 stands above 300 in the list.
std::shared_ptr<Code> add(const QString& text, double timestamp, QRCodeType type = QRCodeType::qr)
{
    ManagedObjectContext* context = AMCoreData::context();
    auto code = context->insert<Code>();
    code->setRawValue(text);
    code->setType(type);
    code->setTimestamp(timestamp);
    code->save();
    return code;
}

// Every field of the codes, place and colours included, in the store's order.
QStringList storeContents()
{
    QStringList list;
    for (const auto& code : AMCoreData::fetch<Code>(AMCoreData::context()))
        list << QString::fromUtf8(
            QJsonDocument(CodeArchive::toJson(*code)).toJson(QJsonDocument::Compact));
    // Sorting makes two snapshots comparable: a code that was deleted and brought back may be
    // fetched at another place, and only its contents should count.
    list.sort();
    return list;
}

// Runs SQL over a second connection to the store's file, past the context, which learns nothing of
// it. A failed check leaves only this helper; the calling test runs on and is marked as failed.
void rawExec(const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(AMCoreData::storePath().toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closed before the result is checked, because a failing QCOMPARE returns and would leave the
    // connection open.
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

// RFC 4180, strictly: CRLF after every record, quotes only around whole fields, doubled
// inside them, and every record as wide as the header. Fails the test on anything else.
QList<QStringList> parseCsvStrictly(const QByteArray& bytes)
{
    // The scan goes byte by byte and decodes a field only when it is complete. That works for
    // UTF-8, where no byte of a multi-byte character equals a quote, a comma, CR or LF. An error
    // gives an empty list, as empty input does, so the caller has to check the number of records.
    QList<QStringList> records;
    QStringList record;
    QByteArray field;
    qsizetype i = 0;
    // True only between an opening quote and its closing one; fieldStarted stays true until the
    // field ends, so that a quote cannot open the same field twice.
    bool quoted = false;
    bool fieldStarted = false;
    const auto endField = [&] {
        record << QString::fromUtf8(field);
        field.clear();
        quoted = false;
        fieldStarted = false;
    };
    while (i < bytes.size()) {
        const char c = bytes.at(i);
        // Between quotes, commas and line breaks are plain data, and two quotes stand for one. The
        // bytes "a, ""b""" with their outer quotes become the field a, "b" and end no record.
        if (quoted) {
            if (c == '"') {
                if (i + 1 < bytes.size() && bytes.at(i + 1) == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                quoted = false;
                ++i;
                // A zero byte stands for the end of the input and is refused like any other wrong
                // follower, since even the last field needs its CRLF.
                const char next = i < bytes.size() ? bytes.at(i) : '\0';
                if (next != ',' && next != '\r') {
                    qWarning("text after a closing quote");
                    return {};
                }
                continue;
            }
            field += c;
            ++i;
            continue;
        }
        if (c == '"') {
            // A quote may only be the first byte of a field, so ab"c is refused here.
            if (fieldStarted || !field.isEmpty()) {
                qWarning("a quote inside an unquoted field");
                return {};
            }
            quoted = true;
            fieldStarted = true;
            ++i;
        } else if (c == ',') {
            endField();
            ++i;
        } else if (c == '\r') {
            if (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n') {
                qWarning("CR without LF");
                return {};
            }
            // The last field of a record has no comma after it, so CRLF closes the field first and
            // then the record. An empty last field is kept this way and still counts towards the
            // width.
            endField();
            records << record;
            record.clear();
            i += 2;
        } else if (c == '\n') {
            qWarning("a bare LF outside quotes");
            return {};
        } else {
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    // After a final CRLF all three are empty. Anything left over means a cut-off record: input
    // ending in "a," has one finished field in the record and stops here.
    if (quoted || !record.isEmpty() || !field.isEmpty()) {
        qWarning("the last record does not end with CRLF");
        return {};
    }
    // With no records the loop does not run, so first() is not called on an empty list.
    for (const QStringList& r : std::as_const(records)) {
        if (r.size() != records.first().size()) {
            qWarning("records of different widths");
            return {};
        }
    }
    return records;
}

// The list screen inside a navigation controller and a visible window, as the mouse events need
// real geometry. Build it after the store is filled; the tests take row numbers from the list as
// it stands then.
struct Screen
{
    AppWindow window;
    QRNavigationController* navigation;
    QRCodeListTVC* list;

    Screen()
    {
        list = qobject_cast<QRCodeListTVC*>(
            Storyboard::main().instantiateViewController(QStringLiteral("QRCodeListTVC")));
        navigation = new QRNavigationController;
        navigation->setViewControllers({list});
        window.setRootViewController(navigation);
        window.resize(390, 844);
        window.show();
        list->tableView()->layoutIfNeeded();
    }
    // Lays the table out first, so that after a delete or an undo the row is looked up in its
    // current state. The result is null if there is no such cell or it is of another type.
    QRCellCode* cell(int row) const
    {
        list->tableView()->layoutIfNeeded();
        return qobject_cast<QRCellCode*>(list->tableView()->cellForRow(IndexPath{0, row}));
    }
    // Fetches the cell anew for each click instead of keeping a pointer across changes of the
    // list. Callers wait for the resulting count with QTRY_COMPARE, so the effect need not be
    // there when this returns.
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QRCellCode* c = cell(row);
        QVERIFY(c);
        QWidget* card = c->subContentView();
        QTest::mouseClick(card, Qt::LeftButton, modifiers, card->rect().center());
    }
    QRCodeListSelection* selection() const { return list->selection(); }
    // Gives the checked codes in the order of the list passed in, not in the order of the clicks.
    // Each code must have a text, because the optional is dereferenced unchecked; add() sets one.
    QStringList checkedTexts() const
    {
        QStringList texts;
        for (const auto& code : selection()->selectedCodes(list->codes()))
            texts << *code->rawValue();
        return texts;
    }
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function, so the tests do not depend
// on each other's codes. The alerts are held by QPointer, which turns null when an alert is
// deleted.
class TestQRCodeListSelection : public QObject
{
    Q_OBJECT

    QList<QPointer<AlertController>> m_alerts;
    QTemporaryDir m_dir;
    // What the steady clock reports, in milliseconds. Adding to it lets the undo time run out at
    // once.
    qint64 m_steadyMs = 0;

private slots:
    // Runs once. Animations are made instant so that checks need not wait for them, and the hook
    // records every presented alert so that a test can answer it with triggerAction().
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
        MainStoryboard::registerScreens();
        Settings::shared().setNextPromo(100);
        AlertController::setPresentationHook([this](AlertController* alert) { m_alerts << alert; });
    }

    // Leaves rows 0 to 3 as "four", "three", "two…" and "one". The tests rely on these rows and on
    // the counts, so a code added here changes the expected numbers in many of them.
    void init()
    {
        m_steadyMs = 1'000'000;
        Clock::setSteadySource([this] { return m_steadyMs; });
        m_alerts.clear();
        ManagedObjectContext* context = AMCoreData::context();
        for (const auto& code : context->fetch<Code>())
            context->deleteObject(code);
        QVERIFY(context->save());
        // Newest first in the list: "four", "three", "two", "one".
        add(QStringLiteral("one"), 100);
        // Comma, quotes and a line break in one text: the characters that CSV has to quote. The
        // place and the colour below give undo related records to restore as well.
        auto two = add(QStringLiteral("two, \"quoted\"\nsecond line"), 200);
        auto location = AMCoreData::context()->insert<Location>();
        location->setLat(52.5);
        location->setLon(13.4);
        location->setAddress(QStringLiteral("Unter den Linden 1"));
        two->setLocation(location);
        auto style = AMCoreData::context()->insert<Style>();
        style->setForeground(QStringLiteral("#1C4E80"));
        two->setStyle(style);
        two->setFavorite(true);
        two->save();
        add(QStringLiteral("three"), 300);
        add(QStringLiteral("four"), 400);
        // With this one the store holds five codes while the list shows four, which is why the
        // tests expect different numbers from storeContents() and codes().
        add(QStringLiteral("a barcode"), 500, QRCodeType::bar);
    }

    // The source set in init() captures this object, so it is taken away again after each test.
    void cleanup() { Clock::setSteadySource({}); }

    void selectButtonMarksAndCounts()
    {
        Screen screen;
        QVERIFY(!screen.selection()->isActive());
        QCOMPARE(screen.cell(0)->selectionMark(), QRCellCode::SelectionMark::None);
        screen.list->selectButton()->trigger();
        QVERIFY(screen.selection()->isActive());
        QCOMPARE(screen.cell(0)->selectionMark(), QRCellCode::SelectionMark::Unchecked);
        QVERIFY(screen.selection()->actionBar()->isVisible());
        // With nothing checked there is nothing to delete, so the button has to be off until the
        // first row is checked.
        QVERIFY(!screen.selection()->actionButton(QStringLiteral("selectionDelete"))->isEnabled());

        screen.click(1);
        QTRY_COMPARE(screen.selection()->count(), 1);
        screen.click(3);
        QTRY_COMPARE(screen.selection()->count(), 2);
        QCOMPARE(screen.cell(1)->selectionMark(), QRCellCode::SelectionMark::Checked);
        QCOMPARE(screen.cell(0)->selectionMark(), QRCellCode::SelectionMark::Unchecked);
        QCOMPARE(screen.list->title(), Strings::text("t_n_selected", 2));
        QCOMPARE(screen.checkedTexts(), (QStringList{"three", "one"}));
        QVERIFY(screen.selection()->actionButton(QStringLiteral("selectionDelete"))->isEnabled());
        // Tapping a checked row unchecks it.
        screen.click(1);
        QTRY_COMPARE(screen.selection()->count(), 1);
    }

    void modifiersAndKeys()
    {
        Screen screen;
        // Ctrl+click starts selecting without the button; Shift+click checks the range.
        screen.click(0, Qt::ControlModifier);
        QTRY_COMPARE(screen.selection()->count(), 1);
        QVERIFY(screen.selection()->isActive());
        // The range runs from the row clicked last, 0, to row 2 with both ends included: three
        // codes.
        screen.click(2, Qt::ShiftModifier);
        QTRY_COMPARE(screen.selection()->count(), 3);
        QCOMPARE(screen.checkedTexts(),
                 (QStringList{"four", "three", "two, \"quoted\"\nsecond line"}));

        screen.list->tableView()->setFocus();
        QTest::keyClick(screen.list->tableView(), Qt::Key_Escape);
        QVERIFY(!screen.selection()->isActive());
        QCOMPARE(screen.selection()->count(), 0);
        QCOMPARE(screen.list->title(), Strings::text("t_qrcodes"));
        QCOMPARE(screen.cell(0)->selectionMark(), QRCellCode::SelectionMark::None);

        // Selecting was ended by Escape just before, so this shows that Ctrl+A starts it by itself
        // and does not need the button.
        QTest::keyClick(screen.list->tableView(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(screen.selection()->isActive());
        QCOMPARE(screen.selection()->count(), 4); // the barcode is not in this list
        // Escape from the bar's buttons too.
        Button* copy = screen.selection()->actionButton(QStringLiteral("selectionCopy"));
        copy->setFocus();
        QTest::keyClick(copy, Qt::Key_Escape);
        QVERIFY(!screen.selection()->isActive());
    }

    void longPressStartsSelecting()
    {
        Screen screen;
        QWidget* card = screen.cell(1)->subContentView();
        QTest::mousePress(card, Qt::LeftButton, {}, card->rect().center());
        // The button stays down while this wait runs the event loop; that is what lets the press
        // become a long press.
        QTRY_VERIFY(screen.selection()->isActive());
        QTest::mouseRelease(card, Qt::LeftButton, {}, card->rect().center());
        // The release is no tap: the row stays checked, and no code page opens.
        QTRY_COMPARE(screen.list->presentedViewController(), nullptr);
        // The long press has checked row 1, and this click adds row 2, which makes two. Had the
        // release counted as a tap, it would have unchecked row 1 and the count would stop at one.
        screen.click(2);
        QTRY_COMPARE(screen.selection()->count(), 2);
        QCOMPARE(screen.checkedTexts(), (QStringList{"three", "two, \"quoted\"\nsecond line"}));
    }

    void deleteThenUndoRestoresTheSameRecords()
    {
        Screen screen;
        // Drawn rows give their codes the default colours first.
        const QStringList before = storeContents();
        screen.list->selectButton()->trigger();
        screen.click(0);
        // Row 2 is the code with a place and a style, so the comparison after the undo covers
        // these too.
        screen.click(2);
        QTRY_COMPARE(screen.selection()->count(), 2);
        screen.selection()->actionButton(QStringLiteral("selectionDelete"))->click();
        QCOMPARE(m_alerts.size(), 1);
        QCOMPARE(m_alerts.first()->message(), Strings::text("msg_delete_codes", 2));
        QVERIFY(m_alerts.first()->triggerAction(Strings::text("b_delete")));

        // Two of five codes are gone from the store and two of four from the list; the barcode
        // stays in the store only.
        QCOMPARE(storeContents().size(), 3);
        QCOMPARE(screen.list->codes().size(), 2);
        QVERIFY(!screen.selection()->isActive());
        UndoToast* toast = UndoToast::current(screen.list);
        QVERIFY(toast);
        QCOMPARE(toast->message(), Strings::text("t_codes_deleted", 2));
        QCOMPARE(toast->timer().interval(), 5000);
        toast->actionButton()->click();
        QCOMPARE(storeContents(), before);
        QCOMPARE(screen.list->codes().size(), 4);
        QVERIFY(!UndoToast::current(screen.list));

        // Without undo the codes stay deleted when the time is up.
        screen.click(0, Qt::ControlModifier);
        QTRY_COMPARE(screen.selection()->count(), 1);
        screen.selection()->deleteSelected();
        QVERIFY(m_alerts.last()->triggerAction(Strings::text("b_delete")));
        // Both steps are needed: the clock says that the time is up, and the restarted timer makes
        // the toast look at it. A timer that fires while the clock is still early leaves the toast
        // in place.
        m_steadyMs += UndoToast::displayMs;
        UndoToast::current(screen.list)->timer().start(0);
        QTRY_VERIFY(!UndoToast::current(screen.list));
        QCOMPARE(storeContents().size(), 4);
    }

    // Undo within the five seconds always undoes, whenever the toast's timer fires: the
    // steady clock says when the time is up, and a press on Undo begun in time is answered
    // when it ends. Three codes deleted, as with the selection.
    void undoInTimeWinsOverTheTimer_data()
    {
        // Times count from the moment the toast appears. A press at 4900 is in time, so it holds
        // the toast past 5000 and the release decides: on the button it undoes, beside it the
        // delete stands. At exactly 5000 without a press the time is already up.
        QTest::addColumn<int>("pressAtMs"); // -1: a plain click, after the timer
        QTest::addColumn<int>("timerAtMs");
        QTest::addColumn<bool>("releaseOnUndo");
        QTest::addColumn<bool>("undone");
        QTest::newRow("timer early, click at 3 s") << -1 << 3000 << true << true;
        QTest::newRow("held across the end") << 4900 << 5100 << true << true;
        QTest::newRow("time up") << -1 << 5000 << false << false;
        QTest::newRow("held, let go beside Undo") << 4900 << 5100 << false << false;
    }

    void undoInTimeWinsOverTheTimer()
    {
        QFETCH(int, pressAtMs);
        QFETCH(int, timerAtMs);
        QFETCH(bool, releaseOnUndo);
        QFETCH(bool, undone);
        Screen screen;
        const QStringList before = storeContents();
        screen.list->selectButton()->trigger();
        for (const int row : {0, 1, 2})
            screen.click(row);
        QTRY_COMPARE(screen.selection()->count(), 3);
        screen.selection()->deleteSelected();
        QVERIFY(m_alerts.last()->triggerAction(Strings::text("b_delete")));
        QCOMPARE(storeContents().size(), 2);
        QPointer<UndoToast> toast = UndoToast::current(screen.list);
        QVERIFY(toast);
        QCOMPARE(toast->message(), Strings::text("t_codes_deleted", 3));
        // The clock has not moved since the toast appeared, so this is its starting time.
        const qint64 shown = m_steadyMs;
        QPushButton* button = toast->actionButton();

        // Only the press is sent here; the button is still held down when the timer fires below.
        if (pressAtMs >= 0) {
            m_steadyMs = shown + pressAtMs;
            QTest::mousePress(button, Qt::LeftButton);
        }
        m_steadyMs = shown + timerAtMs;
        QSignalSpy fired(&toast->timer(), &QTimer::timeout);
        // Restarted with no delay, the timer fires on the next turn of the event loop, whatever
        // its real interval. The wait on the spy makes sure it has fired before the toast is
        // examined.
        toast->timer().start(0);
        QTRY_COMPARE(fired.size(), 1);
        QCoreApplication::processEvents();
        // Only the "time up" row comes this way. In the other three the toast must outlive the
        // timer, because the clock is early or a press is pending.
        if (timerAtMs >= UndoToast::displayMs && pressAtMs < 0) {
            QVERIFY(!UndoToast::current(screen.list));
        } else {
            QVERIFY(toast);
            QCOMPARE(UndoToast::current(screen.list), toast.data());
            // The release at (-40, -40) lies outside the button, so Qt counts it as no click. The
            // toast still has to go afterwards, as the time has passed by then.
            if (pressAtMs < 0)
                QTest::mouseClick(button, Qt::LeftButton);
            else if (releaseOnUndo)
                QTest::mouseRelease(button, Qt::LeftButton);
            else
                QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-40, -40));
            QTRY_VERIFY(!UndoToast::current(screen.list));
        }
        // Three of the five codes were deleted, so two remain unless the undo brought them back.
        QCOMPARE(storeContents().size(), undone ? 5 : 2);
        if (undone)
            QCOMPARE(storeContents(), before);
    }

    void failedDeleteLosesNothingAndSaysSo()
    {
        Screen screen;
        const QStringList before = storeContents();
        screen.list->selectButton()->trigger();
        screen.click(0);
        screen.click(1);
        QTRY_COMPARE(screen.selection()->count(), 2);
        // The trigger refuses to delete "three" but not "four", the other checked code. The delete
        // therefore fails partway, and the checks below show that "four" is kept too.
        rawExec("CREATE TRIGGER keep BEFORE DELETE ON Code WHEN OLD.rawValue = 'three' "
                "BEGIN SELECT RAISE(ABORT, 'kept by test'); END");
        screen.selection()->deleteSelected();
        QVERIFY(m_alerts.last()->triggerAction(Strings::text("b_delete")));
        // Dropped before the results are checked, so that a failing check there does not leave the
        // trigger in the store for the tests that follow.
        rawExec("DROP TRIGGER keep");
        // The last alert is now the error, presented after the question that was answered above.
        QCOMPARE(m_alerts.last()->title(), Strings::text("t_error"));
        QVERIFY(m_alerts.last()->message().contains(QStringLiteral("kept by test")));
        QCOMPARE(storeContents(), before);
        QCOMPARE(screen.list->codes().size(), 4);
        QCOMPARE(screen.selection()->count(), 2);
        QVERIFY(!UndoToast::current(screen.list));
        // A later save does not carry out the failed delete.
        AMCoreData::context()->fetch<Code>().first()->setFavorite(true);
        QVERIFY(AMCoreData::context()->save());
        QCOMPARE(AMCoreData::fetch<Code>(AMCoreData::context()).size(), 5);
    }

    void exportsReadBack_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::newRow("CSV") << true;
        QTest::newRow("JSON") << false;
    }
    void exportsReadBack()
    {
        QFETCH(bool, csv);
        Screen screen;
        screen.list->selectButton()->trigger();
        // Clicked from the bottom up on purpose of the order check at the end: row 2 first, then
        // row 0.
        screen.click(2);
        screen.click(0);
        QTRY_COMPARE(screen.selection()->count(), 2);
        screen.selection()
            ->actionButton(csv ? QStringLiteral("selectionExportCsv")
                               : QStringLiteral("selectionExportJson"))
            ->click();
        auto* dialog = screen.list->findChild<QFileDialog*>(QStringLiteral("exportDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        const QString path =
            m_dir.filePath(csv ? QStringLiteral("codes.csv") : QStringLiteral("codes.json"));
        // Sends the dialog's signal directly with a path in the temporary directory, so no file
        // has to be picked in the dialog.
        emit dialog->fileSelected(path);
        dialog->close();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QStringList texts;
        if (csv) {
            const QList<QStringList> records = parseCsvStrictly(bytes);
            // The header and two codes. The line break inside the quoted text must not add a
            // record, and a parse error, which gives an empty list, fails here before first() is
            // called.
            QCOMPARE(records.size(), 3);
            // Looked up by its name in the header, so the test does not depend on the order of the
            // columns.
            const qsizetype column = records.first().indexOf(QStringLiteral("text"));
            QVERIFY(column >= 0);
            for (const QStringList& record : records.mid(1))
                texts << record.at(column);
        } else {
            QJsonParseError error;
            // Unreadable JSON gives an empty array; the error check that follows then reports the
            // cause.
            const QJsonArray array = QJsonDocument::fromJson(bytes, &error).array();
            QCOMPARE(error.error, QJsonParseError::NoError);
            for (const QJsonValue& value : array)
                texts << value.toObject().value(QLatin1String("text")).toString();
        }
        // In the list's order, whatever the order of the clicks.
        QCOMPARE(texts, (QStringList{"four", "two, \"quoted\"\nsecond line"}));
        QVERIFY(m_alerts.isEmpty());
    }

    void copyAndShareTexts()
    {
        Screen screen;
        screen.list->selectAllButton()->trigger();
        screen.selection()->actionButton(QStringLiteral("selectionCopy"))->click();
        // Codes are joined by a line feed and line feeds inside a text are kept, so four codes
        // make five lines.
        const QString all = QStringLiteral("four\nthree\ntwo, \"quoted\"\nsecond line\none");
        QCOMPARE(QGuiApplication::clipboard()->text(), all);

        auto recorder = std::make_unique<RecordingSharePresenter>();
        // The raw pointer is taken before the recorder is moved into the SharePresenter, as the
        // unique_ptr is empty afterwards.
        RecordingSharePresenter* shares = recorder.get();
        SharePresenter::setCurrent(std::move(recorder));
        // Nothing is selected anew here, so copying must have left the four codes checked.
        screen.selection()->actionButton(QStringLiteral("selectionShare"))->click();
        QCOMPARE(shares->requests.size(), 1);
        const QUrl url = shares->requests.first().url;
        QVERIFY(url.isLocalFile());
        QVERIFY(url.toLocalFile().endsWith(QStringLiteral(".txt")));
        QFile file(url.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The shared file has the copied text plus one closing line feed, which the clipboard does
        // not get.
        QCOMPARE(QString::fromUtf8(file.readAll()), all + QLatin1Char('\n'));
        SharePresenter::setCurrent(nullptr);
    }

    void favouritesOfTheSelection()
    {
        Screen screen;
        screen.list->selectAllButton()->trigger();
        // "two…" is a favourite from the start and the others are not. The action has to set the
        // mark rather than flip it, or this code would lose its star.
        screen.selection()->actionButton(QStringLiteral("selectionFavorite"))->click();
        for (const auto& code : screen.list->codes())
            QVERIFY(code->favorite());
        // Works on the same selection, so marking must not have ended it.
        screen.selection()->actionButton(QStringLiteral("selectionUnfavorite"))->click();
        for (const auto& code : screen.list->codes())
            QVERIFY(!code->favorite());
        QVERIFY(m_alerts.isEmpty());
    }
};

GLIMMET_TEST_MAIN(TestQRCodeListSelection)
#include "tst_QRCodeListSelection.moc"
