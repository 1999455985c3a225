#include "Extensions/CodeSearch.h"

#include "Extensions/AztecDecoder.h"
#include "Extensions/AztecRune.h"
#include "Extensions/BullseyeFinder.h"
#include "Extensions/BullseyeFrame.h"
#include "Extensions/CheckDigits.h"
#include "Extensions/ZbarReader.h"

#include <QImage>
#include <QLineF>
#include <QSemaphore>
#include <QThreadPool>
#include <QTransform>
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace {

using ZXing::BarcodeFormat;
using ZXing::BarcodeFormats;
using FoundCode = CodeReader::FoundCode;
using Scope = CodeReader::Scope;

const QString qrCodeName = QStringLiteral("QR Code");

bool isRetail(BarcodeFormat format)
{
    return format == BarcodeFormat::EAN13 || format == BarcodeFormat::EAN8 ||
           format == BarcodeFormat::UPCA || format == BarcodeFormat::UPCE;
}

BarcodeFormats linearFormats()
{
    return BarcodeFormat::UPCE | BarcodeFormat::UPCA | BarcodeFormat::EAN8 | BarcodeFormat::EAN13 |
           BarcodeFormat::Code39 | BarcodeFormat::Code93 | BarcodeFormat::Code128 |
           BarcodeFormat::ITF;
}

BarcodeFormats matrixFormats()
{
    return BarcodeFormat::QRCode | BarcodeFormat::Aztec | BarcodeFormat::DataMatrix |
           BarcodeFormat::PDF417;
}

// The only way into zxing-cpp. Debian's zxing-cpp 1.4 is built with assertions, and one of
// them (in Result::operator==) ends the process whenever the library compares a linear
// symbol it read on several rows with another sighting of a linear symbol with the same
// text: the same barcode found again in a downscaled layer or after rotation, or two
// identical barcodes in one picture. Ordinary photos do that. A read that stops at its first
// symbol compares nothing, so every read that may return a linear symbol asks for one.
// Matrix symbols are told apart by position only and may be read many at a time.
ZXing::Results readSymbols(const LuminanceView& view, BarcodeFormats formats,
                           ZXing::DecodeHints hints = {})
{
    if (view.isNull())
        return {};
    hints.setFormats(formats);
    if (formats.testFlags(linearFormats()))
        hints.setMaxNumberOfSymbols(1);
    // A scan of a single line (or two) cannot show a barcode on several lines.
    if (view.height < 3)
        hints.setMinLineCount(1);
    try {
        return ZXing::ReadBarcodes(ZXing::ImageView(view.data, view.width, view.height,
                                                    ZXing::ImageFormat::Lum, view.rowStride,
                                                    view.pixelStride),
                                   hints);
    } catch (const std::exception&) {
        // For example an image wider than the linear readers can take.
        return {};
    }
}

// Runs task(0) … task(count - 1), side by side on the pool's free threads and this one,
// taking them in order (the earlier, likelier passes start first); returns when all are done.
// Helpers are taken only where a thread is free at once, and this thread runs what they do
// not take, so that a task's own tasks never wait for a busy pool.
void sideBySide(size_t count, const std::function<void(size_t)>& task)
{
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            task(i);
    };
    const auto done = std::make_shared<QSemaphore>();
    int helpers = 0;
    QThreadPool* pool = QThreadPool::globalInstance();
    while (size_t(helpers) + 1 < count && pool->tryStart([&work, done] {
        work();
        done->release();
    }))
        ++helpers;
    work();
    done->acquire(helpers);
}

