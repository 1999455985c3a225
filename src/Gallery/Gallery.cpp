/*
 * Shows the sample sections twice side by side, light on the left and dark on the right. The
 * constructor opens a store in a temporary folder, has makeCodes() fill it, and passes the same
 * codes to both calls of makePane(), so the panes share their Code objects. wanted() checks the
 * arguments for the switch, and main() runs the gallery as an application of its own.
 */
#include "Gallery/Gallery.h"

#include "Extensions/CodeText.h"
#include "Gallery/ButtonsSection.h"
#include "Gallery/CellsSection.h"
#include "Gallery/GallerySection.h"
#include "Gallery/PopupsSection.h"
#include "Gallery/SegmentsSection.h"
#include "Gallery/SurfacesSection.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Navigation/AppWindow.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/Clock.h"
#include "Platform/Strings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstring>

Gallery::Gallery(QWidget* parent)
    : ViewController(parent)
    , m_folder(std::make_unique<QTemporaryDir>())
{
    setTitle(QStringLiteral("Gallery"));
    StoreError error;
    // The folder must exist before its path is used, which the initializer list sees to. If the
    // store does not open, makeCodes() returns no codes and the panes are still built.
    m_context =
        ManagedObjectContext::open(m_folder->filePath(QStringLiteral("gallery.sqlite")), &error);
    const QList<std::shared_ptr<Code>> codes = makeCodes();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makePane(false, codes));
    layout->addWidget(makePane(true, codes));
}

// Defined here because the header only declares the types held by the unique pointers, and
// deleting them needs the full types. Members go in reverse order, so the store is destroyed
// before its folder is removed.
Gallery::~Gallery() = default;

QList<std::shared_ptr<Code>> Gallery::makeCodes()
{
    if (!m_context)
        return {};
    auto link = m_context->insert<Code>();
    CodeText::fillFromText(*link, QStringLiteral("https://glimmet.example.org/welcome"),
                           QRCodeType::qr);
    auto place = m_context->insert<Location>();
    place->setAddress(QStringLiteral("Unter den Linden 1, 10117 Berlin"));
    link->setLocation(place);
    auto bar = m_context->insert<Code>();
    // The last digit is a valid EAN-13 check digit: 20 from the odd places plus 3 x 23 from the
    // even ones is 89, and 1 makes it 90.
    CodeText::fillFromText(*bar, QStringLiteral("4006381333931"), QRCodeType::bar);
    // 86400 seconds is one day, so this code is dated a day before now.
    bar->setTimestamp(Clock::secondsSince1970() - 86400);
    bar->setFavorite(true);
    m_context->save();
    // The link stands twice because CellsSection picks by position: first for the image card,
    // second for the card with an address.
    return {link, link, bar};
}

// The scroll area is returned without a parent; the layout it is added to takes it over. Both it
// and the pane get the palette and fill their background, so the pane keeps its appearance
// whatever the application's is.
QWidget* Gallery::makePane(bool dark, const QList<std::shared_ptr<Code>>& codes)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setPalette(Appearance::palette(dark));
    scroll->setAutoFillBackground(true);
    auto* pane = new QWidget;
    pane->setPalette(Appearance::palette(dark));
    pane->setAutoFillBackground(true);
    scroll->setWidget(pane);

    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(20, 8, 20, 24);
    column->setSpacing(8);
    column->addWidget(GallerySection::heading(dark ? QStringLiteral("Dark appearance")
                                                   : QStringLiteral("Light appearance")));
    column->addWidget(new SegmentsSection(dark, pane));
    column->addWidget(new ButtonsSection(dark, pane));
    column->addWidget(new SurfacesSection(dark, pane));
    // Popup positions are worked out relative to the gallery itself, while the last argument is
    // the pane the popups appear over.
    column->addWidget(
        new PopupsSection(dark, this, codes.isEmpty() ? nullptr : codes.first(), pane));
    column->addWidget(new CellsSection(dark, codes, pane));
    // Takes up spare height, so the sections stay together at the top.
    column->addStretch();
    return scroll;
}

// Starts at 1 to pass over the program's name, and only an argument that matches in full counts.
bool Gallery::wanted(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--gallery") == 0)
            return true;
    }
    return false;
}

int Gallery::main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Must come before the Gallery is created, because its sections look up their texts while they
    // are being built.
    Strings::install();
    AppWindow window;
    window.setWindowTitle(QStringLiteral("Glimmet gallery"));
    window.resize(900, 940);
    window.setRootViewController(new Gallery);
    window.makeKeyAndVisible();
    return QApplication::exec();
}
