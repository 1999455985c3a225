/*
 * Takes a popup through show, spring, tap and hide in a 390 by 844 window and checks its geometry,
 * opacity, callback order and hold on the content. Each test builds a Screen first, as the popup's
 * place is worked out from it. Animation is made instant once for the class, so show and hide are
 * over when the call or click returns; the spring test turns this off and puts it back.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/TopViewController.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Popups/VKPopupView.h"
#include "support/GlimmetTest.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

namespace {

// Puts every callback in one list, so a single comparison checks which ones came, how often and in
// what order.
class Recorder : public VKPopupViewDelegate
{
public:
    QStringList calls;
    void popupViewWillShow(VKPopupView*) override { calls << QStringLiteral("willShow"); }
    void popupViewDidShow(VKPopupView*) override { calls << QStringLiteral("didShow"); }
    void popupViewWillHide(VKPopupView*) override { calls << QStringLiteral("willHide"); }
    void popupViewDidHide(VKPopupView*) override { calls << QStringLiteral("didHide"); }
};

// A phone-sized window with one screen.
struct Screen
{
    AppWindow window;
    ViewController* root = new ViewController;
    Screen()
    {
        window.resize(390, 844);
        window.setRootViewController(root);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

QList<QWidget*> popupViews(QWidget* host)
{
    QList<QWidget*> views;
    for (QObject* child : host->children()) {
        // Compares class names through the meta-object, so the BlurView type itself isn't needed.
        // Only direct children of host are looked at.
        if (auto* w = qobject_cast<QWidget*>(child); w && w->inherits("BlurView"))
            views << w;
    }
    return views;
}

} // namespace

class TestVKPopupView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Animator::setInstant(true); }

    void finalRectIsCentredOnTheScreen()
    {
        Screen screen;
        VKPopupView popup;
        // (390 - 300) / 2 = 45 and (844 - 300) / 2 = 272.
        QCOMPARE(popup.finalRect(), QRect(45, 272, 300, 300));
        // Kept for the popup's lifetime, whatever happens to the screen.
        screen.window.resize(500, 900);
        // Worked out afresh for 500 by 900 it would start at (100, 300), so the old value shows
        // that the first result was kept.
        QCOMPARE(popup.finalRect(), QRect(45, 272, 300, 300));
    }

    void showAndHideInOrderLeavingNothingBehind()
    {
        Screen screen;
        VKPopupView popup;
        Recorder recorder;
        popup.setDelegate(&recorder);
        // A QPointer turns null when its widget is destroyed, which lets the checks after hiding
        // tell content handed back from content deleted.
        QPointer<QWidget> content = new QWidget;
        const QRect from(20, 30, 40, 40);
        popup.show(content, from);
        QCOMPARE(recorder.calls, (QStringList{"willShow", "didShow"}));
        QCOMPARE(content->parentWidget(), screen.root);
        QCOMPARE(content->geometry(), QRect(45, 272, 300, 300));
        QCOMPARE(popup.backgroundView()->geometry(), screen.root->rect());
        QVERIFY(popup.labelTitle()->text().isEmpty());

        // A touch on the content does not close the popup.
        QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(recorder.calls.size(), 2);

        QTest::mouseClick(popup.backgroundView(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(recorder.calls, (QStringList{"willShow", "didShow", "willHide", "didHide"}));
        // Back to the starting rectangle, faded out, then handed back to its owner: hidden,
        // out of the screen, not destroyed.
        QVERIFY(content);
        QCOMPARE(content->geometry(), from);
        QCOMPARE(Layer::of(content)->opacity(), 0.0);
        QCOMPARE(content->parentWidget(), nullptr);
        QVERIFY(content->isHidden());
        QVERIFY(!popup.contentView());
        QTRY_VERIFY(popupViews(screen.root).isEmpty());
        QVERIFY(!popup.isShown());
        // Runs any deleteLater still waiting, so content that the popup had marked for deletion
        // would be gone before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(content);

        // The same content can be shown again.
        popup.show(content, from);
        QVERIFY(popup.isShown());
        QCOMPARE(content->parentWidget(), screen.root);
        QCOMPARE(content->geometry(), QRect(45, 272, 300, 300));
        // Hiding left the opacity at 0, so showing has to bring it back up.
        QCOMPARE(Layer::of(content)->opacity(), 1.0);
        delete content;
    }

    void delegateDestroyedFirstIsForgotten()
    {
        Screen screen;
        VKPopupView popup;
        auto* recorder = new Recorder;
        popup.setDelegate(recorder);
        QWidget content;
        popup.show(&content, QRect(0, 0, 10, 10));
        delete recorder;
        // The tap below runs a whole hide with nobody to call; a pointer still held to the deleted
        // recorder would be used there.
        QCOMPARE(popup.delegate(), nullptr);
        QTest::mouseClick(popup.backgroundView(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!popup.isShown());
        QCOMPARE(content.parentWidget(), nullptr);
    }

    void titleSitsAboveTheContent()
    {
        Screen screen;
        QWidget content; // the caller's; the popup lets go of it when it goes
        VKPopupView popup;
        const QString title = QStringLiteral("Sort the codes by the moment they were saved");
        popup.setTitle(title);
        popup.show(&content, QRect(0, 0, 10, 10));
        Label* label = popup.labelTitle();
        QFont font = label->font();
        // 27 in the kit's unit, pixels, like every other text of the kit.
        QCOMPARE(font.pixelSize(), 27);
        QCOMPARE(QFontInfo(font).pixelSize(), 27);
        // Measures the wrapped title at the content's width, with a height limit too large to
        // matter.
        const int height = QFontMetrics(font)
                               .boundingRect(QRect(0, 0, 300, 100000), Qt::TextWordWrap, title)
                               .height();
        QVERIFY(height > QFontMetrics(font).height());
        // The label ends 20 px above the content: a title 64 px high would start at 272 - 64 - 20
        // = 188.
        QCOMPARE(label->geometry(), QRect(45, 272 - height - 20, 300, height));
        QCOMPARE(label->text(), title);
        QCOMPARE(Layer::of(label)->opacity(), 1.0);
    }

    void springRunsOverTime()
    {
        Screen screen;
        Animator::setInstant(false);
        VKPopupView popup;
        Recorder recorder;
        popup.setDelegate(&recorder);
        auto* content = new QWidget;
        popup.show(content, QRect(100, 100, 20, 20));
        // The spring has begun but not ended, so didShow is missing and the content is still at
        // its starting rectangle.
        QCOMPARE(recorder.calls, QStringList{"willShow"});
        QCOMPARE(content->geometry(), QRect(100, 100, 20, 20));
        // Taps during the spring are ignored.
        QTest::mouseClick(popup.backgroundView(), Qt::LeftButton, {}, QPoint(10, 10));
        // The exact list also proves that the tap did nothing: a hide would have added willHide.
        QTRY_COMPARE(recorder.calls, (QStringList{"willShow", "didShow"}));
        QCOMPARE(content->geometry(), QRect(45, 272, 300, 300));
        // The setting outlives this test, and the other tests count on instant animation.
        Animator::setInstant(true);
    }

    void topViewControllerFollowsPresentations()
    {
        Screen screen;
        QCOMPARE(topViewController(), screen.root);
        auto* first = new ViewController;
        auto* second = new ViewController;
        screen.root->present(first, false);
        first->present(second, false);
        // The search goes to the end of the chain, from root through first to second.
        QCOMPARE(topViewController(), second);
    }
};

GLIMMET_TEST_MAIN(TestVKPopupView)
#include "tst_VKPopupView.moc"