FoundCode convertResult(const ZXing::Result& result, const QTransform& toImage)
{
    FoundCode code;
    QString text = QString::fromStdString(result.text());
    switch (result.format()) {
    case BarcodeFormat::UPCE:
        code.symbology = QStringLiteral("UPC-E");
        break;
    case BarcodeFormat::UPCA:
        // A UPC-A symbol is an EAN-13 symbol whose first digit is 0.
        code.symbology = QStringLiteral("EAN-13");
        if (result.isValid())
            text.prepend(QLatin1Char('0'));
        break;
    case BarcodeFormat::EAN8:
        code.symbology = QStringLiteral("EAN-8");
        break;
    case BarcodeFormat::EAN13:
        code.symbology = QStringLiteral("EAN-13");
        break;
    case BarcodeFormat::Code39:
        code.symbology = result.isValid() && CheckDigits::mod43Valid(text)
                             ? QStringLiteral("Code 39 Mod 43")
                             : QStringLiteral("Code 39");
        break;
    case BarcodeFormat::Code93:
        code.symbology = QStringLiteral("Code 93");
        break;
    case BarcodeFormat::Code128:
        code.symbology = QStringLiteral("Code 128");
        break;
    case BarcodeFormat::ITF:
        code.symbology = result.isValid() && text.size() == 14 && CheckDigits::gs1Valid(text)
                             ? QStringLiteral("ITF-14")
                             : QStringLiteral("Interleaved 2 of 5");
        break;
    case BarcodeFormat::Aztec:
        code.symbology = QStringLiteral("Aztec");
        break;
    case BarcodeFormat::PDF417:
        code.symbology = QStringLiteral("PDF417");
        break;
    case BarcodeFormat::DataMatrix:
        code.symbology = QStringLiteral("Data Matrix");
        break;
    case BarcodeFormat::QRCode:
        code.symbology = qrCodeName;
        break;
    default:
        return {};
    }
    if (result.isValid())
        code.text = text;
    const auto& position = result.position();
    for (int i = 0; i < 4; ++i) {
        const auto& p = position[size_t(i)];
        code.corners[size_t(i)] = toImage.map(QPointF(p.x, p.y)).toPoint();
    }
    return code;
}

