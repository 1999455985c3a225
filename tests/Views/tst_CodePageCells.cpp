/*
 * Exercises the five kinds of cell on the code page: the selectors, the text field, the buttons,
 * the switch and the Wi-Fi network. One Owner object acts as delegate for them and turns what it
 * hears into short strings, so a test compares a list of texts to check what was reported, how
 * often and in which order. Most tests show a cell, set the owner, act as the user would and read
 * that list. They also separate the user's actions from changes made in code.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/Label.h"
#include "Kit/Controls/SPSegmentedControlCell.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Drawing/ViewTag.h"
#include "Platform/Strings.h"
#include "Views/QRCellButton.h"
#include "Views/QRCellCodeContent.h"
#include "Views/QRCellCodeType.h"
#include "Views/QRCellSwitch.h"
#include "Views/QRCellTextField.h"
#include "Views/QRCellWifi.h"
#include "support/GlimmetTest.h"

#include <QLineEdit>

namespace {

// Hears every report of the five cells, as the code page does.
class Owner : public QObject,
              public QRCellSelectorDelegate,
              public QRCellCodeContentDelegate,
              public QRCellTextFieldDelegate,
              public QRCellButtonDelegate,
              public QRCellSwitchDelegate,
              public QRCellWifiDelegate
{
public:
    // In order of arrival across all cells that share this owner, so counts carry over from one
    // cell to the next within a test.
    QStringList reports;
    void codeTypeDidChange(QRCodeType type) override
    {
        reports << QStringLiteral("type %1").arg(int(type));
    }
    void contentTypeDidChange(QRCellCodeContent*, QRCodeContentType kind) override
    {
        reports << QStringLiteral("kind %1").arg(int(kind));
    }
    void textFieldDidEnd(QRCellTextField*, const std::optional<QString>& text) override
    {
        // The marker keeps a missing text apart from an empty one, which would leave nothing after
        // "text ".
        reports << QStringLiteral("text ") + text.value_or(QStringLiteral("<none>"));
    }
    void buttonTapped(QRCellButton*, int tag) override
    {
        reports << QStringLiteral("tag %1").arg(tag);
    }
    void switchChanged(QRCellSwitch*, bool on) override
    {
        // The bool is formatted as a number: "switch 1" for on, "switch 0" for off.
        reports << QStringLiteral("switch %1").arg(on);
    }
    void wifiPasswordCopyTapped(QRCellWifi*) override
    {
        reports << QStringLiteral("copy password");
    }
};

// A cell laid out at phone width and shown, so that taps land where the user sees them.
template<typename Cell> void show(Cell& cell, int height)
{
    cell.resize(390, height);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
}

// Clicks the middle of the segment, with the position taken in the control's coordinates, since
// the control receives the event. The index must name an existing segment, and the control must
// have been laid out, or the frame has no useful position.
void tapSegment(SPSegmentedControl* control, int index)
{
    const QRect frame = control->cells().at(index)->geometry();
    QTest::mouseClick(control, Qt::LeftButton, {}, frame.center());
}

} // namespace

class TestCodePageCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed before any cell is made, as the tests compare the cells' labels with the texts
        // looked up here.
        Strings::install();
        Animator::setInstant(true);
    }

    // Configuring reports nothing; the user's choice reports once per change.
    void kindSelectors()
    {
        Owner owner;
        QRCellCodeType typeCell;
        show(typeCell, 60);
        typeCell.setDelegate(&owner);
        // Set after the delegate on purpose: with nobody listening, the silence checked below
        // would prove nothing.
        typeCell.setType(QRCodeType::bar);
        SPSegmentedControl* control = typeCell.segmentedControl();
        QCOMPARE(control->cells().size(), 2);
        QCOMPARE(control->selectedIndex(), 1);
        QCOMPARE(control->cells()[0]->label()->text(), Strings::text("t_qrcode"));
        QCOMPARE(control->cells()[1]->cellLayout(), SPSegmentedControlCellLayout::textWithImage);
        // White marks the selected segment. The same check on segment 0 after the tap shows that
        // the colour moves with the selection.
        QCOMPARE(control->cells()[1]->label()->textColor(), QColor(Qt::white));
        QVERIFY(owner.reports.isEmpty());

        // Tapping the current choice changes nothing, so it must not be reported.
        tapSegment(control, 1); // already selected
        QVERIFY(owner.reports.isEmpty());
        tapSegment(control, 0);
        QCOMPARE(owner.reports, QStringList{QStringLiteral("type 0")});
        QCOMPARE(typeCell.type(), QRCodeType::qr);
        QCOMPARE(control->cells()[0]->label()->textColor(), QColor(Qt::white));

        QRCellCodeContent contentCell;
        show(contentCell, 60);
        contentCell.setDelegate(&owner);
        contentCell.setType(QRCodeContentType::url);
        QCOMPARE(contentCell.segmentedControl()->selectedIndex(), 1);
        QCOMPARE(contentCell.segmentedControl()->cells()[2]->label()->text(),
                 Strings::text("t_contact"));
        // From index 1 to index 2, a real change, so the new kind arrives as "kind 2".
        tapSegment(contentCell.segmentedControl(), 2);
        QCOMPARE(owner.reports.last(), QStringLiteral("kind 2"));
        // A kind set by the owner moves the control; a change from another kind reports.
        contentCell.setType(QRCodeContentType::string);
        QCOMPARE(contentCell.segmentedControl()->selectedIndex(), 0);
        // Three in all for both cells: "type 0", "kind 2" and one that came from setting the kind
        // in code.
        QCOMPARE(owner.reports.size(), 3);
        // Reuse must leave the control with its first segment as the default, whatever the
        // previous row had chosen.
        contentCell.prepareForReuse();
        QCOMPARE(contentCell.segmentedControl()->defaultSelectedIndex(), 0);
    }

    // The field is disabled except while it is edited. Return, Escape and loss of focus each end
    // the editing and disable it again.
    void textField()
    {
        Owner owner;
        QRCellTextField cell;
        show(cell, 76);
        QLineEdit* field = cell.textField();
        QVERIFY(!field->isEnabled());
        cell.setDelegate(&owner);
        // Enables the field and gives it the focus. The keys typed next depend on both.
        cell.beginEditing();
        QVERIFY(field->isEnabled() && field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("typed"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!field->isEnabled());
        QCOMPARE(owner.reports, QStringList{QStringLiteral("text typed")});

        cell.beginEditing();
        QTest::keyClick(field, Qt::Key_Escape);
        // Escape also ends with a report, so the count goes from one to two. The text it carries
        // is not compared.
        QCOMPARE(owner.reports.size(), 2);

        // Without an owner, ending only disables the field.
        cell.setDelegate(nullptr);
        cell.beginEditing();
        // Taking the focus away is the third way to end. With no delegate the count must stay at
        // two.
        field->clearFocus();
        QVERIFY(!field->isEnabled());
        QCOMPARE(owner.reports.size(), 2);

        cell.setHighlighted(true, false);
        QCOMPARE(Layer::of(cell.card())->backgroundColor(), QColor(238, 238, 238));
    }

    // Only prototype 2 shows the second button, and each prototype has its own reuse identifier,
    // so that a table does not hand out one layout for another.
    void buttons_data()
    {
        QTest::addColumn<int>("prototype");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("altVisible");
        QTest::newRow("one") << 1 << "QRCellButton" << false;
        QTest::newRow("two") << 2 << "QRCellButton2" << true;
        QTest::newRow("standalone") << 3 << "QRCellButton3" << false;
    }
    void buttons()
    {
        QFETCH(int, prototype);
        QFETCH(QString, identifier);
        QFETCH(bool, altVisible);
        Owner owner;
        // The row's plain number is cast to the enum, so the numbers in the table above must match
        // the values of Prototype.
        QRCellButton cell{QRCellButton::Prototype(prototype)};
        show(cell, 60);
        QCOMPARE(QRCellButton::reuseIdentifier(cell.prototype()), identifier);
        // isVisible() is true only when the parents are shown too, so the cell has to be on screen
        // before this check.
        QCOMPARE(cell.buttonAlt()->isVisible(), altVisible);
        // Both buttons carry a tag before configure is called: 0 for the first, 1 for the second.
        QCOMPARE(QRCellButton::tag(cell.button()), 0);
        QCOMPARE(QRCellButton::tag(cell.buttonAlt()), 1);
        // A radius of half the height makes the ends of the button fully round.
        QCOMPARE(cell.button()->cornerRadius(), cell.button()->height() / 2.0);
        QRCellButton::configure(cell.button(), QStringLiteral("Copy"), 0);
        QRCellButton::configure(cell.buttonAlt(), QStringLiteral("Open"), 1);
        // Nobody to tell: nothing happens.
        QTest::mouseClick(cell.button()->button(), Qt::LeftButton);
        cell.setDelegate(&owner);
        // Configuring again replaces both title and tag. The click must then report 4, and the
        // earlier click without a delegate must not turn up as "tag 0".
        QRCellButton::configure(cell.button(), QStringLiteral("Customize"), 4);
        QTest::mouseClick(cell.button()->button(), Qt::LeftButton);
        QStringList expected{QStringLiteral("tag 4")};
        // A hidden button cannot be clicked by the user, so only the prototype that shows it adds
        // a second report.
        if (altVisible) {
            QTest::mouseClick(cell.buttonAlt()->button(), Qt::LeftButton);
            expected << QStringLiteral("tag 1");
        }
        QCOMPARE(owner.reports, expected);
        QCOMPARE(cell.button()->button()->text(), QStringLiteral("Customize"));
    }

    void switcher()
    {
        Owner owner;
        QRCellSwitch cell;
        show(cell, 56);
        cell.setDelegate(&owner);
        QCOMPARE(cell.switcher()->onTintColor(), QColor(41, 148, 255));
        QTest::mouseClick(cell.switcher(), Qt::LeftButton);
        QTest::mouseClick(cell.switcher(), Qt::LeftButton);
        // Two clicks, two reports, each with the state after the click: on first, then off.
        QCOMPARE(owner.reports,
                 (QStringList{QStringLiteral("switch 1"), QStringLiteral("switch 0")}));
        // Set by the owner: no report.
        cell.switcher()->setOn(true);
        QCOMPARE(owner.reports.size(), 2);
    }

    // The password shows as dots until revealed, and only the button hands it on.
    void wifiNetwork()
    {
        Owner owner;
        QRCellWifi cell;
        cell.setNetwork(QStringLiteral("Attic"), QStringLiteral("WPA/WPA2"),
                        QStringLiteral("hunter22"));
        show(cell, 150);
        cell.setDelegate(&owner);
        QCOMPARE(cell.labelName()->text(), QStringLiteral("Attic"));
        QCOMPARE(cell.labelSecurity()->text(), QStringLiteral("WPA/WPA2"));
        // "hunter22" has eight characters and shows as eight bullets (U+2022).
        QCOMPARE(cell.labelPassword()->text(), QString(8, QChar(0x2022)));
        QCOMPARE(cell.buttonReveal()->text(), Strings::text("b_show"));
        QTest::mouseClick(cell.buttonReveal(), Qt::LeftButton);
        QCOMPARE(cell.labelPassword()->text(), QStringLiteral("hunter22"));
        QCOMPARE(cell.buttonReveal()->text(), Strings::text("b_hide"));
        QTest::mouseClick(cell.buttonReveal(), Qt::LeftButton);
        QCOMPARE(cell.labelPassword()->text(), QString(8, QChar(0x2022)));
        // Showing and hiding concern the cell alone, so the owner has heard nothing up to here.
        QVERIFY(owner.reports.isEmpty());
        QTest::mouseClick(cell.buttonCopyPassword(), Qt::LeftButton);
        QCOMPARE(owner.reports, QStringList{QStringLiteral("copy password")});

        // Reused for an open network, revealed before: nothing about a password shows.
        QTest::mouseClick(cell.buttonReveal(), Qt::LeftButton);
        cell.setNetwork(QStringLiteral("Lobby"), Strings::text("t_wifi_open"), QString());
        QVERIFY(!cell.isPasswordShown());
        // The cell itself is still on screen, so a false here means that the label was hidden, not
        // its parent.
        QVERIFY(!cell.labelPassword()->isVisible());
        QVERIFY(!cell.buttonReveal()->isVisible());
        QVERIFY(!cell.buttonCopyPassword()->isVisible());
    }
};

GLIMMET_TEST_MAIN(TestCodePageCells)
#include "tst_CodePageCells.moc"
