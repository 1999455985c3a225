// The code page: from opening it to its first paint, and from a finished edit to the redrawn
// image, each next to drawing the bare code image of the same text, for a plain text and for
// a contact card as large as a QR symbol holds (2953 bytes).
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Extensions/CodeImages.h"
#include "Extensions/CodeText.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Navigation/AppWindow.h"
#include "Model/Code.h"
#include "Platform/Strings.h"
#include "RatioReporter.h"
#include "Views/QRCellImage.h"
#include "Views/QRCellTextField.h"

#include <QApplication>
#include <QPixmap>
#include <memory>

namespace {

const QString plainText = QStringLiteral("Plain text on a code page, about as long as a note.");

// A contact card of exactly `bytes` UTF-8 bytes: the fields the page shows, padded by a note.
QString contactCard(int bytes)
{
    const QString head = QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
        "ORG:Analytical Engines\r\nTITLE:Countess\r\nTEL;TYPE=CELL:+44 20 7946 0000\r\n"
        "TEL;TYPE=WORK:+44 20 7946 0001\r\nEMAIL:ada@example.org\r\n"
        "URL:https://ada.example.org\r\nADR:;;12 St James's Square;London;;SW1Y 4JH;UK\r\n"
        "NOTE:");
    const QString tail = QStringLiteral("\r\nEND:VCARD\r\n");
    const int padding = bytes - int(head.toUtf8().size() + tail.toUtf8().size());
    return head + QString(padding, QLatin1Char('x')) + tail;
}

// The same card as the page writes it back after an edit (folded lines, escapes), padded so
// that it still fits a QR symbol: an edit must redraw a symbol, not a placeholder.
QString writtenCard(int bytes)
{
    int target = bytes;
    for (;;) {
        Code probe;
        CodeText::fillFromText(probe, contactCard(target), QRCodeType::qr);
        CodeText::setContact(probe, CodeText::contact(probe));
        const qsizetype size = probe.rawValue()->toUtf8().size() + 16; // room for the edit
        if (size <= bytes)
            return *probe.rawValue();
        target -= int(size - bytes);
    }
}

std::shared_ptr<Code> makeCode(const QString& text, bool own)
{
    auto code = std::make_shared<Code>();
    CodeText::fillFromText(*code, text, QRCodeType::qr);
    code->setIsOwn(own);
    return code;
}

AppWindow& window()
{
    static AppWindow* w = [] {
        auto* made = new AppWindow;
        made->setRootViewController(new ViewController);
        made->resize(AppWindow::defaultSize);
        made->show();
        return made;
    }();
    return *w;
}

const QString& textFor(int which)
{
    static const QString card = contactCard(CodeImages::qrCapacity);
    return which == 0 ? plainText : card;
}

// Presenting the page in its navigation stack, laying it out and painting it once.
void OpenToFirstPaint(benchmark::State& state)
{
    auto code = makeCode(textFor(int(state.range(0))), false);
    ViewController* root = window().rootViewController();
    for (auto _ : state) {
        auto* page = new QRCodeTVC;
        page->setCode(code);
        page->setMode(QRCodeTVCMode::view);
        auto* navigation = new QRNavigationController(page);
        root->present(navigation, false);
        page->tableView()->layoutIfNeeded();
        benchmark::DoNotOptimize(navigation->grab());
        state.PauseTiming();
        root->dismiss(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(textFor(int(state.range(0))).toUtf8().size());
}
BENCHMARK(OpenToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The symbol alone, as every drawing of the code starts with.
void BareCodeImage(benchmark::State& state)
{
    auto code = makeCode(textFor(int(state.range(0))), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(CodeImages::codeImage(*code));
}
BENCHMARK(BareCodeImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A finished edit of an own code (the page writes the payload, rebuilds its rows) until the
// image row has painted the new symbol.
void EditToRedrawnImage(benchmark::State& state)
{
    const bool card = state.range(0) == 1;
    static const QString written = writtenCard(CodeImages::qrCapacity);
    auto code = makeCode(card ? written : plainText, true);
    ViewController* root = window().rootViewController();
    auto* page = new QRCodeTVC;
    page->setCode(code);
    page->setMode(QRCodeTVCMode::view);
    auto* navigation = new QRNavigationController(page);
    root->present(navigation, false);
    page->tableView()->layoutIfNeeded();
    const IndexPath imageRow{int(QRCodeSection::code), 0};
    const IndexPath editedRow{int(QRCodeSection::values), card ? 5 : 0};
    int i = 0;
    for (auto _ : state) {
        auto* field = qobject_cast<QRCellTextField*>(page->tableView()->cellForRow(editedRow));
        const QString text =
            (card ? QStringLiteral("Countess ") : plainText) + QString::number(i++);
        page->textFieldDidEnd(field, text);
        page->tableView()->layoutIfNeeded();
        auto* cell = qobject_cast<QRCellImage*>(page->tableView()->cellForRow(imageRow));
        benchmark::DoNotOptimize(cell->grab());
        if (!cell->imageViewCode()->placeholderText().isEmpty())
            state.SkipWithError("the edited code has no symbol");
    }
    root->dismiss(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(EditToRedrawnImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Strings::install();
    Animator::setInstant(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"open to first paint / bare codeImage, text", "OpenToFirstPaint/0", "BareCodeImage/0", 0},
        {"open to first paint / bare codeImage, 2953-byte card", "OpenToFirstPaint/1",
         "BareCodeImage/1", 0},
        {"edit to redrawn image / bare codeImage, text", "EditToRedrawnImage/0", "BareCodeImage/0",
         0},
        {"edit to redrawn image / bare codeImage, 2953-byte card", "EditToRedrawnImage/1",
         "BareCodeImage/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