QRectF boundsOf(const FoundCode& code)
{
    int left = code.corners[0].x(), right = left, top = code.corners[0].y(), bottom = top;
    for (const QPoint& p : code.corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

// Two sightings of one symbol: the centre of one lies on (or next to) the other.
bool sameSymbol(const FoundCode& a, const FoundCode& b)
{
    if (a.symbology != b.symbology)
        return false;
    const QRectF ra = boundsOf(a), rb = boundsOf(b);
    const qreal slack = std::max({ra.width(), ra.height(), rb.width(), rb.height()}) * 0.6 + 4;
    return ra.adjusted(-slack, -slack, slack, slack).contains(rb.center()) ||
           rb.adjusted(-slack, -slack, slack, slack).contains(ra.center());
}

// A window of the image centred on the bull's-eye and turned so that the symbol stands
// upright, `radius` pixels of the image each way, at about six pixels a module; `toImage`
// maps the window back onto the image.
LuminanceBuffer uprightWindow(const LuminanceView& image, const Bullseye& eye, qreal angle,
                              qreal radius, QTransform& toImage)
{
    const qreal scale = std::min({1.0, 6 / eye.module, 512 / radius});
    const int half = int(radius * scale);
    toImage = QTransform()
                  .translate(eye.centre.x(), eye.centre.y())
                  .rotate(angle)
                  .scale(1 / scale, 1 / scale)
                  .translate(-half, -half);
    return LuminanceBuffer::resampled(image, toImage, 2 * half + 1, 2 * half + 1);
}

// The whole image turned by `angle` degrees about its centre. The corners it leaves are
// black: a light ground there throws the linear readers' row thresholds off more often.
LuminanceBuffer turnedImage(const LuminanceView& image, qreal angle, QTransform& toImage)
{
    const QRectF turned =
        QTransform().rotate(angle).mapRect(QRectF(0, 0, image.width, image.height));
    const int width = int(std::ceil(turned.width())), height = int(std::ceil(turned.height()));
    toImage = QTransform()
                  .translate(image.width / 2.0, image.height / 2.0)
                  .rotate(-angle)
                  .translate(-width / 2.0, -height / 2.0);
    return LuminanceBuffer::resampled(image, toImage, width, height, 0);
}

} // namespace

CodeSearch::CodeSearch(const LuminanceView& image, Scope scope)
    : m_image(image)
    , m_scope(scope)
{}

CodeSearch::CodeSearch(const CodeSearch& parent, int stage, std::atomic<int>* settled)
    : m_image(parent.m_image)
    , m_scope(parent.m_scope)
    , m_sharedInverted(parent.m_sharedInverted ? parent.m_sharedInverted : &parent.m_inverted)
    , m_stage(stage)
    , m_settled(settled)
{}

QList<FoundCode> CodeSearch::run()
{
    if (m_image.isNull())
        return {};
    if (m_scope == Scope::FirstCode) {
        commonPass(m_image, true);
        // Everything below runs only when the common pass decoded nothing.
        if (!m_decoded)
            commonPass(inverted(), false);
        if (!m_decoded)
            aztecPass();
        if (!m_decoded)
            dataMatrixPass(0, m_image.height);
        return finish();
    }
    // A still image: its matrix symbols and its barcodes side by side. Most pictures hold no
    // code, and then every extra pass runs: side by side too, each stopping as soon as an
    // earlier one has decoded.
    runSteps({
        {0, [](CodeSearch& s) { s.addAll(readSymbols(s.m_image, matrixFormats(), hints(true))); }},
        {0, [](CodeSearch& s) { s.linearPass(s.m_image, true, QTransform()); }},
    });
    if (m_decoded)
        return finish();
    inverted();
    const int h = m_image.height;
    runSteps({
        {1,
         [](CodeSearch& s) { s.addAll(readSymbols(s.inverted(), matrixFormats(), hints(false))); }},
        {1, [](CodeSearch& s) { s.linearPass(s.inverted(), false, QTransform()); }},
        {2, [](CodeSearch& s) { s.aztecPass(); }},
        {3, [h](CodeSearch& s) { s.dataMatrixPass(0, h); }},
        {4, [](CodeSearch& s) { s.turnedLinearPass(30); }},
        {4, [](CodeSearch& s) { s.turnedLinearPass(-30); }},
        // zbar's barcodes along the rows, along the columns and its QR codes side by side: on a
        // picture without a code this is the longest of the extra passes.
        {5, [](CodeSearch& s) { s.zbarPass(1, ZbarReader::Part::Rows); }},
        {5, [](CodeSearch& s) { s.zbarPass(1, ZbarReader::Part::Columns); }},
        {5, [](CodeSearch& s) { s.zbarPass(1, ZbarReader::Part::QrCodes); }},
        {6, [](CodeSearch& s) { s.rescaledLinearPass(0.8); }},
        {7, [](CodeSearch& s) { s.rescaledLinearPass(1.25); }},
    });
    return finish();
}

void CodeSearch::runSteps(const std::vector<Step>& steps)
{
    // A step's own steps (the candidates of a pass) stop with the step.
    std::atomic<int> own = INT_MAX;
    std::atomic<int>& settled = m_settled ? *m_settled : own;
    std::vector<std::unique_ptr<CodeSearch>> searches;
    for (const Step& step : steps)
        searches.push_back(
            std::unique_ptr<CodeSearch>(new CodeSearch(*this, step.stage, &settled)));
    sideBySide(steps.size(), [&](size_t i) {
        if (settled.load(std::memory_order_relaxed) >= steps[i].stage)
            steps[i].run(*searches[i]);
    });
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0 && steps[i].stage != steps[i - 1].stage && m_decoded)
            break;
        for (const FoundCode& code : searches[i]->m_found)
            keep(code);
    }
}

