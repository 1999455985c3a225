/*
 * Works the colour picker with clicks, keys and typed text in a real window, and checks that the
 * square, sliders, hex field and swatches agree on one colour. The Screen helper builds the window
 * and records each colorChanged signal, which lets tests tell a user's choice from a colour set by
 * code, as the latter must not be reported. Recent colours are kept in shared settings that
 * outlive a Screen, so they are emptied before each test. Strings are installed first because
 * names and error texts are compared.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/ColorPicker.h"
#include "Kit/Controls/ColorPickerViewController.h"
#include "Kit/Controls/ColorSlider.h"
#include "Kit/Controls/ColorSwatchButton.h"
#include "Kit/Controls/ColorSwatchGrid.h"
#include "Kit/Controls/HexColorField.h"
#include "Kit/Controls/RecentColors.h"
#include "Kit/Controls/SaturationValueSquare.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Platform/HexColor.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// A picker on a phone-wide screen, pushed as the style editor pushes it.
struct Screen
{
    AppWindow window;
    NavigationController* navigation = new NavigationController(new ViewController);
    ColorPickerViewController* screen = new ColorPickerViewController;
    // Must stay below screen: members are initialised in the order they are declared, and the spy
    // connects to that object. It listens before the constructor sets the start colour, so a
    // report caused by that would be counted.
    QSignalSpy changes{screen, &ColorPickerViewController::colorChanged};

    explicit Screen(const QColor& start, QSize size = {360, 720})
    {
        window.resize(size);
        window.setRootViewController(navigation);
        screen->setSelectedColor(start);
        navigation->pushViewController(screen, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Tests click at points worked out from widget sizes, so the layout has to be settled
        // before the constructor returns.
        screen->scrollArea()->widget()->adjustSize();
        QCoreApplication::processEvents();
    }

    ColorPicker* picker() const { return screen->colorPicker(); }
    QColor lastReported() const
    {
        // With nothing reported this gives an invalid colour, so a comparison fails instead of
        // reading from an empty list.
        return changes.isEmpty() ? QColor() : changes.last().first().value<QColor>();
    }
    // Selecting everything first lets the first key replace the old text. An empty string sends no
    // key and leaves the old text in place.
    void type(const QString& text) const
    {
        HexColorField* field = picker()->hexField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

// Writes the colour with its opacity, so opaque red is #FF0000FF. Comparing these texts also gets
// round QColor's equality, which treats an HSV colour and an RGB colour as different even when
// they look the same.
QString hex(const QColor& color)
{
    return HexColor::write(color, true);
}

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
    }

    void init() { Settings::shared().setRecentColors({}); }

    void settingTheColourShowsItEverywhereAndReportsNothing()
    {
        Screen s(QColor(255, 0, 0, 128));
        ColorPicker* p = s.picker();
        QCOMPARE(p->color(), QColor(255, 0, 0, 128));
        // The opacity comes last: 128 is 80 in hexadecimal.
        QCOMPARE(p->hexField()->text(), QStringLiteral("#FF000080"));
        QCOMPARE(p->hueSlider()->value(), 0);
        QCOMPARE(p->alphaSlider()->value(), 128);
        QCOMPARE(p->square()->saturation(), 255);
        QCOMPARE(p->square()->value(), 255);
        // The colour was set by code, so the screen must stay silent; the same holds for the
        // invalid colour below.
        QCOMPARE(s.changes.count(), 0);
        // A colour that cannot be read opens as clear, as the editor's swatch shows it.
        s.screen->setSelectedColor(QColor());
        QCOMPARE(p->color().alpha(), 0);
        QCOMPARE(s.changes.count(), 0);
    }

    void theSquareSetsSaturationAndBrightness()
    {
        Screen s(QColor::fromHsv(120, 128, 128));
        SaturationValueSquare* square = s.picker()->square();
        // The top right corner: the pure hue.
        QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(square->width() - 1, 0));
        // The start colour has hue 120 at about half saturation and brightness, so one click in
        // the corner changes both but must give a single report.
        QCOMPARE(s.changes.count(), 1);
        QCOMPARE(s.lastReported(), QColor(0, 255, 0));
        // The bottom edge: black, whatever the saturation.
        QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(10, square->height() - 1));
        QCOMPARE(s.lastReported(), QColor(0, 0, 0));
        // Dragging keeps reporting.
        QTest::mousePress(square, Qt::LeftButton, {}, QPoint(square->width() / 2, 20));
        // Built by hand so that it carries the left button as held down while no button caused the
        // event, as in a real drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(square->width() - 1, 0),
                         square->mapToGlobal(QPointF(square->width() - 1, 0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(square, &move);
        QTest::mouseRelease(square, Qt::LeftButton, {}, QPoint(square->width() - 1, 0));
        QCOMPARE(s.lastReported(), QColor(0, 255, 0));
        // The hue was kept through black, where a colour has none.
        QCOMPARE(s.picker()->hueSlider()->value(), 120);
    }

    void arrowsMoveThePointAndTheSliders_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("key");
        QTest::addColumn<QColor>("expected");
        // From hsv(200, 128, 128), opacity 200.
        QTest::newRow("square right: more saturated")
            << "square" << int(Qt::Key_Right) << QColor::fromHsv(200, 132, 128, 200);
        // A key moves the point in the square by 4, here from 128 to 132, while the sliders in the
        // rows below move by 1, such as hue 200 to 201.
        QTest::newRow("square up: brighter")
            << "square" << int(Qt::Key_Up) << QColor::fromHsv(200, 128, 132, 200);
        QTest::newRow("hue right")
            << "hue" << int(Qt::Key_Right) << QColor::fromHsv(201, 128, 128, 200);
        // The track ends at 359, because a hue of 360 would be red again, the same as 0.
        QTest::newRow("hue end") << "hue" << int(Qt::Key_End)
                                 << QColor::fromHsv(359, 128, 128, 200);
        QTest::newRow("opacity left")
            << "alpha" << int(Qt::Key_Left) << QColor::fromHsv(200, 128, 128, 199);
        QTest::newRow("opacity home")
            << "alpha" << int(Qt::Key_Home) << QColor::fromHsv(200, 128, 128, 0);
    }

    void arrowsMoveThePointAndTheSliders()
    {
        QFETCH(QString, part);
        QFETCH(int, key);
        QFETCH(QColor, expected);
        Screen s(QColor::fromHsv(200, 128, 128, 200));
        // The cast makes the whole expression a QWidget*, to which the slider pointers then
        // convert.
        QWidget* target = part == "square" ? static_cast<QWidget*>(s.picker()->square())
                          : part == "hue"  ? s.picker()->hueSlider()
                                           : s.picker()->alphaSlider();
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        // One key press gives one report, even though several parts of the picker have to be
        // updated.
        QCOMPARE(s.changes.count(), 1);
        QCOMPARE(hex(s.lastReported()), hex(expected));
        QCOMPARE(s.picker()->hexField()->text(), hex(expected));
    }

    void slidersFollowTheFinger()
    {
        Screen s(QColor(255, 0, 0));
        ColorSlider* hue = s.picker()->hueSlider();
        // The middle of the track: the hue half-way round, cyan.
        QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(hue->width() / 2, hue->height() / 2));
        // The middle pixel need not fall exactly on 180, so one degree either way is allowed.
        QVERIFY(qAbs(s.lastReported().hsvHue() - 180) <= 1);
        QCOMPARE(s.picker()->square()->hue(), hue->value());
        ColorSlider* alpha = s.picker()->alphaSlider();
        // The left end of the track is fully clear.
        QTest::mouseClick(alpha, Qt::LeftButton, {}, QPoint(0, alpha->height() / 2));
        QCOMPARE(s.lastReported().alpha(), 0);
        // The opacity track fades the colour chosen now.
        QCOMPARE(alpha->baseColor().rgb(), s.lastReported().rgb());
    }

    void hexTextWithAndWithoutAlpha_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reported");
        // Colours passed on the way: "#1C4E80" is one, "#0F" and "#0F0" are not yet.
        QTest::addColumn<int>("changes");
        // Keys arrive one at a time. The text reads as an opaque colour at #1C4E80 and again with
        // its opacity at #1C4E8080, which makes two reports.
        QTest::newRow("with alpha") << "#1C4E8080"
                                    << "#1C4E8080" << 2;
        QTest::newRow("without alpha: opaque") << "#1c4e80"
                                               << "#1C4E80FF" << 1;
        // Each digit is doubled, so 0F0 becomes 00FF00. While typing it could still be the start
        // of a longer text, so the one report comes with Return.
        QTest::newRow("short form") << "#0F0"
                                    << "#00FF00FF" << 1;
        QTest::newRow("without the #") << "1C4E80"
                                       << "#1C4E80FF" << 1;
    }

    void hexTextWithAndWithoutAlpha()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reported);
        QFETCH(int, changes);
        Screen s(Qt::white);
        s.type(typed);
        // Return rewrites the text in the full form with opacity. A colour already reported while
        // typing must not be reported again, or the counts below would be one higher.
        QTest::keyClick(s.picker()->hexField(), Qt::Key_Return);
        QCOMPARE(hex(s.lastReported()), reported);
        QCOMPARE(s.picker()->hexField()->text(), reported);
        QVERIFY(!s.picker()->hexField()->isInvalid());
        QCOMPARE(s.picker()->alphaSlider()->value(), s.lastReported().alpha());
        QCOMPARE(s.changes.count(), changes);
    }

    void badHexTextIsRefusedAndMarked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("not hexadecimal") << "#GG0000";
        // Passes through #123 on the way, which must not be taken for a finished short form.
        QTest::newRow("wrong length") << "#12345";
        QTest::newRow("words") << "blue";
        QTest::newRow("empty") << "";
    }

    void badHexTextIsRefusedAndMarked()
    {
        QFETCH(QString, typed);
        Screen s(QColor(16, 115, 255));
        HexColorField* field = s.picker()->hexField();
        s.type(typed);
        // Typing nothing leaves the old text selected, so Backspace is needed to empty the field.
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(s.changes.count(), 0);
        QCOMPARE(s.picker()->color(), QColor(16, 115, 255));
        QVERIFY(field->isInvalid());
        QCOMPARE(field->accessibleDescription(), Strings::text("msg_bad_color"));
        // The refused text stays in the field so that it can be mended.
        QCOMPARE(field->text(), typed);
        // Mended text clears the mark; so does a colour chosen elsewhere.
        s.type(QStringLiteral("#FF0000"));
        QVERIFY(!field->isInvalid());
        QCOMPARE(hex(s.lastReported()), QStringLiteral("#FF0000FF"));
        // The added x keeps each row unreadable, the empty one included. This time leaving the
        // field with Tab does the checking, not Return.
        s.type(typed + QLatin1Char('x'));
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(field->isInvalid());
        QTest::mouseClick(s.picker()->basicColors()->buttons().first(), Qt::LeftButton);
        QVERIFY(!field->isInvalid());
        // The first basic colour is opaque black; choosing it replaces the refused text as well as
        // the mark.
        QCOMPARE(field->text(), QStringLiteral("#000000FF"));
    }

    void basicColoursAreChosenWithAName()
    {
        Screen s(QColor(10, 20, 30, 40));
        const QList<ColorSwatchButton*> buttons = s.picker()->basicColors()->buttons();
        QCOMPARE(buttons.size(), ColorPicker::basicColorList().size());
        // The buttons stand in the order of basicColorList, so one index serves both. Changing
        // that order means changing the indexes and the name used here.
        ColorSwatchButton* red = buttons.at(3);
        QCOMPARE(red->accessibleName(), Strings::text("t_color_red"));
        QTest::mouseClick(red, Qt::LeftButton);
        QCOMPARE(s.lastReported(), ColorPicker::basicColorList().at(3).color);
        QVERIFY(red->isChecked());
        QVERIFY(!buttons.at(0)->isChecked());
        // Arrows walk the swatches; Space chooses.
        red->setFocus();
        QTest::keyClick(red, Qt::Key_Right);
        // The arrow moves only the focus; the colour changes with Space.
        QCOMPARE(QApplication::focusWidget(), buttons.at(4));
        QTest::keyClick(buttons.at(4), Qt::Key_Space);
        QCOMPARE(s.lastReported(), ColorPicker::basicColorList().at(4).color);
    }

    void recentColoursAreRemembered()
    {
        {
            Screen s(Qt::white);
            // The settings are empty at this point, and a row with nothing to offer is not shown.
            QVERIFY(s.picker()->recentColors()->isHidden());
            s.type(QStringLiteral("#1C4E80"));
            s.type(QStringLiteral("#AABBCC80"));
            // Only the colour the screen is left with counts.
            s.navigation->popViewController(false);
            // Remembering happens on leaving the screen. #1C4E80 was reported too but was replaced
            // before that, so it is not kept.
            QCOMPARE(Settings::shared().recentColors(), QStringList{"#AABBCC80"});
        }
        {
            // Left without a change: nothing is added.
            Screen s(Qt::red);
            s.navigation->popViewController(false);
            QCOMPARE(Settings::shared().recentColors(), QStringList{"#AABBCC80"});
        }
        // Newest first, once each, no more than the capacity; unreadable texts are skipped.
        Settings::shared().setRecentColors({"#nonsense", "#111111FF"});
        // #111111FF moves to the front when its turn comes instead of appearing twice. That leaves
        // seven colours for six places, so the oldest, #222222FF, drops out, and the unreadable
        // text goes too.
        for (const char* text : {"#222222FF", "#333333FF", "#111111FF", "#444444FF", "#555555FF",
                                 "#666666FF", "#777777FF"})
            RecentColors::remember(HexColor::read(QString::fromLatin1(text)));
        QCOMPARE(Settings::shared().recentColors(),
                 (QStringList{"#777777FF", "#666666FF", "#555555FF", "#444444FF", "#111111FF",
                              "#333333FF"}));

        // Opened after the settings were filled, so its row of recent colours is shown from the
        // start.
        Screen s(Qt::white);
        const QList<ColorSwatchButton*> recent = s.picker()->recentColors()->buttons();
        QVERIFY(s.picker()->recentColors()->isVisible());
        QCOMPARE(recent.size(), RecentColors::capacity);
        QCOMPARE(recent.first()->accessibleName(), QStringLiteral("#777777FF"));
        // The fifth swatch is #111111FF, so the row follows the order of the stored list.
        QTest::mouseClick(recent.at(4), Qt::LeftButton);
        QCOMPARE(hex(s.lastReported()), QStringLiteral("#111111FF"));
    }

    void tabGoesFromPartToPartAndEveryPartHasAName()
    {
        Screen s(Qt::white);
        ColorPicker* p = s.picker();
        p->square()->setFocus(Qt::TabFocusReason);
        // Listed in the order Tab must visit them; the grid of swatches is represented by its
        // first button.
        const QList<QWidget*> parts = {p->square(), p->hueSlider(), p->alphaSlider(), p->hexField(),
                                       p->basicColors()->buttons().first()};
        for (qsizetype i = 1; i < parts.size(); ++i) {
            // The key goes to whichever widget has the focus now, so the check after it catches
            // the first wrong stop.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), parts.at(i));
        }
        for (QWidget* part : parts)
            QVERIFY2(!part->accessibleName().isEmpty(), part->metaObject()->className());
        // White has full brightness, held as 255 in the square but described as 100.
        QVERIFY(p->square()->accessibleDescription().contains(QLatin1String("100")));
    }

    void fitsThePhonesWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("320 x 480") << QSize(320, 480);
        QTest::newRow("360 x 720") << QSize(360, 720);
        QTest::newRow("wide desktop") << QSize(900, 700);
    }

    void fitsThePhonesWidth()
    {
        QFETCH(QSize, size);
        Screen s(Qt::white, size);
        QScrollArea* scroll = s.screen->scrollArea();
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        const QRect window = s.window.rect();
        for (QWidget* child : s.picker()->findChildren<QWidget*>()) {
            // Hidden parts, such as the empty row of recent colours, take up no room on the screen
            // and are passed over.
            if (!child->isVisible())
                continue;
            // Children sit at different depths, so each is mapped to window coordinates before its
            // edges are compared.
            const QRect rect(child->mapTo(&s.window, QPoint(0, 0)), child->size());
            QVERIFY2(rect.left() >= window.left() && rect.right() <= window.right(),
                     child->metaObject()->className());
        }
        // The field keeps a usable height on a short phone and does not grow without end.
        QVERIFY(s.picker()->square()->height() >= 140);
        QVERIFY(s.picker()->square()->height() <= 280);
    }
};

GLIMMET_TEST_MAIN(TestColorPicker)
#include "tst_ColorPicker.moc"
