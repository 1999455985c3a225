#include "support/GlimmetTest.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Popups/ShareSheetDialog.h"
#include "Kit/Popups/Toast.h"
#include "Platform/Strings.h"

#include <QImageReader>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestAlerts : public QObject
{
    Q_OBJECT

private:
    QStringList m_ran;

    AlertController* makeAlert(const QList<AlertAction::Style>& styles)
    {
        auto* alert = new AlertController(QStringLiteral("Title"), QStringLiteral("Message"));
        for (int i = 0; i < styles.size(); ++i) {
            const QString name = QStringLiteral("a%1").arg(i);
            alert->addAction(AlertAction(name, styles[i], [this, name]() { m_ran << name; }));
        }
        return alert;
    }

private slots:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
    }
    void init() { m_ran.clear(); }

    void keysAnswerTheAlert_data()
    {
        using S = AlertAction::Style;
        QTest::addColumn<QList<AlertAction::Style>>("styles");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("return saves")
            << QList<S>{S::Default, S::Cancel} << int(Qt::Key_Return) << QStringList{"a0"};
        QTest::newRow("escape cancels")
            << QList<S>{S::Default, S::Cancel} << int(Qt::Key_Escape) << QStringList{"a1"};
        // Return never confirms a destructive action by accident.
        QTest::newRow("return on delete does nothing")
            << QList<S>{S::Destructive, S::Cancel} << int(Qt::Key_Return) << QStringList{};
        QTest::newRow("escape on delete cancels")
            << QList<S>{S::Destructive, S::Cancel} << int(Qt::Key_Escape) << QStringList{"a1"};
        QTest::newRow("single ok: return")
            << QList<S>{S::Cancel} << int(Qt::Key_Return) << QStringList{"a0"};
    }
    void keysAnswerTheAlert()
    {
        QFETCH(QList<AlertAction::Style>, styles);
        QFETCH(int, key);
        QFETCH(QStringList, ran);
        QWidget window;
        window.resize(390, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<AlertController> alert = makeAlert(styles);
        alert->present(&window);
        QVERIFY(alert->isVisible());
        QTest::keyClick(alert, Qt::Key(key));
        QCOMPARE(m_ran, ran);
        if (!ran.isEmpty())
            QTRY_VERIFY(!alert);
        else
            delete alert;
    }

    void buttonsRunTheirHandlersOnce()
    {
        QWidget window;
        window.show();
        QPointer<AlertController> alert =
            makeAlert({AlertAction::Style::Default, AlertAction::Style::Cancel});
        alert->present(&window);
        const QList<QPushButton*> buttons = alert->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), QStringLiteral("a0"));
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        alert->triggerAction(0);
        QCOMPARE(m_ran, QStringList{"a1"});
    }

    void hookAnswersInsteadOfShowing()
    {
        QStringList seen;
        AlertController::setPresentationHook([&seen](AlertController* alert) {
            seen << alert->title() << alert->message();
            alert->triggerAction(Strings::text("b_ok"));
        });
        QWidget window;
        QPointer<AlertController> alert =
            AlertController::showError(&window, QStringLiteral("Broken"));
        AlertController::setPresentationHook({});
        QCOMPARE(seen, (QStringList{Strings::text("t_error"), "Broken"}));
        QCOMPARE(alert ? alert->actions().size() : 1, 1);
        QTRY_VERIFY(!alert);
    }

    void toastShowsItsContentAndLeavesByItself()
    {
        QWidget host;
        host.resize(390, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QList<Toast*> shown;
        Toast::setPresentationHook([&shown](Toast* toast) { shown << toast; });
        QPointer<Toast> toast = Toast::show(&host, QStringLiteral("QR code"),
                                            QStringLiteral("Copied"), QStringLiteral("\U0001F44C"));
        Toast::setPresentationHook({});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(toast->title(), QStringLiteral("QR code"));
        QCOMPARE(toast->subtitle(), QStringLiteral("Copied"));
        QCOMPARE(toast->emoji(), QStringLiteral("\U0001F44C"));
        QCOMPARE(Toast::contentInsets(), QMargins(12, 8, 18, 8));
        QVERIFY(host.rect().contains(toast->geometry()));
        QVERIFY(toast->y() < 40);
        // A tap does nothing; time takes it away.
        QTest::mouseClick(toast, Qt::LeftButton);
        QVERIFY(toast);
        QTRY_VERIFY_WITH_TIMEOUT(!toast, Toast::displayMs + 2000);
    }

    void shareGoesThroughThePresenter()
    {
        auto fake = std::make_unique<RecordingSharePresenter>();
        RecordingSharePresenter* requests = fake.get();
        SharePresenter::setCurrent(std::move(fake));
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        SharePresenter::share(ShareItem::fromImage(image), nullptr);
        SharePresenter::share(ShareItem::fromUrl(QUrl(QStringLiteral("https://example.org"))),
                              nullptr);
        QCOMPARE(requests->requests.size(), 2);
        QCOMPARE(requests->requests[0].kind, ShareItem::Kind::Image);
        QCOMPARE(requests->requests[0].image, image);
        QCOMPARE(requests->requests[1].url, QUrl(QStringLiteral("https://example.org")));
        SharePresenter::setCurrent(nullptr);
    }

    void savingAsPngWritesAReadableFileOrSaysWhy()
    {
        QTemporaryDir dir;
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(41, 148, 255));
        const QString path = dir.filePath(QStringLiteral("code.png"));
        QCOMPARE(ShareSheetDialog::savePng(image, path), QString());
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.read().pixelColor(3, 3), QColor(41, 148, 255));
        QVERIFY(
            !ShareSheetDialog::savePng(image, dir.filePath(QStringLiteral("missing/dir/code.png")))
                 .isEmpty());
        QVERIFY(!ShareSheetDialog::savePng(QImage(), path).isEmpty());
    }
};

GLIMMET_TEST_MAIN(TestAlerts)
#include "tst_Alerts.moc"