// One camera frame: the common pass, then, when it decodes nothing, the extra pass
// `step` (of CodeReader::FrameReader::extraPasses), each costing at most about half of
// the common pass. Together they look where run() does.
QList<FoundCode> CodeSearch::runCommonAndStep(int step)
{
    if (m_image.isNull())
        return {};
    commonPass(m_image, true);
    if (!m_decoded) {
        switch (step) {
        case 0: {
            // A light-on-dark symbol held up to the camera is large: half the resolution
            // reads it at a quarter of the cost.
            LuminanceBuffer half = LuminanceBuffer::shrunk(m_image, 2);
            for (std::uint8_t& pixel : half.pixels)
                pixel ^= 0xff;
            ZXing::DecodeHints halfHints = hints(false);
            halfHints.setTryDownscale(false);
            addAll(readSymbols(half.view(), matrixFormats(), halfHints),
                   QTransform::fromScale(2, 2));
            break;
        }
        case 1: {
            // Barcodes held up to the camera are large enough to be read without the
            // library's downscaled layers.
            ZXing::DecodeHints linearHints = hints(false);
            linearHints.setTryDownscale(false);
            addAll(readSymbols(inverted(), linearFormats(), linearHints));
            break;
        }
        case 2:
            aztecPass();
            break;
        default: {
            // One Data Matrix band a frame: the one whose middle row is the k-th eighth of
            // the frame (the middle one is the common pass's).
            const int k = step - 3 < 3 ? step - 2 : step - 1;
            const int row = std::max(1, m_image.height / 8) * k;
            dataMatrixPass(row, row + 1);
            break;
        }
        }
    }
    return finish();
}

QList<FoundCode> CodeSearch::runCommonPass()
{
    if (m_image.isNull())
        return {};
    commonPass(m_image, true);
    return finish();
}

QList<FoundCode> CodeSearch::finish()
{
    // Patterns inside a decoded symbol can look like a damaged symbol of another kind.
    m_found.removeIf([this](const FoundCode& code) {
        return !code.text &&
               std::any_of(m_found.begin(), m_found.end(), [&](const FoundCode& other) {
                   return other.text && boundsOf(other).contains(boundsOf(code).center());
               });
    });
    std::stable_partition(m_found.begin(), m_found.end(),
                          [](const FoundCode& code) { return code.text.has_value(); });
    if (m_scope == Scope::FirstCode && m_found.size() > 1)
        m_found.resize(1);
    return m_found;
}

// The image light-on-dark, made once when first needed.
LuminanceView CodeSearch::inverted()
{
    if (m_sharedInverted && !m_sharedInverted->pixels.empty())
        return m_sharedInverted->view();
    if (m_inverted.pixels.empty())
        m_inverted = LuminanceBuffer::copyOf(m_image, true);
    return m_inverted.view();
}

// Keeps a new sighting unless it repeats one already kept; a decoded sighting replaces an
// undecoded one of the same symbol.
bool CodeSearch::add(const FoundCode& sighting)
{
    if (sighting.symbology.isEmpty())
        return false;
    // Retail numbers in one form, their check digit verified, whichever engine read them.
    FoundCode code = sighting;
    if (code.text) {
        code.text = CheckDigits::reported(code.symbology, *code.text);
        if (!code.text)
            return false;
    }
    return keep(code);
}

bool CodeSearch::keep(const FoundCode& code)
{
    const auto decoded = [this] {
        m_decoded = true;
        // Steps of later stages need not go on.
        if (m_settled) {
            int settled = m_settled->load();
            while (m_stage < settled && !m_settled->compare_exchange_weak(settled, m_stage)) {
            }
        }
    };
    for (FoundCode& known : m_found) {
        if (!sameSymbol(known, code))
            continue;
        if (!known.text && code.text) {
            known = code;
            decoded();
            return true;
        }
        if (known.text == code.text || !code.text)
            return false;
    }
    m_found.append(code);
    if (code.text)
        decoded();
    return true;
}

