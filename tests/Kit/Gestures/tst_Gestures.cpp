/*
 * Sends mouse events to a plain widget carrying one or more gesture recognisers and checks which
 * of them report, in which states and in what order. One log gathers the reports of the
 * recognisers under test, so comparing the whole list also proves that nothing else was reported.
 * A recogniser that fails adds no entry, so failure is read from its state instead. Tests that
 * depend on a press being held wait with retrying checks, which keep the event loop running.
 */
#include "support/GlimmetTest.h"
#include "Kit/Gestures/LongPressGestureRecognizer.h"
#include "Kit/Gestures/PanGestureRecognizer.h"
#include "Kit/Gestures/SwipeGestureRecognizer.h"
#include "Kit/Gestures/TapGestureRecognizer.h"

#include <QPushButton>
#include <QTest>

namespace {

// Records "name:state" for every report of the recognisers it watches.
struct Log
{
    QStringList entries;
    // The recogniser is sender and context object, so the connection ends with it. The lambda
    // holds a pointer to this Log, which therefore has to stay in place while reports can arrive.
    void watch(GestureRecognizer* recognizer, const QString& name)
    {
        QObject::connect(
            recognizer, &GestureRecognizer::triggered, recognizer,
            [this, name](GestureRecognizer* r) {
                // The state is read while the signal is being delivered and turned into its enum
                // key, giving for example "hold:Began".
                entries << name + QLatin1Char(':') +
                               QString::fromLatin1(
                                   QMetaEnum::fromType<GestureRecognizer::State>().valueToKey(
                                       int(r->state())));
            });
    }
};

// A shown 300 x 200 widget. Its constructor waits for exposure, so events are sent to a window
// that is on screen.
struct Surface
{
    QWidget view;
    Surface()
    {
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
};

} // namespace

class TestGestures : public QObject
{
    Q_OBJECT

private slots:
    void tapAndLongPressExcludeEachOther()
    {
        Surface s;
        Log log;
        auto* tap = new TapGestureRecognizer(&s.view);
        auto* hold = new LongPressGestureRecognizer(&s.view);
        // Short, so that the hold begins well within the time limit of the retrying check below.
        hold->setMinimumPressDuration(0.1);
        log.watch(tap, QStringLiteral("tap"));
        log.watch(hold, QStringLiteral("hold"));

        // Press and release follow each other at once, before the hold's duration has passed: the
        // tap ends and the hold fails.
        QTest::mouseClick(&s.view, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(log.entries, QStringList{"tap:Ended"});
        QCOMPARE(hold->state(), GestureRecognizer::State::Failed);

        log.entries.clear();
        QTest::mousePress(&s.view, Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_COMPARE(log.entries, QStringList{"hold:Began"});
        // Once the hold has begun, movement is reported as a change and no longer makes it fail.
        QTest::mouseMove(&s.view, QPoint(60, 50));
        QTest::mouseRelease(&s.view, Qt::LeftButton, {}, QPoint(60, 50));
        QCOMPARE(log.entries, (QStringList{"hold:Began", "hold:Changed", "hold:Ended"}));
        QCOMPARE(tap->state(), GestureRecognizer::State::Failed);
    }

    void movingAwayFailsTapAndEarlyLongPress()
    {
        Surface s;
        Log log;
        auto* tap = new TapGestureRecognizer(&s.view);
        auto* hold = new LongPressGestureRecognizer(&s.view);
        log.watch(tap, QStringLiteral("tap"));
        log.watch(hold, QStringLiteral("hold"));
        QTest::mousePress(&s.view, Qt::LeftButton, {}, QPoint(50, 50));
        // 30 pixels away, before the hold could begin: too far for the tap as well, so neither
        // reports.
        QTest::mouseMove(&s.view, QPoint(80, 50));
        QTest::mouseRelease(&s.view, Qt::LeftButton, {}, QPoint(80, 50));
        QVERIFY(log.entries.isEmpty());
        // A long press begun later, with the same duration, is reported first and alone: the
        // first one's would have come before it.
        Surface other;
        // Keeps the default duration, as the first hold did; a shorter one could begin before a
        // wrongly surviving first hold and hide it.
        auto* later = new LongPressGestureRecognizer(&other.view);
        log.watch(later, QStringLiteral("later hold"));
        QTest::mousePress(&other.view, Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_COMPARE(log.entries, QStringList{"later hold:Began"});
        QTest::mouseRelease(&other.view, Qt::LeftButton, {}, QPoint(50, 50));
    }

    void panReportsTranslationAndCancelsWhenSwitchedOff()
    {
        Surface s;
        Log log;
        auto* pan = new PanGestureRecognizer(&s.view);
        log.watch(pan, QStringLiteral("pan"));
        QList<QPointF> translations;
        // Samples the translation at each report, because the recogniser holds only its current
        // value.
        connect(pan, &GestureRecognizer::triggered, this,
                [&translations, pan]() { translations << pan->translation(); });
        QTest::mousePress(&s.view, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(&s.view, QPoint(55, 50));
        QVERIFY(log.entries.isEmpty()); // still within the slop
        QTest::mouseMove(&s.view, QPoint(70, 55));
        QTest::mouseMove(&s.view, QPoint(90, 60));
        QCOMPARE(log.entries, (QStringList{"pan:Began", "pan:Changed"}));
        // Measured from the press at (50, 50) to (90, 60), not from (70, 55), where the pan began;
        // that would give (20, 5).
        QCOMPARE(translations.last(), QPointF(40, 10));
        // Disabling cancels the running pan. Enabling it again does not resume it: a new press is
        // needed.
        pan->setEnabled(false);
        pan->setEnabled(true);
        QCOMPARE(log.entries.last(), QStringLiteral("pan:Cancelled"));
        // The rest of that press is ignored.
        QTest::mouseMove(&s.view, QPoint(120, 60));
        QTest::mouseRelease(&s.view, Qt::LeftButton, {}, QPoint(120, 60));
        // Began, Changed and Cancelled; the later move and release add nothing.
        QCOMPARE(log.entries.size(), 3);
    }

    void swipesRecogniseTheirDirectionOnly()
    {
        Surface s;
        Log log;
        auto* left = new SwipeGestureRecognizer(&s.view, SwipeGestureRecognizer::Left);
        auto* right = new SwipeGestureRecognizer(&s.view, SwipeGestureRecognizer::Right);
        log.watch(left, QStringLiteral("left"));
        log.watch(right, QStringLiteral("right"));
        QTest::mousePress(&s.view, Qt::LeftButton, {}, QPoint(200, 100));
        QTest::mouseMove(&s.view, QPoint(180, 101));
        // 50 pixels left in total with a drift of 2 pixels down, which still counts as a left
        // swipe.
        QTest::mouseMove(&s.view, QPoint(150, 102));
        QTest::mouseRelease(&s.view, Qt::LeftButton, {}, QPoint(150, 102));
        // A swipe reports once, as Ended, with no Began or Changed before it.
        QCOMPARE(log.entries, QStringList{"left:Ended"});
        QCOMPARE(right->state(), GestureRecognizer::State::Failed);
    }

    void childButtonsKeepTheirClicks()
    {
        Surface s;
        Log log;
        auto* button = new QPushButton(QStringLiteral("Button"), &s.view);
        button->setGeometry(10, 10, 100, 40);
        // Needed because the view is already visible: a child created after that stays hidden
        // until it is shown.
        button->show();
        auto* tap = new TapGestureRecognizer(&s.view);
        log.watch(tap, QStringLiteral("tap"));
        // Without a position the click lands on the button's centre. The button handles it, so the
        // recogniser on the parent must stay silent.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(log.entries.isEmpty());
        // Outside the button, which covers x 10 to 110 and y 10 to 50, so the same recogniser now
        // reports.
        QTest::mouseClick(&s.view, Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(log.entries, QStringList{"tap:Ended"});
    }
};

GLIMMET_TEST_MAIN(TestGestures)
#include "tst_Gestures.moc"
