/*
 * Renders a QRImageView offscreen and judges it by its pixels, and in part by reading the drawn
 * symbol back with CodeReader. Codes live in one ManagedObjectContext that initTestCase() opens in
 * a temporary directory and the other tests share, so it has to run first. Most tests go through
 * render(), whose transparent canvas shows which pixels the view left untouched. The ratio test
 * paints onto its own white image instead, because it needs a device-pixel ratio and an offset.
 */
#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"
#include "Platform/Strings.h"
#include "Views/QRImageView.h"
#include "support/GlimmetTest.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The view drawn onto a transparent image at pixel ratio 1.
QImage render(QRImageView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the alpha checks would read
    // garbage.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out DrawWindowBackground, so the widget's default background
    // doesn't fill the clipped corners or an empty view.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool allTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

class TestQRImageView : public QObject
{
    Q_OBJECT

private slots:
    // At any device-pixel ratio, and where the view sits on half a device pixel, a module is
    // whole device pixels: nothing between the two colours inside the picture, and it reads.
    void crispAtEveryRatio_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        // Four ratios with three symbologies each give twelve rows; the ratio in the row name
        // tells them apart.
        for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
            QTest::addRow("QR @%g", ratio)
                << "QR Code"
                << "https://glimmet.example/42" << QSize(126, 126) << ratio;
            QTest::addRow("EAN-13 @%g", ratio) << "EAN-13"
                                               << "4006381333931" << QSize(311, 126) << ratio;
            QTest::addRow("PDF417 @%g", ratio) << "PDF417"
                                               << "M1LEE/ANN EABC123" << QSize(311, 126) << ratio;
        }
    }
    void crispAtEveryRatio()
    {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        auto code = m_context->insert<Code>();
        CodeText::fillInSymbology(*code, text, symbology);
        QRImageView view;
        view.resize(size);
        view.setContentMode(QRImageView::ContentMode::AspectFit);
        view.setCode(code);
        const QPoint offset(7, 5); // 10.5 device pixels at 1.5
        // The margin is twice the offset, leaving the same white border on both sides: at 1.5 a
        // 126-point square gets (126 + 14) * 1.5 = 210 device pixels across.
        QImage image(((size + QSize(14, 10)) * ratio), QImage::Format_RGB32);
        // With the ratio set, the view is still laid out in points while the painting lands on
        // device pixels.
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        view.render(&image, offset, QRegion(), QWidget::DrawChildren);
        image.setDevicePixelRatio(1);
        // Inside the view, away from its rounded corners.
        const QRect inside =
            QRectF(QRectF(offset, QSizeF(size)).adjusted(8, 8, -8, -8).topLeft() * ratio,
                   QRectF(offset, QSizeF(size)).adjusted(8, 8, -8, -8).size() * ratio)
                .toRect();
        int mixed = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                // RGB32 pixels read back with the top byte 0xFF; masking it off lets black compare
                // as plain 0.
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                mixed += p != 0xFFFFFF && p != 0;
            }
        }
        QCOMPARE(mixed, 0);
        const auto read = CodeReader::read(image);
        // QCOMPARE returns from the test on failure, so first() is never called on an empty list.
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().symbology, symbology);
        QCOMPARE(read.first().text, std::optional<QString>(text));
    }

    void initTestCase();
    void showsTheCode();
    void contentModes();
    void placeholders_data();
    void placeholders();
    void noCode();

private:
    std::shared_ptr<Code> newCode(QRCodeType type, const QString& text);

    // Declared before the context so that it is destroyed after it: the store is closed before its
    // directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<ManagedObjectContext> m_context;
};

void TestQRImageView::initTestCase()
{
    Strings::install();
    StoreError error;
    m_context = ManagedObjectContext::open(m_dir.filePath(QStringLiteral("view.sqlite")), &error);
    // When initTestCase() fails, Qt Test runs none of the test functions, so they can use
    // m_context without checking it.
    QVERIFY(m_context);
}

// Leaves the style unset; showsTheCode() relies on this to see that setCode() supplies one.
std::shared_ptr<Code> TestQRImageView::newCode(QRCodeType type, const QString& text)
{
    auto code = m_context->insert<Code>();
    code->setType(type);
    code->setRawValue(text);
    return code;
}

