// The two address books: saving one contact, and listing 5 000 contacts in the contact picker
// (reading the cards, parsing them, sorting them and laying out the list).
//
// The Evolution Data Server figures need its services on a session bus of our own: the
// benchmark starts itself again inside `dbus-run-session`, so the user's address book is
// never touched. Without dbus-run-session or Evolution Data Server those figures are skipped.
#include "Controllers/ContactPickerVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Table/TableView.h"
#include "Platform/EdsContactStore.h"
#include "Platform/VdirContactStore.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {

constexpr int listed = 5000;
const char* const privateBusMark = "GLIMMET_BENCH_PRIVATE_BUS";

QByteArray card(int i)
{
    const QByteArray n = QByteArray::number(i);
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Family" + n + ";Given" + n + ";;;\r\nFN:Given" + n +
           " Family" + n + "\r\nORG:Company " + n + "\r\nitem1.TEL:+41 79 " + n +
           " 00 00\r\nitem1.X-ABLabel:mobile\r\nitem2.EMAIL;TYPE=INTERNET:person" + n +
           "@example.org\r\nitem2.X-ABLabel:E-mail\r\nitem3.ADR:;;Street " + n + ";City;;" + n +
           ";Country\r\nitem3.X-ABLabel:_$!<Other>!$_\r\nEND:VCARD\r\n";
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

bool edsAvailable()
{
    return qgetenv(privateBusMark) == "1" && EdsContactStore::serviceAnswers();
}

// The store for a benchmark: a vdir in a folder of its own, or Evolution Data Server.
std::unique_ptr<ContactStore> makeStore(bool eds, const QString& name)
{
    if (eds)
        return std::make_unique<EdsContactStore>();
    return std::make_unique<VdirContactStore>(scratch().filePath(name));
}

void SaveOne(benchmark::State& state)
{
    const bool eds = state.range(0) == 1;
    if (eds && !edsAvailable()) {
        state.SkipWithError("Evolution Data Server is not available on a private bus");
        return;
    }
    std::unique_ptr<ContactStore> store = makeStore(eds, QStringLiteral("save"));
    // The first save reaches the service and opens the address book: timed apart.
    int i = 0;
    QString warmUp;
    if (!store->add(card(0), &warmUp)) {
        state.SkipWithError(qPrintable(warmUp));
        return;
    }
    for (auto _ : state) {
        QString error;
        if (!store->add(card(++i), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
}
BENCHMARK(SaveOne)->ArgName("eds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Fills an address book with 5 000 contacts once.
ContactStore* filledStore(bool eds, QString* error)
{
    static std::unique_ptr<ContactStore> stores[2];
    std::unique_ptr<ContactStore>& store = stores[eds ? 1 : 0];
    if (store)
        return store.get();
    store = makeStore(eds, QStringLiteral("list"));
    for (int i = 0; i < listed; ++i) {
        if (!store->add(card(i), error)) {
            store.reset();
            return nullptr;
        }
    }
    return store.get();
}

void ListInPicker(benchmark::State& state)
{
    const bool eds = state.range(0) == 1;
    if (eds && !edsAvailable()) {
        state.SkipWithError("Evolution Data Server is not available on a private bus");
        return;
    }
    QString error;
    ContactStore* store = filledStore(eds, &error);
    if (!store) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        ContactPickerVC picker;
        picker.resize(390, 844);
        const QList<QByteArray> cards = store->cards(&error);
        const QList<Contact> contacts = ContactPickerVC::contactsFromCards(cards);
        picker.setContacts(contacts);
        picker.tableView()->layoutIfNeeded();
        if (picker.visibleContacts().size() < listed) {
            state.SkipWithError("not every contact was listed");
            return;
        }
    }
    state.counters["contacts"] = listed;
}
BENCHMARK(ListInPicker)
    ->ArgName("eds")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Starts the benchmark again on a private session bus; returns false when that cannot be done.
bool runOnPrivateBus(int argc, char** argv, int* code)
{
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (runner.isEmpty())
        return false;
    QStringList arguments{QStringLiteral("--"), QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(privateBusMark), QStringLiteral("1"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // Evolution Data Server keeps its address books under the data folders: ours, temporary.
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(variable),
                           scratch().filePath(QString::fromLatin1(variable)));
    child.setProcessEnvironment(environment);
    child.start(runner, arguments);
    if (!child.waitForStarted())
        return false;
    child.waitForFinished(-1);
    *code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv(privateBusMark) != "1") {
        QCoreApplication core(argc, argv);
        int code = 0;
        if (runOnPrivateBus(argc, argv, &code))
            return code;
        std::fprintf(stderr, "dbus-run-session is missing: only the vdir figures follow\n");
    }
    QApplication app(argc, argv);
    Animator::setInstant(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"save one: Evolution Data Server / vdir", "SaveOne/eds:1", "SaveOne/eds:0", 0},
        {"list 5 000: Evolution Data Server / vdir", "ListInPicker/eds:1/iterations:5",
         "ListInPicker/eds:0/iterations:5", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
