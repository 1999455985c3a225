// One scroll step of a long list of code rows: laying out the rows that come into view
// (reusing the cells that left) and painting the viewport, for 100 000 rows against 20.
#include "Extensions/CodeText.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Table/TableView.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "RatioReporter.h"
#include "Views/QRCellCode.h"

#include <QApplication>
#include <QScrollBar>
#include <map>
#include <memory>

namespace {

// The code list's rows: one code cell per row, codes of every kind, some with a place.
class CodeRows : public TableViewDataSource, public TableViewDelegate, public QRCellCodeDelegate
{
public:
    explicit CodeRows(int rows)
        : m_rows(rows)
    {
        const QStringList texts{
            QStringLiteral("https://www.example.com/products/glimmet/scanner?item=1234567890"),
            QStringLiteral(
                "Plain text that runs over two lines of the row and is cut after the second one"),
            QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nN:Lovelace;Ada\nFN:Ada "
                           "Lovelace\nTEL:+441234567\nEND:VCARD"),
            QStringLiteral("4006381333931"),
        };
        for (int i = 0; i < 64; ++i) {
            auto code = std::make_shared<Code>();
            const QString text =
                texts[i % texts.size()] + (i % texts.size() == 3 ? QString() : QString::number(i));
            CodeText::fillFromText(*code, text,
                                   i % texts.size() == 3 ? QRCodeType::bar : QRCodeType::qr);
            code->setTimestamp(1.7e9 + i * 3600);
            if (i % 2 == 0) {
                auto place = std::make_shared<Location>();
                place->setAddress(QStringLiteral("Unter den Linden %1, 10117 Berlin").arg(i));
                code->setLocation(place);
            }
            m_codes.push_back(code);
        }
    }

    int numberOfRows(TableView*, int) override { return m_rows; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        const std::shared_ptr<Code>& code = m_codes[size_t(path.row) % m_codes.size()];
        const bool withAddress = code->location() && code->location()->address();
        auto* cell = static_cast<QRCellCode*>(
            table->dequeueReusableCell(withAddress ? QRCellCode::reuseIdentifier()
                                                   : QRCellCode::reuseIdentifierWithoutAddress(),
                                       path));
        cell->setCode(code);
        cell->setDelegate(this);
        return cell;
    }
    void tableViewCellDidTap(FQTableViewCell*) override {}

private:
    int m_rows;
    std::vector<std::shared_ptr<Code>> m_codes;
};

struct Table
{
    std::unique_ptr<CodeRows> rows;
    std::unique_ptr<TableView> table;
};

std::map<int, Table>& tables()
{
    static std::map<int, Table> all;
    return all;
}

Table& tableOf(int rows)
{
    Table& t = tables()[rows];
    if (!t.table) {
        t.rows = std::make_unique<CodeRows>(rows);
        t.table = std::make_unique<TableView>();
        QRCellCode::registerPrototypes(t.table.get());
        t.table->setSeparatorStyle(TableView::SeparatorStyle::None);
        t.table->setContentInsets(QMargins(0, 4, 0, 4));
        t.table->resize(390, 844);
        t.table->setDataSource(t.rows.get());
        t.table->setDelegate(t.rows.get());
        t.table->show();
        QApplication::processEvents();
        t.table->layoutIfNeeded();
    }
    return t;
}

// Painting the screen without moving: what every step pays for the rows on screen.
void Paint(benchmark::State& state)
{
    Table& t = tableOf(int(state.range(0)));
    for (auto _ : state)
        t.table->viewport()->repaint();
}
BENCHMARK(Paint)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One wheel notch down (three lines), bouncing back at the ends; layout and paint.
void ScrollStep(benchmark::State& state)
{
    Table& t = tableOf(int(state.range(0)));
    QScrollBar* bar = t.table->verticalScrollBar();
    const int step = 3 * bar->singleStep();
    int direction = 1;
    for (auto _ : state) {
        if (bar->value() + direction * step > bar->maximum() || bar->value() + direction * step < 0)
            direction = -direction;
        bar->setValue(bar->value() + direction * step);
        t.table->viewport()->repaint();
    }
    state.counters["live_cells"] = t.table->liveCellCount();
    state.counters["cells_made"] = t.table->createdCellCount();
}
BENCHMARK(ScrollStep)->Arg(20)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A jump to a far place of the list (the scroll bar dragged), all new rows.
void Jump(benchmark::State& state)
{
    Table& t = tableOf(int(state.range(0)));
    QScrollBar* bar = t.table->verticalScrollBar();
    int i = 0;
    for (auto _ : state) {
        bar->setValue(int((qint64(bar->maximum()) * ((i++ * 37) % 100)) / 100));
        t.table->viewport()->repaint();
    }
    state.counters["live_cells"] = t.table->liveCellCount();
}
BENCHMARK(Jump)->Arg(20)->Arg(100000)->Unit(benchmark::kMicrosecond);

// reloadData and the layout of the first screen.
void Reload(benchmark::State& state)
{
    Table& t = tableOf(int(state.range(0)));
    for (auto _ : state) {
        t.table->reloadData();
        t.table->viewport()->repaint();
    }
    state.counters["live_cells"] = t.table->liveCellCount();
}
BENCHMARK(Reload)->Arg(20)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Animator::setInstant(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"scroll step: 100 000 rows / 20 rows", "ScrollStep/100000", "ScrollStep/20", 1.5},
        {"reload: 100 000 rows / 20 rows", "Reload/100000", "Reload/20", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The tables go before the application does.
    tables().clear();
    return 0;
}