void TestQRImageView::showsTheCode()
{
    QRImageView view;
    view.resize(240, 240);
    auto code = newCode(QRCodeType::qr, QStringLiteral("Shown"));
    view.setCode(code);
    // The code got its default style and is drawn black on white.
    QVERIFY(code->style());
    QCOMPARE(view.backgroundColor(), QColor(Qt::white));
    QVERIFY(view.placeholderText().isEmpty());
    QImage image = render(view);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);             // rounded corner, clipped
    QCOMPARE(image.pixel(120, 2), qRgb(255, 255, 255)); // background
    QCOMPARE(image.pixel(239, 120), qRgb(255, 255, 255));
    const auto codes = CodeReader::read(image);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.first().text, std::optional<QString>(QStringLiteral("Shown")));

    // Setting the same code again after a style change shows the new colours.
    code->style()->setBackground(QStringLiteral("#102030"));
    code->style()->setForeground(QStringLiteral("#FFFFFF"));
    // The pointer is the one already set, so the view must not treat this call as a no-op.
    view.setCode(code);
    image = render(view);
    QCOMPARE(image.pixel(120, 2), qRgb(0x10, 0x20, 0x30));
    // With a dark background, white on the middle row can only come from the symbol's modules.
    bool white = false;
    for (int x = 0; x < image.width() && !white; ++x)
        white = image.pixel(x, 120) == qRgb(255, 255, 255);
    QVERIFY(white);
}

void TestQRImageView::contentModes()
{
    QRImageView view;
    view.resize(400, 200);
    view.setCode(newCode(QRCodeType::qr, QStringLiteral("Modes")));
    const QImage symbol = view.image();
    QCOMPARE(view.contentMode(), QRImageView::ContentMode::AspectFit);

    // Aspect fit: a square symbol 200 points high, centred, dark modules only in 100..300.
    const auto darkColumns = [&view]() {
        // Renders afresh on each call, so the result reflects the content mode set just before.
        // Without any dark pixel both values stay -1, which fails the aspect-fit and fill checks.
        const QImage image = render(view);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // The alpha test matters because a transparent pixel has zero colour and would
                // otherwise count as dark.
                if (qGray(image.pixel(x, y)) < 50 && qAlpha(image.pixel(x, y)) == 255) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return std::make_pair(first, last);
    };
    auto [first, last] = darkColumns();
    // The square's left edge is at (400 - 200) / 2 = 100 and its right edge at 300.
    QVERIFY(first >= 100 && last < 300);
    view.setContentMode(QRImageView::ContentMode::ScaleToFill);
    std::tie(first, last) = darkColumns();
    QVERIFY(first < 100 && last > 300);
    view.setContentMode(QRImageView::ContentMode::Center);
    std::tie(first, last) = darkColumns();
    // Half the symbol's width in points, not pixels; unscaled and centred, it must stay within
    // that distance of x = 200.
    const int half = int(symbol.deviceIndependentSize().width() / 2);
    QVERIFY(first >= 200 - half && last < 200 + half);
}

void TestQRImageView::placeholders_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    // Lower-case letters need QR byte mode, which holds at most 2953 characters, so 3000 cannot
    // fit.
    QTest::newRow("too long") << int(QRCodeType::qr) << QString(3000, QLatin1Char('x'))
                              << QStringLiteral("t_code_too_long");
    QTest::newRow("not ascii") << int(QRCodeType::bar) << QStringLiteral("Smörgåsbord")
                               << QStringLiteral("t_barcode_not_ascii");
}

void TestQRImageView::placeholders()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QRImageView view;
    view.resize(240, 160);
    auto code = newCode(QRCodeType(type), text);
    view.setCode(code);
    QVERIFY(view.image().isNull());
    QCOMPARE(view.placeholderText(), Strings::text(key.toLatin1().constData()));
    QVERIFY(view.placeholderText() != key); // the key has an English text
    // The background, and the text drawn in the foreground colour.
    const QImage image = render(view);
    QCOMPARE(image.pixel(120, 3), qRgb(255, 255, 255));
    // Counts opaque dark pixels; requiring more than 50 means a few stray ones can't pass for
    // text.
    qsizetype ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) == 255;
    }
    QVERIFY(ink > 50);
}

// Without a code not even the background is painted, both before the first setCode() and after a
// null one, which also drops the earlier image.
void TestQRImageView::noCode()
{
    QRImageView view;
    view.resize(100, 100);
    QVERIFY(allTransparent(render(view)));
    view.setCode(newCode(QRCodeType::qr, QStringLiteral("x")));
    QVERIFY(!allTransparent(render(view)));
    view.setCode(nullptr);
    QVERIFY(!view.code());
    QVERIFY(view.image().isNull());
    QVERIFY(allTransparent(render(view)));
}

GLIMMET_TEST_MAIN(TestQRImageView)
#include "tst_qrimageview.moc"
