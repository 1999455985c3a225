// The history list over 100 000 codes: reloading the list and one search keystroke, each next
// to a raw SQLite SELECT of the same rows into Qt values; one scroll step; and the memory the
// running list takes next to what the store keeps for the same codes.
// Prints the median of several alternating runs and the ratios.

#include "App/MainStoryboard.h"
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/Storyboard.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "RawCodes.h"
#include "Views/SearchBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int codeCount = 100000;
constexpr int runs = 7;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double elapsedMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

struct Pair
{
    double list;
    double raw;
    double ratio;
};

// List and raw runs alternate, so a busy machine slows both alike.
Pair compare(const std::function<void()>& listWork, const std::function<void()>& rawWork)
{
    std::vector<double> list, raw, ratios;
    for (int run = 0; run < runs; ++run) {
        list.push_back(elapsedMs(listWork));
        raw.push_back(elapsedMs(rawWork));
        ratios.push_back(list.back() / raw.back());
    }
    return {median(list), median(raw), median(ratios)};
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// A history as it grows, not in time order, so that ordering has work to do.
void fillStore(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    RawCodes::insert(db, codeCount,
                     [](int i) { return 1700000000.0 + double((i * 7919) % codeCount); });
    sqlite3_close(db);
}

// The rows the QR list shows, newest first, optionally only those holding `search`.
size_t rawSelect(sqlite3* db, const QString& search, std::vector<RawCodes::Row>* keep = nullptr)
{
    const char* sql = search.isNull()
                          ? "SELECT id, rawValue, type, contentType, timestamp, favorite, isOwn, "
                            "picturePath FROM Code WHERE type = 0 ORDER BY timestamp DESC"
                          : "SELECT id, rawValue, type, contentType, timestamp, favorite, isOwn, "
                            "picturePath FROM Code WHERE type = 0 AND instr(lower(rawValue), ?) "
                            "> 0 ORDER BY timestamp DESC";
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
    const QByteArray needle = search.toLower().toUtf8();
    if (!search.isNull())
        sqlite3_bind_text(select, 1, needle.constData(), int(needle.size()), SQLITE_STATIC);
    std::vector<RawCodes::Row> rows = RawCodes::readRows(select);
    const size_t count = rows.size();
    if (keep)
        *keep = std::move(rows);
    return count;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    qputenv("GLIMMET_DATA_DIR", QFile::encodeName(dir.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Strings::install();
    Animator::setInstant(true);
    MainStoryboard::registerScreens();
    Settings::shared().setNextPromo(100); // no rating popup
    Settings::shared().setOrder(0);

    AMCoreData::context(); // creates the store's tables
    fillStore(AMCoreData::storePath());
    sqlite3* raw = nullptr;
    sqlite3_open(AMCoreData::storePath().toUtf8().constData(), &raw);

    const long baseKb = residentKb();
    AppWindow window;
    auto* list = qobject_cast<QRCodeListTVC*>(
        Storyboard::main().instantiateViewController(QStringLiteral("QRCodeListTVC")));
    window.setRootViewController(new QRNavigationController(list));
    window.resize(390, 844);
    QElapsedTimer first;
    first.start();
    window.show(); // the first appearance reads the store and reloads the list
    list->tableView()->layoutIfNeeded();
    const double firstMs = first.nsecsElapsed() / 1e6;
    app.processEvents();
    const long listKb = residentKb() - baseKb;
    const qsizetype shown = list->codes().size();

    const long beforeRawKb = residentKb();
    std::vector<RawCodes::Row> kept;
    rawSelect(raw, QString(), &kept);
    const long rawKb = residentKb() - beforeRawKb;
    kept = {};

    const Pair reload = compare(
        [&] {
            list->reloadCodes();
            list->tableView()->layoutIfNeeded();
        },
        [&] { rawSelect(raw, QString()); });

    // One keystroke: the text grows from "items/1" to "items/12".
    SearchBar* bar = list->searchBar();
    list->searchBarShouldBeginEditing(bar);
    list->searchBarTextDidChange(bar, QStringLiteral("items/1"));
    size_t found = 0;
    const Pair keystroke = compare(
        [&] {
            list->searchBarTextDidChange(bar, QStringLiteral("items/12"));
            list->tableView()->layoutIfNeeded();
        },
        [&] { found = rawSelect(raw, QStringLiteral("items/12")); });
    if (size_t(list->searchDataSource().size()) != found)
        qFatal("search found %lld codes, SELECT %zu", qlonglong(list->searchDataSource().size()),
               found);
    list->searchBarCancelButtonClicked(bar);

    // Scrolling: one step of 120 px at a time through the list, every cell filled afresh.
    TableView* table = list->tableView();
    std::vector<double> steps;
    for (int step = 0; step < 400; ++step) {
        steps.push_back(elapsedMs([&] {
            table->setContentOffset(table->contentOffset() + 120);
            table->layoutIfNeeded();
        }));
    }
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());

    std::printf("%lld QR codes shown of %d in the store (median of %d alternating runs)\n",
                qlonglong(shown), codeCount, runs);
    std::printf("%-46s %9s %9s %7s\n", "", "list ms", "raw ms", "ratio");
    std::printf("%-46s %9.1f %9.1f %7.2f  (target <= 2)\n", "reloadCodes / SELECT the same rows",
                reload.list, reload.raw, reload.ratio);
    std::printf("%-46s %9.1f %9.1f %7.2f  (target <= 2)\n",
                "one search keystroke / SELECT ... instr(lower)", keystroke.list, keystroke.raw,
                keystroke.ratio);
    std::printf("first appearance (reads the whole store):     %9.1f ms\n", firstMs);
    std::printf("scroll step of 120 px: median %.3f ms, 99th percentile %.3f ms, slowest %.3f ms\n",
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
    std::printf("resident memory of the running list (store records + list + table): %ld KiB\n",
                listKb);
    std::printf("  the same rows SELECTed into Qt values: %ld KiB; store file on disk: %lld KiB\n",
                rawKb, qlonglong(QFileInfo(AMCoreData::storePath()).size() / 1024));
    // The figures are out even if tearing the window down goes wrong.
    std::fflush(stdout);
    sqlite3_close(raw);
    return 0;
}
