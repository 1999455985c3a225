/*
 * Checks alerts, toasts and the share sheet by their effects: which handlers ran, what reached the
 * clipboard or a file, which pixels were drawn. Alert handlers write their names into a list that
 * is emptied before each test. Presentation hooks and the current share presenter are shared by
 * the whole process, so each test that installs one takes it out again. Alerts, toasts and sheets
 * free themselves some time after closing; tests that wait for this hold them in a QPointer and
 * let the event loop run until it is null.
 */
#include "Controllers/Emoji.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/AlertLook.h"
#include "Kit/Popups/ShareSheetDialog.h"
#include "Kit/Popups/Toast.h"
#include "Platform/Strings.h"
#include "fakes/Kit/Popups/RecordingSharePresenter.h"
#include "support/GlimmetTest.h"

#include <QClipboard>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// QtTest keeps data columns in QVariant, which needs ShareItem as a metatype; the rows of
// shareSheetRows() depend on it.
Q_DECLARE_METATYPE(ShareItem)

class TestAlerts : public QObject
{
    Q_OBJECT

private:
    // Names of the actions whose handlers ran, in order. A handler that runs twice shows up twice.
    QStringList m_ran;

    // Builds an alert with one action per style, named by position. Default and Cancel give a0 as
    // the default action and a1 as the cancel action, so a name in m_ran tells which of them ran.
    AlertController* makeAlert(const QList<AlertAction::Style>& styles)
    {
        auto* alert = new AlertController(QStringLiteral("Title"), QStringLiteral("Message"));
        for (int i = 0; i < styles.size(); ++i) {
            const QString name = QStringLiteral("a%1").arg(i);
            // The name is captured by value, because the handler runs after the loop variable is
            // gone.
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
        // Each row gives the styles, one key and the names expected in m_ran. An empty list means
        // that the key must leave the alert unanswered.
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
        // With no other action to choose, Return also runs a Cancel action: it plays the part of
        // the OK button.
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
        // An answered alert frees itself. One that ignored the key is still open and has to be
        // deleted here.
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
        // The click on a1 has answered the alert, but it is not freed until later, so this second
        // answer still reaches it. It must be ignored: m_ran holds a1 and no a0.
        alert->triggerAction(0);
        QCOMPARE(m_ran, QStringList{"a1"});
    }

    void hookAnswersInsteadOfShowing()
    {
        QStringList seen;
        // The hook gets the alert and answers it as a user would, by the title of a button. It
        // runs inside showError(), so the list is filled when that call returns.
        AlertController::setPresentationHook([&seen](AlertController* alert) {
            seen << alert->title() << alert->message();
            alert->triggerAction(Strings::text("b_ok"));
        });
        QWidget window;
        QPointer<AlertController> alert =
            AlertController::showError(&window, QStringLiteral("Broken"));
        // Taken out before the first check: the hook refers to a local list, and a failed check
        // would leave the test at once.
        AlertController::setPresentationHook({});
        QCOMPARE(seen, (QStringList{Strings::text("t_error"), "Broken"}));
        // The alert was answered inside showError() and may be gone by now. The fallback of 1 lets
        // that case pass; an alert still there must have exactly one action.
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
        // This hook just notes the toast, which is still placed on the host and runs out its time.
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
        // Lying inside the host would also be true of a toast in the middle; this pins it to the
        // top.
        QVERIFY(toast->y() < 40);
        // A tap does nothing; time takes it away.
        QTest::mouseClick(toast, Qt::LeftButton);
        QVERIFY(toast);
        // The extra two seconds leave the toast time to go and be freed after its display time,
        // even on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!toast, Toast::displayMs + 2000);
    }

    // Each emoji of the toasts is drawn as one coloured picture, not a box or a sequence
    // broken into pieces.
    void toastEmojisAreDrawnInColour_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::newRow("ok hand") << Emoji::okHand();
        QTest::newRow("party") << Emoji::party();
        QTest::newRow("shrug") << Emoji::shrug();
    }
    void toastEmojisAreDrawnInColour()
    {
        QFETCH(QString, emoji);
        QWidget host;
        host.resize(390, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QPointer<Toast> toast =
            Toast::show(&host, QStringLiteral("QR code"), QStringLiteral("Copied"), emoji);
        const QImage withEmoji = toast->grab().toImage();
        // The same texts without an emoji, so the two widths differ by the emoji and the gap of 10
        // after it. A toast wider by 40, for instance, gives a room of 30.
        QPointer<Toast> plain =
            Toast::show(&host, QStringLiteral("QR code"), QStringLiteral("Copied"), QString());
        // The emoji's room: what it adds to the toast's width, less the gap after it.
        const int room = toast->sizeHint().width() - plain->sizeHint().width() - 10;
        // The upper limit is 41.6. A sequence broken into several pictures side by side would be
        // wider, and a missing emoji would add next to nothing.
        QVERIFY2(room > 10 && room < 26 * 1.6, qPrintable(QString::number(room)));
        // Starts at the left inset, 12, and ends with the emoji, so the texts beside it are not
        // counted.
        const QRect area(Toast::contentInsets().left(), 0, room, withEmoji.height());
        int coloured = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = withEmoji.pixelColor(x, y);
                // The comparison adds 1 or 0. Greys and white have no saturation and black has no
                // value, so a box outlined in one of them adds nothing.
                coloured += c.hsvSaturationF() > 0.4 && c.valueF() > 0.4;
            }
        QVERIFY2(coloured > 100, qPrintable(QString::number(coloured)));
    }

