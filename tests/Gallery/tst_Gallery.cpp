/*
 * Shows the gallery in a real window and counts its controls, tables, live cells and QR cells.
 * When the environment variable names a folder, it goes on to save pictures of the window, the
 * tall panes and a value picker.
 */
#include "support/GlimmetTest.h"
#include "Gallery/Gallery.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/SPSegmentedControl.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Table/TableView.h"
#include "Platform/Strings.h"
#include "Views/QRCellCode.h"

#include <QScrollArea>
#include <QTest>

// The gallery builds both appearances with every control and cell. Set
// GLIMMET_GALLERY_SHOT to a folder to also get pictures of it.
class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
    }

    void showsEveryPieceTwice()
    {
        AppWindow window;
        window.resize(900, 940);
        auto* gallery = new Gallery;
        window.setRootViewController(gallery);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The totals cover both appearances, so one more control in the gallery raises its count
        // by two.
        QCOMPARE(gallery->findChildren<SPSegmentedControl*>().size(), 4);
        const QList<TableView*> tables = gallery->findChildren<TableView*>();
        QCOMPARE(tables.size(), 2);
        for (TableView* table : tables) {
            // Lays the table out now, so the cell count does not depend on when events are
            // handled.
            table->layoutIfNeeded();
            QCOMPARE(table->liveCellCount(), 6);
        }
        QCOMPARE(gallery->findChildren<QRCellCode*>().size(), 4);

        const QByteArray folder = qgetenv("GLIMMET_GALLERY_SHOT");
        if (!folder.isEmpty()) {
            // Runs the event loop for a moment so that painting can catch up before the grab.
            QTest::qWait(200);
            window.grab().save(QString::fromLocal8Bit(folder) +
                               QStringLiteral("/gallery-window.png"));
            int i = 0;
            // Grabbing the inner widget gives its full height, not just the part scrolled into
            // view. The number goes up only when a picture is saved, so the file names have no
            // gaps.
            for (QScrollArea* pane : gallery->findChildren<QScrollArea*>()) {
                if (pane->widget() && pane->widget()->height() > 900)
                    pane->widget()->grab().save(QString::fromLocal8Bit(folder) +
                                                QStringLiteral("/gallery-pane%1.png").arg(i++));
            }
            // Opened last, so that it does not cover the earlier pictures.
            FQValuePicker* picker = gallery->findChildren<FQValuePicker*>().first();
            picker->show();
            QTest::qWait(200);
            window.grab().save(QString::fromLocal8Bit(folder) +
                               QStringLiteral("/gallery-picker.png"));
        }
    }
};

GLIMMET_TEST_MAIN(TestGallery)
#include "tst_Gallery.moc"
