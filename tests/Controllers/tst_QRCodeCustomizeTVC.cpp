/*
 * Checks the colour editor of a code in three places: the rows on screen, the Style record in the
 * shared context, and the store file. savedCode() makes the starting record, Editor pushes the
 * screen over another one, and storedColors() reads the file through a second context, so a change
 * that is only in memory cannot pass for a stored one. A colour goes from a tapped row to the
 * picker, from there into the record, and reaches the file later, by a reset or by leaving the
 * editor in view mode.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeCustomizeTVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/ColorPicker.h"
#include "Kit/Controls/ColorPickerViewController.h"
#include "Kit/Controls/HexColorField.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Drawing/ViewTag.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Style.h"
#include "Platform/HexColor.h"
#include "Platform/Strings.h"
#include "Views/FKCellBasic.h"
#include "Views/QRCellButton.h"
#include "Views/QRCellImage.h"
#include "Views/QRGradientButton.h"
#include "support/GlimmetTest.h"

#include <QTest>

namespace {

// What the store file holds for a code, read through a connection of its own.
struct Stored
{
    // Stays false when the store does not open, when the code is not there exactly once, or when
    // it has no style. The colours are then empty strings, which match none of the expected
    // values.
    bool found = false;
    QString background;
    QString foreground;
};

Stored storedColors(qint64 codeId)
{
    StoreError error;
    std::unique_ptr<ManagedObjectContext> other =
        ManagedObjectContext::open(AMCoreData::storePath(), &error);
    Stored stored;
    if (!other)
        return stored;
    // The second context builds Code objects of its own, so the code is matched by its id and not
    // by its pointer.
    const auto codes =
        other->fetch<Code>([codeId](const Code& c) { return c.objectID() == codeId; });
    if (codes.size() != 1 || !codes.first()->style())
        return stored;
    const auto& code = codes.first();
    stored.found = true;
    // A colour that is not set is reported as an empty string. The texts are held by the result
    // itself, so they stay usable after the second context is closed on return.
    stored.background = code->style()->background().value_or(QString());
    stored.foreground = code->style()->foreground().value_or(QString());
    return stored;
}

// Without any colour the code gets no Style at all, which is the case the default colours are for.
// With just one given, the other stays unset in the new Style. The save puts the starting colours
// into the file, where later reads compare against them.
std::shared_ptr<Code> savedCode(const QString& text, const std::optional<QString>& background = {},
                                const std::optional<QString>& foreground = {})
{
    ManagedObjectContext* context = AMCoreData::context();
    auto code = context->insert<Code>();
    code->setRawValue(text);
    code->setType(QRCodeType::qr);
    // Tests for a given colour, not for a readable one, so a text such as "not a colour" is stored
    // as it stands.
    if (background || foreground) {
        auto style = context->insert<Style>();
        style->setBackground(background);
        style->setForeground(foreground);
        code->setStyle(style);
    }
    code->save();
    return code;
}

// The editor pushed over another screen in a phone-sized window, as the code page does.
struct Editor
{
    AppWindow window;
    // The plain screen at the bottom gives the editor something to be popped back to, which the
    // tests of leaving need.
    NavigationController* navigation = new NavigationController(new ViewController);
    QRCodeCustomizeTVC* editor = new QRCodeCustomizeTVC;

    explicit Editor(const std::shared_ptr<Code>& code, QRCodeTVCMode mode = QRCodeTVCMode::view)
    {
        window.resize(390, 844);
        window.setRootViewController(navigation);
        window.show();
        // Code and mode are set before the push, so the editor has both by the time it is shown.
        // The layout at the end makes the rows ready for the first lookup.
        editor->setCode(code);
        editor->setMode(mode);
        navigation->pushViewController(editor, false);
        editor->tableView()->layoutIfNeeded();
    }

    // Each section has a single row, so the section alone names the cell. Layout is brought up to
    // date first, since a picked colour or a reset may have changed the rows.
    TableViewCell* cell(QRCodeCustomizeSection section) const
    {
        editor->tableView()->layoutIfNeeded();
        return editor->tableView()->cellForRow({int(section), 0});
    }

    void tap(QRCodeCustomizeSection section) const
    {
        TableViewCell* row = cell(section);
        QVERIFY(row);
        // The event is sent to the content view itself, so on the reset row it counts as a tap on
        // the row and does not press the button inside.
        QTest::mouseClick(row->contentView(), Qt::LeftButton, {}, QPoint(30, 10));
    }

    // Null when the screen on top is not a picker, which is how a test sees whether a tap opened
    // one.
    ColorPickerViewController* picker() const
    {
        return qobject_cast<ColorPickerViewController*>(navigation->topViewController());
    }

    // Types the colour into the picker's text field, as a user would.
    void pick(const QColor& color) const
    {
        // A picker must be on top here, so tap() on a colour row comes first; the pointer is used
        // without a check.
        HexColorField* field = picker()->colorPicker()->hexField();
        field->selectAll();
        // The colour is typed with its alpha, as eight digits with the alpha last: QColor(16, 115,
        // 255) becomes "#1073FFFF". Return then completes the entry.
        QTest::keyClicks(field, HexColor::write(color, true));
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Takes off one screen per call: the first leaves the picker for the editor, a second leaves
    // the editor itself.
    void back() const { navigation->popViewController(false); }
};

} // namespace

// Lets the two enums be used as column types in the data tables below.
Q_DECLARE_METATYPE(QRCodeCustomizeSection)
Q_DECLARE_METATYPE(QRCodeTVCMode)

class TestQRCodeCustomizeTVC : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        // Screens opened by a tap are looked up on the very next line without waiting, so no
        // animation may still be running.
        Animator::setInstant(true);
    }

    void registeredUnderItsIdentifier()
    {
        MainStoryboard::registerScreens();
        std::unique_ptr<ViewController> screen(
            Storyboard::main().instantiateViewController(QStringLiteral("QRCodeCustomizeTVC")));
        QVERIFY(qobject_cast<QRCodeCustomizeTVC*>(screen.get()));
    }

    // The defaults are written to the file as soon as the editor opens, even in add mode, where
    // picked colours are not stored on leaving.
    void codeWithoutStyleGetsTheDefaultStored()
    {
        auto code = savedCode(QStringLiteral("no style yet"));
        QVERIFY(!code->style());
        Editor e(code, QRCodeTVCMode::add);
        QVERIFY(code->style());
        QCOMPARE(code->style()->background(), std::optional<QString>("#FFFFFF"));
        QCOMPARE(code->style()->foreground(), std::optional<QString>("#000000"));
        const Stored stored = storedColors(code->objectID());
        QVERIFY(stored.found);
        QCOMPARE(stored.background, QStringLiteral("#FFFFFF"));

        // A code with colours keeps them.
        auto coloured = savedCode(QStringLiteral("coloured"), QStringLiteral("#ffee00"),
                                  QStringLiteral("#112233"));
        Editor other(coloured);
        QCOMPARE(coloured->style()->background(), std::optional<QString>("#ffee00"));
        QCOMPARE(coloured->style()->foreground(), std::optional<QString>("#112233"));
    }

    void rowsShowTheColoursAsStored()
    {
        // Texts are shown exactly as stored; an unreadable one gives a clear swatch.
        auto code = savedCode(QStringLiteral("rows"), QStringLiteral("#ff000080"),
                              QStringLiteral("not a colour"));
        Editor e(code);
        QCOMPARE(e.editor->title(), Strings::text("b_customize"));
        QCOMPARE(e.editor->numberOfSections(e.editor->tableView()), 6);
        for (int s = 0; s < 6; ++s)
            QCOMPARE(e.editor->numberOfRows(e.editor->tableView(), s), 1);
        QCOMPARE(e.editor->tableView()->estimatedRowHeight(), 44.0);

        // The first text has its alpha at the end, so "#ff000080" is red with alpha 0x80, which is
        // 128. It also stays in lower case on screen, showing that the row does not rewrite what
        // it reads.
        const struct
        {
            QRCodeCustomizeSection section;
            const char* title;
            QString text;
            QColor swatch;
        } rows[] = {
            {QRCodeCustomizeSection::background, "t_background", QStringLiteral("#ff000080"),
             QColor(255, 0, 0, 128)},
            {QRCodeCustomizeSection::foreground, "t_foreground", QStringLiteral("not a colour"),
             QColor(Qt::transparent)},
        };
        for (const auto& row : rows) {
            auto* cell = qobject_cast<FKCellBasic*>(e.cell(row.section));
            QVERIFY(cell);
            QCOMPARE(cell->labelTitle()->text(), Strings::text(row.title));
            QCOMPARE(cell->labelSubtitle()->text(), row.text);
            Layer* swatch = Layer::of(cell->imageViewIcon());
            QCOMPARE(swatch->backgroundColor(), row.swatch);
            QCOMPARE(swatch->borderWidth(), 1.0);
            QCOMPARE(swatch->borderColor(), AppColors::gray());
        }

        auto* preview = qobject_cast<QRCellImage*>(e.cell(QRCodeCustomizeSection::code));
        QVERIFY(preview);
        // Compares with the record itself, so the preview works on the code being edited and not
        // on a copy with colours of its own.
        QCOMPARE(preview->imageViewCode()->code(), code);
        auto* reset = qobject_cast<QRCellButton*>(e.cell(QRCodeCustomizeSection::reset))->button();
        QVERIFY(reset);
        QCOMPARE(reset->button()->text(), Strings::text("b_reset"));
        QCOMPARE(reset->gradient(), std::optional<QRGradientButton::Gradient>(
                                        {QColor(255, 94, 87), QColor(255, 63, 52)}));
    }

    // The expected texts show two forms side by side: the picked colour gets eight digits, while
    // the other one keeps the six it was saved with. Alpha 128 is written as 80, and
    // Qt::transparent, being black with alpha 0, as "#00000000".
    void pickedColoursGoIntoTheStyle_data()
    {
        QTest::addColumn<QRCodeCustomizeSection>("section");
        QTest::addColumn<QColor>("picked");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("foreground");
        QTest::newRow("background, half transparent")
            << QRCodeCustomizeSection::background << QColor(255, 0, 0, 128)
            << QStringLiteral("#FF000080") << QStringLiteral("#000000");
        QTest::newRow("foreground, opaque")
            << QRCodeCustomizeSection::foreground << QColor(16, 115, 255)
            << QStringLiteral("#FFFFFF") << QStringLiteral("#1073FFFF");
        QTest::newRow("foreground, clear")
            << QRCodeCustomizeSection::foreground << QColor(Qt::transparent)
            << QStringLiteral("#FFFFFF") << QStringLiteral("#00000000");
    }

    // Follows a colour through a full visit to the picker and checks after each step what has
    // changed and what has not: opening changes nothing, picking changes the record, and going
    // back changes the row.
    void pickedColoursGoIntoTheStyle()
    {
        QFETCH(QRCodeCustomizeSection, section);
        QFETCH(QColor, picked);
        QFETCH(QString, background);
        QFETCH(QString, foreground);
        auto code = savedCode(QStringLiteral("picked"), QStringLiteral("#FFFFFF"),
                              QStringLiteral("#000000"));
        Editor e(code, QRCodeTVCMode::add);
        e.tap(section);
        ColorPickerViewController* picker = e.picker();
        QVERIFY(picker);
        QCOMPARE(picker->title(), QRCodeCustomizeTVC::sectionTitle(section));
        // The tag carries the section number to the picker, and colorChanged() reads it back to
        // choose between background and foreground.
        QCOMPARE(ViewTag::tag(picker), int(section));
        QCOMPARE(Layer::of(picker)->backgroundColor(), AppColors::background());
        // Opened on the row's colour, which opening does not write.
        QCOMPARE(picker->selectedColor(), section == QRCodeCustomizeSection::background
                                              ? QColor(Qt::white)
                                              : QColor(Qt::black));
        QVERIFY(!code->style()->isUpdated());

        e.pick(picked);
        QCOMPARE(code->style()->background(), std::optional<QString>(background));
        QCOMPARE(code->style()->foreground(), std::optional<QString>(foreground));
        // Only the record changed; nothing is stored by the picker.
        QCOMPARE(storedColors(code->objectID()).background, QStringLiteral("#FFFFFF"));
        QCOMPARE(storedColors(code->objectID()).foreground, QStringLiteral("#000000"));

        // Back in the editor the row shows the new text.
        e.back();
        auto* cell = qobject_cast<FKCellBasic*>(e.cell(section));
        QCOMPARE(cell->labelSubtitle()->text(),
                 section == QRCodeCustomizeSection::background ? background : foreground);
        // A picker whose tag names no colour row writes nothing.
        ColorPickerViewController stray;
        ViewTag::setTag(&stray, int(QRCodeCustomizeSection::reset));
        // Called directly, as no tap can open a picker for the reset row.
        e.editor->colorChanged(&stray, QColor(Qt::green));
        QCOMPARE(code->style()->background(), std::optional<QString>(background));
        QCOMPARE(code->style()->foreground(), std::optional<QString>(foreground));
        // Puts the saved colours back, so the shared context does not enter the next data row with
        // this one's colours still unsaved.
        code->style()->setBackground(QStringLiteral("#FFFFFF"));
        code->style()->setForeground(QStringLiteral("#000000"));
        code->save();
    }

    void otherRowsOpenNothing()
    {
        auto code = savedCode(QStringLiteral("other rows"));
        Editor e(code);
        // Covers the four sections that are not colours; together with background and foreground
        // these are the six sections of the table.
        for (auto section : {QRCodeCustomizeSection::header, QRCodeCustomizeSection::code,
                             QRCodeCustomizeSection::reset, QRCodeCustomizeSection::footer}) {
            e.tap(section);
            QCOMPARE(e.navigation->topViewController(), e.editor);
        }
    }

    // The foreground is picked first, so the reset has to replace an unsaved colour as well as the
    // stored background "#102030". Unlike a picked colour, the defaults go to the file at once,
    // even in add mode.
    void resetWritesTheDefaultsAndStoresThem()
    {
        auto code = savedCode(QStringLiteral("reset"), QStringLiteral("#102030"),
                              QStringLiteral("#FFEEDD"));
        Editor e(code, QRCodeTVCMode::add);
        e.tap(QRCodeCustomizeSection::foreground);
        e.pick(QColor(0, 128, 0));
        e.back();
        auto* reset = qobject_cast<QRCellButton*>(e.cell(QRCodeCustomizeSection::reset))->button();
        // The gradient button is a wrapper, so the click has to go to the real button inside it.
        QTest::mouseClick(reset->button(), Qt::LeftButton);
        QCOMPARE(code->style()->background(), std::optional<QString>("#FFFFFF"));
        QCOMPARE(code->style()->foreground(), std::optional<QString>("#000000"));
        const Stored stored = storedColors(code->objectID());
        QCOMPARE(stored.background, QStringLiteral("#FFFFFF"));
        QCOMPARE(stored.foreground, QStringLiteral("#000000"));
        // The cell is fetched again after the reset, as an earlier pointer might not be the one
        // the table now shows.
        auto* row = qobject_cast<FKCellBasic*>(e.cell(QRCodeCustomizeSection::foreground));
        QCOMPARE(row->labelSubtitle()->text(), QStringLiteral("#000000"));
    }

    // The mode decides and not who made the code: both view rows are stored, scanned or own, and
    // the added one is not.
    void leavingStoresTheColoursOfASavedCode_data()
    {
        QTest::addColumn<QRCodeTVCMode>("mode");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("stored");
        QTest::newRow("scanned code from the history") << QRCodeTVCMode::view << false << true;
        QTest::newRow("own code from the history") << QRCodeTVCMode::view << true << true;
        QTest::newRow("code being added") << QRCodeTVCMode::add << false << false;
    }

    void leavingStoresTheColoursOfASavedCode()
    {
        QFETCH(QRCodeTVCMode, mode);
        QFETCH(bool, own);
        QFETCH(bool, stored);
        auto code = savedCode(QStringLiteral("leaving"), QStringLiteral("#FFFFFF"),
                              QStringLiteral("#000000"));
        code->setIsOwn(own);
        // The flag is saved before the editor opens, so the later reads of the file differ by the
        // colours alone.
        code->save();
        Editor e(code, mode);
        e.tap(QRCodeCustomizeSection::background);
        e.pick(QColor(255, 245, 157));
        e.back();
        // Still in the editor: not stored yet.
        QCOMPARE(storedColors(code->objectID()).background, QStringLiteral("#FFFFFF"));
        e.back();
        // The picked colour 255, 245, 157 is F5 for 245 and 9D for 157, with FF at the end for
        // full alpha, which gives "#FFF59DFF".
        QCOMPARE(storedColors(code->objectID()).background,
                 stored ? QStringLiteral("#FFF59DFF") : QStringLiteral("#FFFFFF"));
        if (!stored) {
            // The page's confirmed save carries them; here the test stands in for it.
            code->save();
            QCOMPARE(storedColors(code->objectID()).background, QStringLiteral("#FFF59DFF"));
        }
    }

    // Contrast alone is not enough: white on black differs as much as black on white and still
    // counts as hard, because the modules must be the darker part. The last two rows have nothing
    // visible to read, once by alpha 0 and once by a text that is no colour.
    void hardToScanColoursAreNamed_data()
    {
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("hard");
        QTest::newRow("black on white") << "#000000"
                                        << "#FFFFFF" << false;
        QTest::newRow("navy on light yellow") << "#1A237E"
                                              << "#FFF59D" << false;
        QTest::newRow("white on black") << "#FFFFFF"
                                        << "#000000" << true;
        QTest::newRow("light on dark blue") << "#FFF59DFF"
                                            << "#1A237EFF" << true;
        QTest::newRow("grey on grey") << "#777777"
                                      << "#888888" << true;
        QTest::newRow("invisible modules") << "#00000000"
                                           << "#FFFFFF" << true;
        QTest::newRow("unreadable foreground") << "nonsense"
                                               << "#FFFFFF" << true;
    }

    void hardToScanColoursAreNamed()
    {
        QFETCH(QString, foreground);
        QFETCH(QString, background);
        QFETCH(bool, hard);
        // The table names the foreground first, but savedCode() takes the background first, hence
        // the changed order. Swapped, the light and dark rows would test the opposite case.
        auto code = savedCode(QStringLiteral("https://example.org/menu"), background, foreground);
        Editor e(code);
        QCOMPARE(e.editor->isHardToScan(), hard);
        auto* preview = e.cell(QRCodeCustomizeSection::code);
        // The label is there in both cases and is found by its name; when the colours are good it
        // is hidden and its text is empty.
        auto* warning = preview->findChild<Label*>(QStringLiteral("labelScanWarning"));
        QVERIFY(warning);
        QCOMPARE(warning->isVisibleTo(preview), hard);
        QCOMPARE(warning->text(), hard ? Strings::text("msg_hard_to_scan") : QString());
        // The preview row is 200 high, and taller by the warning when it shows.
        const qreal height =
            e.editor->heightForRow(e.editor->tableView(), {int(QRCodeCustomizeSection::code), 0});
        if (hard)
            QVERIFY(height > 200.0);
        else
            QCOMPARE(height, 200.0);
    }

    // The verdict is taken from the current colours each time, not from those the editor opened
    // with. Grey 240 on white is too faint, and after the reset to black on white the warning is
    // gone again.
    void warningFollowsThePickedColours()
    {
        auto code = savedCode(QStringLiteral("follows"), QStringLiteral("#FFFFFF"),
                              QStringLiteral("#000000"));
        Editor e(code);
        QVERIFY(!e.editor->isHardToScan());
        e.tap(QRCodeCustomizeSection::foreground);
        e.pick(QColor(240, 240, 240));
        e.back();
        QVERIFY(e.editor->isHardToScan());
        auto* reset = qobject_cast<QRCellButton*>(e.cell(QRCodeCustomizeSection::reset))->button();
        QTest::mouseClick(reset->button(), Qt::LeftButton);
        QVERIFY(!e.editor->isHardToScan());
    }
};

GLIMMET_TEST_MAIN(TestQRCodeCustomizeTVC)
#include "tst_QRCodeCustomizeTVC.moc"
