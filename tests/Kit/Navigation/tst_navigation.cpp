#include "support/GlimmetTest.h"
#include "Controllers/QRNavigationController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/BarAppearance.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationBar.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Platform/Strings.h"

#include <QToolButton>
#include <QtTest>

namespace {

QStringList g_events;

// Records its life cycle calls.
class Screen : public ViewController
{
public:
    explicit Screen(const QString& name)
        : m_name(name)
    {
        setTitle(name);
    }

protected:
    void viewDidLoad() override { g_events << m_name + QStringLiteral(".load"); }
    void viewWillAppear(bool) override { g_events << m_name + QStringLiteral(".willAppear"); }
    void viewDidAppear(bool) override { g_events << m_name + QStringLiteral(".didAppear"); }
    void viewWillDisappear(bool) override { g_events << m_name + QStringLiteral(".willDisappear"); }
    void viewDidDisappear(bool) override { g_events << m_name + QStringLiteral(".didDisappear"); }

private:
    QString m_name;
};

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
    }

    void init() { g_events.clear(); }

    void pushAndPopReportTheLifeCycleInOrder()
    {
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        auto* navigation = new QRNavigationController(root);
        window.setRootViewController(navigation);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(g_events, (QStringList{"root.load", "root.willAppear", "root.didAppear"}));

        g_events.clear();
        QPointer<Screen> detail = new Screen(QStringLiteral("detail"));
        navigation->pushViewController(detail, true);
        QCOMPARE(g_events, (QStringList{"detail.load", "root.willDisappear", "detail.willAppear",
                                        "root.didDisappear", "detail.didAppear"}));
        QCOMPARE(navigation->topViewController(), detail.data());
        QCOMPARE(detail->navigationController(), navigation);
        QCOMPARE(navigation->navigationBar()->titleText(), QStringLiteral("detail"));
        QVERIFY(navigation->navigationBar()->backButton()->isVisibleTo(navigation));
        QCOMPARE(navigation->navigationBar()->backButton()->text(), QStringLiteral("root"));

        g_events.clear();
        QTest::mouseClick(navigation->navigationBar()->backButton(), Qt::LeftButton);
        QCOMPARE(g_events, (QStringList{"detail.willDisappear", "root.willAppear",
                                        "detail.didDisappear", "root.didAppear"}));
        QCOMPARE(navigation->topViewController(), root);
        QVERIFY(!navigation->navigationBar()->backButton()->isVisibleTo(navigation));
        // The popped screen is freed once off screen.
        QTRY_VERIFY(!detail);
    }

    void barItemsTriggerAndFollowTheirState()
    {
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        auto* cancel = new BarButtonItem(BarButtonItem::SystemItem::Cancel, root);
        auto* save = new BarButtonItem(BarButtonItem::SystemItem::Save, root);
        root->navigationItem()->setLeftBarButtonItem(cancel);
        root->navigationItem()->setRightBarButtonItem(save);
        auto* navigation = new QRNavigationController(root);
        window.setRootViewController(navigation);
        window.show();
        QToolButton* saveButton = navigation->navigationBar()->buttonFor(save);
        QVERIFY(saveButton);
        QCOMPARE(saveButton->text(), Strings::text("b_save"));
        QCOMPARE(navigation->navigationBar()->buttonFor(cancel)->text(), Strings::text("b_cancel"));
        QSignalSpy triggered(save, &BarButtonItem::triggered);
        QTest::mouseClick(saveButton, Qt::LeftButton);
        QCOMPARE(triggered.size(), 1);
        save->setEnabled(false);
        QVERIFY(!navigation->navigationBar()->buttonFor(save)->isEnabled());
        // The application's look: bold 21 px title, accent-blue buttons, no shadow line.
        const NavigationBarAppearance& look = navigation->navigationBar()->appearance();
        QVERIFY(look.configured);
        QCOMPARE(look.titleFont.pixelSize(), 21);
        QCOMPARE(look.tint, AppColors::accentBlue());
        QCOMPARE(look.disabledAlpha, 0.3);
        QCOMPARE(look.highlightedAlpha, 0.7);
        // Bars made afterwards get the look without being told.
        NavigationBar later;
        QVERIFY(later.appearance().configured);
    }

    void fullScreenPresentationAndDismissal()
    {
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        window.setRootViewController(root);
        window.show();
        g_events.clear();
        QPointer<Screen> modal = new Screen(QStringLiteral("modal"));
        auto* wrapper = new QRNavigationController(modal);
        wrapper->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
        bool presented = false;
        root->present(wrapper, true, [&] { presented = true; });
        QVERIFY(presented);
        QCOMPARE(root->presentedViewController(), wrapper);
        QCOMPARE(modal->presentingViewController(), root);
        QCOMPARE(wrapper->geometry(), window.rect());
        QCOMPARE(g_events, (QStringList{"modal.load", "root.willDisappear", "modal.willAppear",
                                        "root.didDisappear", "modal.didAppear"}));
        g_events.clear();
        bool dismissed = false;
        // Dismissing from inside the presented stack dismisses the presentation.
        modal->dismiss(true, [&] { dismissed = true; });
        QVERIFY(dismissed);
        QVERIFY(!root->presentedViewController());
        QCOMPARE(g_events, (QStringList{"modal.willDisappear", "root.willAppear",
                                        "modal.didDisappear", "root.didAppear"}));
        QTRY_VERIFY(!modal);
    }

    void darkAppearanceFollowsTheDesktop()
    {
        qputenv("GLIMMET_APPEARANCE", "dark");
        QCOMPARE(AppColors::background(), QColor(Qt::black));
        qputenv("GLIMMET_APPEARANCE", "light");
        QCOMPARE(AppColors::background(), QColor(Qt::white));
        qunsetenv("GLIMMET_APPEARANCE");
    }
};

GLIMMET_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