void CodeSearch::addAll(const ZXing::Results& results, const QTransform& toImage)
{
    for (const auto& result : results) {
        FoundCode code = convert(result, toImage);
        if (m_scope == Scope::AllCodes && code.text && result.format() == BarcodeFormat::Aztec)
            checkAztec(code);
        add(code);
    }
}

// The library decodes the padding after a binary shift as more bytes: an Aztec symbol it
// read in a still image is decoded again by our own decoder, from the bull's-eye at its
// centre, whose reading (its check words agreeing) wins where the two differ.
void CodeSearch::checkAztec(FoundCode& code)
{
    QPointF centre;
    qreal side = 0;
    for (size_t i = 0; i < 4; ++i) {
        centre += QPointF(code.corners[i]) / 4;
        side += QLineF(code.corners[i], code.corners[(i + 1) % 4]).length() / 4;
    }
    // The bull's-eye (at most 15 modules of a symbol at least 15 wide) lies well within.
    const int reach = int(std::max<qreal>(24, side * 0.35));
    const int left = int(centre.x()) - reach, top = int(centre.y()) - reach;
    const LuminanceView around = m_image.cropped(left, top, 2 * reach, 2 * reach);
    if (around.isNull())
        return;
    const QPointF offset(std::max(0, left), std::max(0, top));
    std::vector<Bullseye> eyes = BullseyeFinder(around).find(64);
    const QPointF middle = centre - offset;
    std::sort(eyes.begin(), eyes.end(), [&](const Bullseye& a, const Bullseye& b) {
        return QLineF(QPointF(a.centre), middle).length() <
               QLineF(QPointF(b.centre), middle).length();
    });
    for (const Bullseye& eye : eyes) {
        const auto frame = BullseyeFrame::locate(around, eye);
        if (!frame)
            continue;
        // The bull's-eye is found in the part, the symbol read from the whole image.
        const auto symbol = AztecDecoder::read(
            m_image, *frame * QTransform::fromTranslate(offset.x(), offset.y()), eye.darkCentre);
        if (!symbol)
            continue;
        code.text = symbol->text;
        return;
    }
}

ZXing::DecodeHints CodeSearch::hints(bool reportUndecoded)
{
    ZXing::DecodeHints hints;
    hints.setReturnErrors(reportUndecoded);
    // Full ASCII Code 39 ("+A" for "a"…) is read as the text it stands for.
    hints.setTryCode39ExtendedMode(true);
    return hints;
}

void CodeSearch::commonPass(const LuminanceView& view, bool reportUndecoded)
{
    if (m_scope == Scope::FirstCode) {
        addAll(readSymbols(view, linearFormats() | matrixFormats(), hints(reportUndecoded)));
        // The one symbol asked for may be a sighting that did not decode while a
        // decodable one is in view too.
        if (reportUndecoded && !m_found.isEmpty() && !m_decoded)
            addAll(readSymbols(view, linearFormats() | matrixFormats(), hints(false)));
        return;
    }
    addAll(readSymbols(view, matrixFormats(), hints(reportUndecoded)));
    linearPass(view, reportUndecoded, QTransform());
}