    void shareGoesThroughThePresenter()
    {
        auto fake = std::make_unique<RecordingSharePresenter>();
        // The plain pointer is taken before the move, which leaves fake empty. It is good until
        // the presenter is replaced at the end of the test.
        RecordingSharePresenter* requests = fake.get();
        SharePresenter::setCurrent(std::move(fake));
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        SharePresenter::share(ShareItem::fromImage(image), nullptr);
        SharePresenter::share(ShareItem::fromUrl(QUrl(QStringLiteral("https://example.org"))),
                              nullptr);
        QCOMPARE(requests->requests.size(), 2);
        QCOMPARE(requests->requests[0].kind, ShareItem::Kind::Image);
        // QImage compares by content, so this holds whether the presenter got a copy or shared
        // data.
        QCOMPARE(requests->requests[0].image, image);
        QCOMPARE(requests->requests[1].url, QUrl(QStringLiteral("https://example.org")));
        SharePresenter::setCurrent(nullptr);
    }

    void shareSheetRows_data()
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QTest::addColumn<ShareItem>("item");
        QTest::addColumn<QStringList>("keys");
        // The keys stand in the order of the rows, with Cancel last. The rows follow the kind of
        // item: an image can be saved, a link can be opened, a text just copied.
        QTest::newRow("image") << ShareItem::fromImage(image)
                               << QStringList{"b_save_png", "b_copy_image", "b_cancel"};
        QTest::newRow("text") << ShareItem::fromText(QStringLiteral("hello"))
                              << QStringList{"b_copy", "b_cancel"};
        QTest::newRow("url") << ShareItem::fromUrl(QUrl(QStringLiteral("https://example.org")))
                             << QStringList{"b_open", "b_copy", "b_cancel"};
    }

    void shareSheetRows()
    {
        QFETCH(ShareItem, item);
        QFETCH(QStringList, keys);
        auto* sheet = new ShareSheetDialog(item);
        QStringList titles;
        for (QPushButton* button : sheet->actionButtons())
            titles << button->text();
        QStringList expected;
        // The bytes made by toLatin1() live until the end of this statement, long enough for the
        // lookup to read them.
        for (const QString& key : keys)
            expected << Strings::text(key.toLatin1().constData());
        QCOMPARE(titles, expected);
        // Cancel sits on a card of its own below the sheet.
        QCOMPARE(sheet->actionButtons().last()->parentWidget(), sheet->cancelCard());
        delete sheet;
    }

    void shareSheetInTheKitsLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void shareSheetInTheKitsLook()
    {
        QFETCH(bool, dark);
        QWidget window;
        // With its own palette and a filled background the window gives the sheet a page of known
        // colour to dim.
        window.setPalette(Appearance::palette(dark));
        window.setAutoFillBackground(true);
        window.resize(390, 844);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage image(512, 512, QImage::Format_ARGB32);
        image.fill(Qt::black);
        auto* sheet = new ShareSheetDialog(ShareItem::fromImage(image));
        // A row added by the caller is one more row of the card, like the others.
        sheet->addAction(QStringLiteral("Save as SVG"), {});
        sheet->presentOver(&window);
        const QImage shot = window.grab().toImage();
        const QColor card = AlertLook::cardColor(dark);
        // The cards' geometry is relative to the sheet. Adding the sheet's position turns it into
        // window coordinates, which are those of the grabbed picture.
        const QPoint origin = sheet->pos();
        const QRect sheetCard = sheet->sheetCard()->geometry().translated(origin);
        const QRect cancelCard = sheet->cancelCard()->geometry().translated(origin);
        QVERIFY(sheet->width() <= ShareSheetDialog::sheetWidth);
        // Two rounded cards in the alerts' colour; between them the dimmed page.
        QCOMPARE(shot.pixelColor(sheetCard.center().x(), sheetCard.y() + 4), card);
        const QColor page = window.palette().color(QPalette::Window);
        // Dimming leaves 60 % of each channel, as black at 40 % would: 255 becomes 153. The check
        // below compares red and allows 2 for rounding.
        const QColor dimmed(qRound(page.red() * 0.6), qRound(page.green() * 0.6),
                            qRound(page.blue() * 0.6));
        // Halfway between the bottom of the upper card and the top of the lower one, where neither
        // is drawn.
        const int gap = (sheetCard.bottom() + cancelCard.y()) / 2;
        QVERIFY(std::abs(shot.pixelColor(sheetCard.center().x(), gap).red() - dimmed.red()) <= 2);
        // The rows are the alerts' text buttons, of one height: the card shows through
        // beside their titles, which are in the accent blue. Cancel alone is on its card.
        QStringList rows;
        for (QPushButton* button : sheet->actionButtons()) {
            rows << button->text();
            QCOMPARE(button->parentWidget(), button == sheet->actionButtons().last()
                                                 ? sheet->cancelCard()
                                                 : sheet->sheetCard());
            QCOMPARE(button->height(), sheet->actionButtons().first()->height());
            QCOMPARE(button->width(), sheetCard.width());
            // Button in its card, card in the sheet, sheet in the window: the three offsets add up
            // to window coordinates.
            const QRect row = button->geometry().translated(button->parentWidget()->pos() + origin);
            QCOMPARE(shot.pixelColor(row.left() + 6, row.center().y()), card);
            // One pixel of the exact accent colour is proof enough. The blended edges of the
            // letters do not match it, their full strokes do. Both loops stop at the first hit.
            bool blue = false;
            for (int x = row.left(); x < row.right() && !blue; ++x)
                for (int y = row.top(); y < row.bottom() && !blue; ++y)
                    blue = shot.pixelColor(x, y) == AppColors::accentBlue();
            QVERIFY2(blue, qPrintable(button->text()));
        }
        // The added row comes after the built-in ones but before Cancel, which stays last.
        QCOMPARE(rows, (QStringList{Strings::text("b_save_png"), Strings::text("b_copy_image"),
                                    QStringLiteral("Save as SVG"), Strings::text("b_cancel")}));
        // The picture is shown at most 200 points wide.
        auto* preview = sheet->findChild<QLabel*>(QStringLiteral("sharePreview"));
        QVERIFY(preview);
        // The square of 512 becomes 200 by 200. The size is taken in points, so a pixmap with more
        // pixels for a dense screen passes too.
        QCOMPARE(preview->pixmap().deviceIndependentSize().toSize(), QSize(200, 200));
        // At the bottom of the window, centred.
        QVERIFY(std::abs(sheet->geometry().center().x() - window.rect().center().x()) <= 1);
        // In a window 844 high, bottom() is 843, so the sheet has to end at 827.
        QCOMPARE(sheet->geometry().bottom(), window.rect().bottom() - 16);
        sheet->cancel();
    }

    void shareSheetCopiesAndClosesOrCancels()
    {
        QWidget window;
        window.resize(390, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(247, 82, 142));
        QPointer<ShareSheetDialog> sheet = new ShareSheetDialog(ShareItem::fromImage(image));
        sheet->presentOver(&window);
        // In an image sheet row 0 saves and row 1 copies.
        QTest::mouseClick(sheet->actionButtons()[1], Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->image().pixelColor(3, 3), QColor(247, 82, 142));
        // The pointer is used again for the next sheet, so this one has to be gone first.
        QTRY_VERIFY(!sheet);

        sheet = new ShareSheetDialog(ShareItem::fromText(QStringLiteral("kept")));
        // A known text takes the place of the image copied above. If Escape copied after all, the
        // clipboard would hold the sheet's text instead.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        sheet->presentOver(&window);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        // Return runs the first row.
        sheet = new ShareSheetDialog(ShareItem::fromText(QStringLiteral("returned")));
        sheet->presentOver(&window);
        // The first row of a text sheet copies, so the shared text ends up on the clipboard.
        QTest::keyClick(sheet, Qt::Key_Return);
        QTRY_VERIFY(!sheet);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("returned"));
    }

    void savingAsPngWritesAReadableFileOrSaysWhy()
    {
        QTemporaryDir dir;
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(41, 148, 255));
        const QString path = dir.filePath(QStringLiteral("code.png"));
        // savePng() returns an empty string on success and a message on failure.
        QCOMPARE(ShareSheetDialog::savePng(image, path), QString());
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        // PNG keeps colours without loss, so the pixel must come back exactly as it was filled.
        QCOMPARE(reader.read().pixelColor(3, 3), QColor(41, 148, 255));
        QVERIFY(
            !ShareSheetDialog::savePng(image, dir.filePath(QStringLiteral("missing/dir/code.png")))
                 .isEmpty());
        // The path is the one that worked before, so the failure must come from the null image
        // alone.
        QVERIFY(!ShareSheetDialog::savePng(QImage(), path).isEmpty());
    }
};

GLIMMET_TEST_MAIN(TestAlerts)
#include "tst_Alerts.moc"
