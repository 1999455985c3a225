/*
 * Moves the focus among real widgets in an active window and compares, after each move, the whole
 * history of show (true) and hide (false) calls a KeyboardFollower made on a recording keyboard.
 */
#include "App/KeyboardFollower.h"
#include "fakes/Platform/RecordingOnScreenKeyboard.h"
#include "support/GlimmetTest.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

class TestKeyboardFollower : public QObject
{
    Q_OBJECT

private slots:
    // The keyboard comes up for a field, stays up from one field to the next (no drop in
    // between), goes for a button, and is told nothing twice.
    void followsTheEditableFocus()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* search = new QLineEdit;
        auto* note = new QPlainTextEdit;
        auto* readOnly = new QLineEdit;
        readOnly->setReadOnly(true);
        auto* button = new QPushButton(QStringLiteral("Done"));
        for (QWidget* widget : {static_cast<QWidget*>(search), static_cast<QWidget*>(note),
                                static_cast<QWidget*>(readOnly), static_cast<QWidget*>(button)})
            layout->addWidget(widget);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus rests on the button before the follower exists, so the first recorded call comes
        // from the search field.
        button->setFocus();
        QCoreApplication::processEvents();

        // Shared, because the follower takes ownership of the recorder while the test goes on
        // reading the list.
        auto calls = std::make_shared<QList<bool>>();
        KeyboardFollower follower(std::make_unique<RecordingOnScreenKeyboard>(calls));
        search->setFocus();
        QTRY_COMPARE(*calls, QList<bool>({true}));
        note->setFocus();
        // QTRY_COMPARE would pass at once on an unchanged list, so pending events run first to let
        // an unwanted call show up.
        QCoreApplication::processEvents();
        QCOMPARE(*calls, QList<bool>({true}));
        readOnly->setFocus();
        QTRY_COMPARE(*calls, QList<bool>({true, false}));
        button->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(*calls, QList<bool>({true, false}));
        note->setFocus();
        QTRY_COMPARE(*calls, QList<bool>({true, false, true}));
        // Disabling the focused widget makes Qt take the focus away without any setFocus here.
        note->setEnabled(false);
        QTRY_COMPARE(*calls, QList<bool>({true, false, true, false}));
    }
};

GLIMMET_TEST_MAIN(TestKeyboardFollower)
#include "tst_keyboardfollower.moc"