// Linear symbols come one per read (see readSymbols); each one found is painted over in a
// copy before the next read.
void CodeSearch::linearPass(const LuminanceView& view, bool reportUndecoded,
                            const QTransform& toImage)
{
    // The first read reports undecoded sightings too: none means no barcode at all.
    const auto first = readSymbols(view, linearFormats(), hints(true));
    if (first.empty())
        return;
    // Rows of a blurred retail barcode that decode to different numbers: one of them may pass
    // its check digit by chance, so here a decoded retail number needs zbar's agreement.
    const bool doubtful = !first.front().isValid() && isRetail(first.front().format());
    constexpr int maxReads = 12;
    LuminanceBuffer masked;
    LuminanceView current = view;
    int grow = 1;
    bool decoded = false;
    for (int read = 0; read < maxReads && !enough(); ++read) {
        // Decoded symbols only: a sighting that does not decode would end the read before a
        // decodable one, and painting it out would lose that barcode for good.
        const auto results = readSymbols(current, linearFormats(), hints(false));
        if (results.empty())
            break;
        const FoundCode here = convert(results.front(), {});
        if (here.symbology.isEmpty())
            break;
        if (doubtful && isRetail(results.front().format()) && !zbarAgrees(here)) {
            ++grow;
        } else if (add(toImage.isIdentity() ? here : convert(results.front(), toImage))) {
            decoded = true;
            grow = 1;
        } else {
            ++grow;
        }
        if (grow > 3)
            break; // the same symbol keeps coming back: stop rather than loop
        if (masked.pixels.empty()) {
            masked = LuminanceBuffer::copyOf(view, false);
            current = masked.view();
        }
        masked.maskLinear(here.corners, grow);
    }
    // A barcode seen but not decoded is worth reporting when nothing was decoded.
    if (reportUndecoded && !decoded)
        addAll(first, toImage);
}

// zbar reads the same number somewhere in the image.
bool CodeSearch::zbarAgrees(const FoundCode& code)
{
    if (!m_zbarFound)
        m_zbarFound = ZbarReader::read(m_image);
    const auto text = CheckDigits::reported(code.symbology, code.text.value_or(QString()));
    return std::any_of(m_zbarFound->begin(), m_zbarFound->end(), [&](const FoundCode& other) {
        return other.symbology == code.symbology && other.text == text;
    });
}

// The linear readers scan rows and columns and miss bars turned much more than 15
// degrees from either: a still image is read again turned by 30 degrees each way.
void CodeSearch::turnedLinearPass(qreal angle)
{
    if (enough())
        return;
    QTransform toImage;
    const LuminanceBuffer turned = turnedImage(m_image, angle, toImage);
    linearPass(turned.view(), false, toImage);
}

// The library finds a barcode's edges where its threshold crosses the blurred bars; in a
// low-contrast picture whose bars are a few pixels wide those crossings can miss a module at
// one scale and not at another. A still image that gave nothing is read again a little
// smaller (0.8) and, when small enough to be cheap, a little larger (1.25).
void CodeSearch::rescaledLinearPass(qreal factor)
{
    const int w = m_image.width, h = m_image.height;
    if (enough() || (factor > 1 && qint64(w) * h > 2'000'000))
        return;
    const int width = int(w * factor), height = int(h * factor);
    if (width < 16 || height < 16)
        return;
    const QTransform toImage = QTransform::fromScale(1 / factor, 1 / factor);
    const LuminanceBuffer copy = LuminanceBuffer::resampled(m_image, toImage, width, height);
    linearPass(copy.view(), false, toImage);
}

// Aztec symbols away from the middle, or turned more than a few degrees, which the
// library misses as well: each bull's-eye is read again from a window centred on it and
// turned upright.
void CodeSearch::aztecPass()
{
    // A camera frame, read again a few frames later, looks at fewer candidates, once each.
    const bool still = m_scope == Scope::AllCodes;
    const size_t maxCandidates = still ? 12 : 3;
    const std::vector<Bullseye> eyes = BullseyeFinder(m_image).find(maxCandidates, still ? 2 : 3);
    if (still) {
        // A busy picture holds many candidates, each read from a large window: side by side.
        std::vector<Step> steps;
        for (const Bullseye& eye : eyes)
            steps.push_back({m_stage, [eye](CodeSearch& s) { s.aztecCandidate(eye); }});
        runSteps(steps);
        return;
    }
    for (const Bullseye& eye : eyes) {
        aztecCandidate(eye);
        if (enough())
            return;
    }
}

