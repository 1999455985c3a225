/*
 * Drives a segmented control with simulated taps, drags and keys and compares the selection, the
 * indicator's geometry and the recorded delegate calls. A shared fixture builds a shown control of
 * three segments, and recorders turn the callbacks into lists that can be compared in order.
 * Animations are switched to instant for the whole run, so geometry can be read right after a
 * gesture; the one test that needs a running spring switches them off for itself. The last tests
 * check a single segment: its title font and where its title and icon go in the different layouts.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Label.h"
#include "Kit/Controls/SPSegmentedControl.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/KitFonts.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Gestures/PanGestureRecognizer.h"
#include "support/GlimmetTest.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records the style calls as "n0 n1 n2 s1" (normal 0..2, then selected 1).
class StyleRecorder : public SPSegmentControlCellStyleDelegate
{
public:
    QStringList calls;
    void selectedState(SPSegmentedControlCell*, int index) override
    {
        calls << QStringLiteral("s%1").arg(index);
    }
    void normalState(SPSegmentedControlCell*, int index) override
    {
        calls << QStringLiteral("n%1").arg(index);
    }
};

class PositionRecorder : public SPSegmentControlDelegate
{
public:
    QList<qreal> positions;
    void indicatorViewRelativPosition(qreal position, SPSegmentedControl*) override
    {
        positions << position;
    }
};

// A 300 x 40 control of three segments (threshold 8 points), shown.
struct Control
{
    // Members are destroyed in reverse order, so the recorder goes first and the window, which
    // deletes the control, goes last. The control therefore outlives its style delegate for a
    // moment and must not call it then.
    QWidget window;
    SPSegmentedControl* control = new SPSegmentedControl(&window);
    StyleRecorder style;

    explicit Control(int selected = 0)
    {
        window.resize(320, 60);
        control->setGeometry(10, 10, 300, 40);
        for (int i = 0; i < 3; ++i)
            control->addCell(new SPSegmentedControlCell);
        control->setStyleDelegate(&style);
        // A drag begins at the first pixel, so that short drags reach the selection rule.
        control->panGestureRecognizer()->setMinimumDistance(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The setup restyles the segments too, so the record is emptied afterwards and a test sees
        // just the calls it causes.
        control->setSelectedIndex(selected);
        style.calls.clear();
    }

    // Moves by quarters of dx in whole pixels, ending exactly at fromX + dx: for dx = 5 the
    // offsets are 1, 2, 3 and 5. With release false the button stays down, so the caller can look
    // at the state in mid-drag and must send the release itself.
    void drag(int fromX, int dx, bool release = true)
    {
        const int y = 20;
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(fromX, y));
        // Several moves, as a hand makes them.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(control, QPoint(fromX + dx * step / 4, y));
        if (release)
            QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(fromX + dx, y));
    }
};

} // namespace

// Lets the enum travel through the test data table as a column type.
Q_DECLARE_METATYPE(SPSegmentedControlCellLayout)

class TestSPSegmentedControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Animator::setInstant(true); }

    void selection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("valueChanges");

        QTest::newRow("tap selects") << 0 << "tap" << 250 << 0 << 2 << 1;
        QTest::newRow("tap on selected reports again") << 1 << "tap" << 150 << 0 << 1 << 1;
        // The indicator follows the pointer from 0 to 5, which is below the threshold of 8, so it
        // returns to 0. The whole gesture still reports one value change.
        QTest::newRow("5 pt drag under threshold snaps back") << 0 << "drag" << 50 << 5 << 0 << 1;
        // At 20 the indicator is still nearer to 0 than to 100, so choosing the nearest segment
        // would leave the selection alone. Passing the threshold of 8 is what moves it one step in
        // the direction of the drag.
        QTest::newRow("20 pt right steps one") << 0 << "drag" << 50 << 20 << 1 << 1;
        QTest::newRow("20 pt left from first stays") << 0 << "drag" << 50 << -20 << 0 << 1;
        QTest::newRow("20 pt left from last steps back") << 2 << "drag" << 250 << -20 << 1 << 1;
        // The indicator's left edge ends at 190, 10 from segment 2 and 90 from segment 1.
        QTest::newRow("long drag selects nearest") << 0 << "drag" << 50 << 190 << 2 << 1;
        // At 150 the indicator is 50 away from both 100 and 200; the lower index wins.
        QTest::newRow("tie between 1 and 2 takes 1") << 0 << "drag" << 50 << 150 << 1 << 1;
        QTest::newRow("past the right end clamps") << 0 << "drag" << 50 << 500 << 2 << 1;
        // 200 - 500 would be -300, so the indicator is held at 0.
        QTest::newRow("past the left end clamps") << 2 << "drag" << 250 << -500 << 0 << 1;
        // The press selects segment 2 at once; the drag that follows never begins.
        QTest::newRow("drag off the indicator is a tap") << 0 << "drag" << 250 << -150 << 2 << 1;
        // The keyboard: x is the key.
        QTest::newRow("Right steps one") << 0 << "key" << int(Qt::Key_Right) << 0 << 1 << 1;
        QTest::newRow("Left steps back") << 2 << "key" << int(Qt::Key_Left) << 0 << 1 << 1;
        // A key that cannot move the selection reports nothing, unlike a tap on the selected
        // segment, which reports again.
        QTest::newRow("Right on the last stays") << 2 << "key" << int(Qt::Key_Right) << 0 << 2 << 0;
        QTest::newRow("Left on the first stays") << 0 << "key" << int(Qt::Key_Left) << 0 << 0 << 0;
    }
    void selection()
    {
        QFETCH(int, start);
        QFETCH(QString, gesture);
        QFETCH(int, x);
        QFETCH(int, dx);
        QFETCH(int, expected);
        QFETCH(int, valueChanges);
        Control c(start);
        // Created after the fixture has set the starting index, so that change is not counted.
        QSignalSpy changed(c.control, &SPSegmentedControl::valueChanged);
        if (gesture == QLatin1String("tap"))
            QTest::mouseClick(c.control, Qt::LeftButton, {}, QPoint(x, 20));
        else if (gesture == QLatin1String("key"))
            QTest::keyClick(c.control, Qt::Key(x));
        else
            c.drag(x, dx);
        QCOMPARE(c.control->selectedIndex(), expected);
        QCOMPARE(changed.count(), valueChanges);
        // The indicator rests on the selected segment; segments agree with the selection.
        QCOMPARE(c.control->indicatorView()->geometry(), QRect(100 * expected, 0, 100, 40));
        // A drag may restyle several times on its way, so just the last four calls, one full pass,
        // are compared.
        if (valueChanges > 0)
            QCOMPARE(c.style.calls.mid(c.style.calls.size() - 4),
                     (QStringList{"n0", "n1", "n2", QStringLiteral("s%1").arg(expected)}));
    }

    void dragKeepsIndicatorInsideAndRestylesLive()
    {
        Control c(0);
        PositionRecorder positions;
        c.control->setDelegate(&positions);
        c.drag(50, 400, false);
        // Mid-drag: clamped at the right edge, styled as nearest, selection unchanged.
        QCOMPARE(c.control->indicatorView()->geometry(), QRect(200, 0, 100, 40));
        QCOMPARE(c.control->selectedIndex(), 0);
        QVERIFY(c.style.calls.contains(QStringLiteral("s2")));
        // The position is the indicator's left edge in points, not a fraction: 400 is held to 300
        // - 100 = 200.
        QCOMPARE(positions.positions.last(), 200.0);
        QTest::mouseRelease(c.control, Qt::LeftButton, {}, QPoint(450, 20));
        QCOMPARE(c.control->selectedIndex(), 2);
    }

    void withoutLiveUpdateStylesOnlyAtTheEnd()
    {
        Control c(0);
        c.control->setUpdateToNearestIndexWhenDrag(false);
        c.drag(50, 190, false);
        // The press itself is a tap on segment 0: one restyle for it, none while dragging.
        QCOMPARE(c.style.calls, (QStringList{"n0", "n1", "n2", "s0"}));
        QTest::mouseRelease(c.control, Qt::LeftButton, {}, QPoint(240, 20));
        // The first four calls belong to the press and were compared above; what is left must be
        // exactly one pass for the new selection.
        QCOMPARE(c.style.calls.mid(4), (QStringList{"n0", "n1", "n2", "s2"}));
    }

    void addingSegmentsSelectsDefaultClamped()
    {
        SPSegmentedControl control;
        // The default lies beyond the segments until the third is added, so each addition selects
        // the last one there is: 0, 1, then 2.
        control.setDefaultSelectedIndex(2);
        QList<int> seen;
        for (int i = 0; i < 3; ++i) {
            control.addCell(new SPSegmentedControlCell);
            seen << control.selectedIndex();
        }
        QCOMPARE(seen, (QList<int>{0, 1, 2}));
        control.setSelectedIndex(7);
        QCOMPARE(control.selectedIndex(), 2);
        control.setSelectedIndex(-1);
        QCOMPARE(control.selectedIndex(), 0);
    }

    void roundedFrameUsesTheShorterSide()
    {
        Control c;
        // Half of the 40 point height, for the 300 wide control and the 100 wide indicator alike.
        QCOMPARE(Layer::of(c.control)->cornerRadius(), 20.0);
        QCOMPARE(Layer::of(c.control->indicatorView())->cornerRadius(), 20.0);
        QCOMPARE(Layer::of(c.control)->borderWidth(), 2.0);
    }

    void layoutPassSpringsFromTheLeft()
    {
        Control c(2);
        // Switched off after the fixture is built, so the indicator already rests on segment 2 and
        // the resize alone starts the spring. Segments become 360 / 3 = 120 wide, which puts the
        // target at 240.
        Animator::setInstant(false);
        c.control->resize(360, 40);
        // The pass puts the indicator at the left edge at once, then springs it over.
        QCOMPARE(c.control->indicatorView()->x(), 0);
        // One pass that names segment 2: passing through the left edge must not style segment 0 as
        // selected.
        QCOMPARE(c.style.calls, (QStringList{"n0", "n1", "n2", "s2"}));
        QTRY_COMPARE(c.control->indicatorView()->geometry(), QRect(240, 0, 120, 40));
        Animator::setInstant(true);
    }

    void segmentsAddedToAShownControlAreLaidOut()
    {
        QWidget window;
        window.resize(320, 60);
        auto* control = new SPSegmentedControl(&window);
        control->setGeometry(10, 10, 300, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Sized and on screen first: no resize follows the additions.
        control->setDefaultSelectedIndex(2);
        for (int i = 0; i < 3; ++i)
            control->addCell(new SPSegmentedControlCell);
        // The event loop does not run between the additions and these checks, so the layout cannot
        // wait for a posted event.
        QCOMPARE(control->cells()[0]->geometry(), QRect(0, 0, 100, 40));
        QCOMPARE(control->cells()[1]->geometry(), QRect(100, 0, 100, 40));
        QCOMPARE(control->cells()[2]->geometry(), QRect(200, 0, 100, 40));
        QCOMPARE(control->indicatorView()->geometry(), QRect(200, 0, 100, 40));
    }

    void delegatesDestroyedFirstAreForgotten()
    {
        Control c;
        auto* style = new StyleRecorder;
        auto* position = new PositionRecorder;
        c.control->setStyleDelegate(style);
        c.control->setDelegate(position);
        delete style;
        delete position;
        QCOMPARE(c.control->styleDelegate(), nullptr);
        QCOMPARE(c.control->delegate(), nullptr);
        // Selecting, laying out and dragging reach no delegate.
        c.control->setSelectedIndex(2);
        c.control->resize(330, 40);
        // At 330 wide a segment takes 110, so the press at 275 hits the middle of the indicator at
        // 220. Moved by -120 it ends at 100, nearest to segment 1 at 110.
        c.drag(275, -120);
        QCOMPARE(c.control->selectedIndex(), 1);
    }

    void segmentTitleIsTheKitsGeometricFaceInPixels()
    {
        SPSegmentedControlCell cell;
        const QFont font = cell.label()->font();
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(font.weight(), QFont::Medium);
        // Pixels, not points: 13 points would be 17 pixels at 96 dpi.
        QCOMPARE(QFontInfo(font).pixelSize(), 13);
        // QFontInfo tells which font was really matched, whereas QFont would repeat the requested
        // family even when it is not installed.
        QVERIFY2(QFontInfo(font).family() == KitFonts::geometricFamily(),
                 "Lato is missing: install fonts-lato (scripts/packages.txt)");
        QCOMPARE(cell.label()->textColor(), QColor(Qt::white));
    }

    void segmentLayouts_data()
    {
        QTest::addColumn<SPSegmentedControlCellLayout>("layout");
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty") << SPSegmentedControlCellLayout::emptyData << QSize(100, 40);
        QTest::newRow("text") << SPSegmentedControlCellLayout::onlyText << QSize(100, 40);
        QTest::newRow("image") << SPSegmentedControlCellLayout::onlyImage << QSize(100, 40);
        QTest::newRow("image, tall") << SPSegmentedControlCellLayout::onlyImage << QSize(40, 100);
        QTest::newRow("text with image")
            << SPSegmentedControlCellLayout::textWithImage << QSize(150, 40);
        QTest::newRow("text with image, wide")
            << SPSegmentedControlCellLayout::textWithImage << QSize(300, 60);
    }

    void segmentLayouts()
    {
        QFETCH(SPSegmentedControlCellLayout, layout);
        QFETCH(QSize, size);
        SPSegmentedControlCell cell;
        // Both parts get content, so an empty rectangle below is the work of the layout and not of
        // a missing text or image.
        cell.label()->setText(QStringLiteral("Link"));
        cell.imageView()->setImageName(QStringLiteral("ic_tabbar_codes"));
        // A hidden widget gets its resize event only once shown, so the geometry read below has to
        // come from setCellLayout, called after the size is set.
        cell.resize(size);
        cell.setCellLayout(layout);
        // Held as QRectF because its right() is left plus width, while QRect's is one less; the
        // gap and margin sums below rely on that.
        const QRectF label = cell.label()->geometry();
        const QRectF icon = cell.imageView()->geometry();
        const qreal w = size.width();
        const qreal h = size.height();
        // The icon's side is half the shorter side of the segment: 20 for 100 x 40 as well as for
        // 40 x 100, and 30 for 300 x 60.
        const qreal s = std::min(w, h) * 0.5;
        switch (layout) {
        case SPSegmentedControlCellLayout::emptyData:
            QVERIFY(label.isEmpty() && icon.isEmpty());
            break;
        case SPSegmentedControlCellLayout::onlyText:
            QCOMPARE(label, QRectF(cell.rect()));
            QVERIFY(icon.isEmpty());
            break;
        case SPSegmentedControlCellLayout::onlyImage:
            QVERIFY(label.isEmpty());
            QCOMPARE(icon.size(), QSizeF(s, s));
            QCOMPARE(icon.center(), QPointF(w / 2, h / 2));
            break;
        case SPSegmentedControlCellLayout::textWithImage: {
            // Icon, gap, title: one group centred in the segment, icon on the left.
            const qreal gap = w * 0.044;
            const qreal titleWidth = QFontMetricsF(cell.label()->font()).horizontalAdvance("Link");
            // Whole pixels: the group may start between two.
            QVERIFY(std::abs(icon.width() - s) <= 1 && std::abs(icon.height() - s) <= 1);
            QVERIFY(std::abs(label.width() - titleWidth) <= 2);
            QVERIFY(std::abs((label.left() - icon.right()) - gap) <= 2);
            // Equal margins on both sides mean the group is centred. At 150 x 40 the icon takes 20
            // and the gap 6.6, so the left margin is (123.4 - titleWidth) / 2.
            QVERIFY(std::abs(icon.left() - (w - label.right())) <= 2);
            QVERIFY(std::abs(icon.center().y() - h / 2) <= 1);
            QVERIFY(std::abs(label.center().y() - h / 2) <= 1);
            break;
        }
        }
    }
};

GLIMMET_TEST_MAIN(TestSPSegmentedControl)
#include "tst_SPSegmentedControl.moc"