void CodeSearch::aztecCandidate(const Bullseye& eye)
{
    const bool still = m_scope == Scope::AllCodes;
    {
        if (enough())
            return;
        const LuminanceView source = eye.darkCentre ? m_image : inverted();
        const qreal angle = BullseyeFinder::angle(source, eye);
        // The largest symbol reaches 76 modules from its centre. How the library
        // thresholds a blurred symbol depends on where its blocks fall, so a tighter
        // window gets a second try.
        const qreal radius =
            std::min<qreal>(eye.module * 80, std::max(m_image.width, m_image.height));
        bool read = false;
        for (const qreal reach : {radius, radius / 4}) {
            if (reach < eye.module * 8 || (!still && reach < radius))
                continue;
            QTransform toImage;
            const LuminanceBuffer window = uprightWindow(source, eye, angle, reach, toImage);
            const qsizetype before = m_found.size();
            addAll(readSymbols(window.view(), BarcodeFormat::Aztec, hints(false)), toImage);
            if (m_found.size() > before) {
                read = true;
                break;
            }
        }
        if (read)
            return;
        // A tilted or slanted symbol: its bull's-eye's square, seen in perspective, shows
        // where the rest of the modules lie.
        // (The source is already turned dark-centred.)
        Bullseye upright = eye;
        upright.darkCentre = true;
        if (const auto frame = BullseyeFrame::locate(source, upright))
            perspectivePass(source, upright, *frame);
    }
}

// A window that undoes the perspective of the bull's-eye's square, at six pixels a module;
// a rune, which the library does not know, is read from the same frame.
void CodeSearch::perspectivePass(const LuminanceView& source, const Bullseye& eye,
                                 const QTransform& moduleToImage)
{
    const qreal scale = 6;
    const qreal reach =
        std::min<qreal>(80, std::max(source.width, source.height) / std::max<qreal>(1, eye.module));
    const int half = int(reach * scale);
    const QTransform toImage = QTransform::fromTranslate(-half, -half) *
                               QTransform::fromScale(1 / scale, 1 / scale) * moduleToImage;
    const LuminanceBuffer window =
        LuminanceBuffer::resampled(source, toImage, 2 * half + 1, 2 * half + 1);
    const qsizetype before = m_found.size();
    addAll(readSymbols(window.view(), BarcodeFormat::Aztec, hints(false)), toImage);
    if (m_found.size() > before)
        return;
    // Blurred or curved symbols the library gives up on.
    if (const auto symbol = AztecDecoder::read(source, moduleToImage, true)) {
        FoundCode code;
        code.symbology = QStringLiteral("Aztec");
        code.text = symbol->text;
        for (size_t i = 0; i < 4; ++i)
            code.corners[i] = symbol->corners[i].toPoint();
        add(code);
        return;
    }
    if (const auto rune = AztecRune::read(source, moduleToImage, true)) {
        FoundCode code;
        code.symbology = QStringLiteral("Aztec");
        code.text = AztecRune::text(*rune);
        const QPointF corners[4] = {{-5.5, -5.5}, {5.5, -5.5}, {5.5, 5.5}, {-5.5, 5.5}};
        for (size_t i = 0; i < 4; ++i)
            code.corners[i] = moduleToImage.map(corners[i]).toPoint();
        add(code);
    }
}

// Zxing-cpp looks for a Data Matrix symbol along the middle row only: read horizontal
// bands whose middle rows step down the picture. A still image gets narrow bands closely
// spaced for small symbols, then wider ones for larger symbols, in both polarities; a
// camera frame, whose user aims at the code, one coarser set. Only the bands whose middle
// row lies in [fromRow, toRow) are read, and only the rows they cover are binarized.
void CodeSearch::dataMatrixPass(int fromRow, int toRow)
{
    struct Band
    {
        int top;
        int height;
    };
    const bool still = m_scope == Scope::AllCodes;
    const int height = m_image.height;
    std::vector<Band> bands;
    for (const int parts : still ? std::vector<int>{16, 8, 4} : std::vector<int>{8}) {
        const int step = std::max(1, height / parts);
        const int reach = still ? step : step * 3 / 2;
        for (int y = step; y < height; y += step) {
            if (y < fromRow || y >= toRow || std::abs(y - height / 2) < step / 2)
                continue; // the common pass looked along the middle
            const int r = std::min({y, height - y, reach});
            if (r >= 8)
                bands.push_back({y - r, 2 * r});
        }
    }
    if (bands.empty())
        return;
    // The rows the bands cover, with the binarization's reach around them so that they
    // come out as they would from the whole image.
    const int radius = LuminanceBuffer::binarizationRadius(m_image);
    int top = height, bottom = 0;
    for (const Band& band : bands) {
        top = std::min(top, band.top);
        bottom = std::max(bottom, band.top + band.height);
    }
    top = std::max(0, top - radius);
    bottom = std::min(height, bottom + radius);
    std::vector<LuminanceBuffer> binary;
    binary.push_back(
        LuminanceBuffer::binarized(m_image.cropped(0, top, m_image.width, bottom - top), radius));
    if (still) {
        binary.push_back(binary.front());
        for (std::uint8_t& pixel : binary.back().pixels)
            pixel ^= 0xff;
    }
    ZXing::DecodeHints bandHints = hints(false);
    bandHints.setTryDownscale(false).setBinarizer(ZXing::Binarizer::FixedThreshold);
    for (const Band& band : bands) {
        for (const LuminanceBuffer& image : binary) {
            const LuminanceView view =
                image.view().cropped(0, band.top - top, image.width, band.height);
            addAll(readSymbols(view, BarcodeFormat::DataMatrix, bandHints),
                   QTransform::fromTranslate(0, band.top));
            if (enough())
                return;
        }
    }
}

void CodeSearch::addAll(const ZXing::Results& results)
{
    addAll(results, QTransform());
}

FoundCode CodeSearch::convert(const ZXing::Result& result, const QTransform& toImage)
{
    return convertResult(result, toImage);
}

// The second engine, for barcodes (and QR codes) zxing-cpp could not make out. Its linear
// decoders now and then take a blurred barcode for another valid number; such a misreading
// rarely survives a change of scale or a small turn while a real reading does, so a linear
// reading counts when two of three altered copies of the image give it again. QR codes carry
// their own error correction.
void CodeSearch::zbarPass(int density, ZbarReader::Part part)
{
    if (enough())
        return;
    const QList<FoundCode> found = ZbarReader::read(m_image, density, part);
    std::vector<QList<FoundCode>> altered;
    const auto confirmations = [&](const FoundCode& code) {
        if (altered.empty()) {
            const int w = m_image.width, h = m_image.height;
            const LuminanceBuffer copies[] = {
                LuminanceBuffer::resampled(m_image, QTransform::fromScale(4.0 / 3, 4.0 / 3),
                                           w * 3 / 4, h * 3 / 4),
                LuminanceBuffer::resampled(m_image, QTransform::fromScale(0.8, 1), w * 5 / 4, h),
                LuminanceBuffer::resampled(m_image,
                                           QTransform()
                                               .translate(w / 2.0, h / 2.0)
                                               .rotate(4)
                                               .translate(-w / 2.0, -h / 2.0),
                                           w, h),
            };
            for (const LuminanceBuffer& copy : copies)
                altered.push_back(ZbarReader::read(copy.view(), density));
        }
        int count = 0;
        for (const QList<FoundCode>& codes : altered) {
            count += std::any_of(codes.begin(), codes.end(), [&](const FoundCode& other) {
                return other.symbology == code.symbology && other.text == code.text;
            });
        }
        return count;
    };
    for (const FoundCode& code : found) {
        if (code.symbology == qrCodeName || confirmations(code) >= 2)
            add(code);
    }
}
