#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class OnScreenKeyboard;
class QWidget;

// Shows the session's on-screen keyboard while an editable field has the focus and hides it
// once none has.
class KeyboardFollower : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardFollower(std::unique_ptr<OnScreenKeyboard> keyboard,
                              QObject* parent = nullptr);
    ~KeyboardFollower() override;

    // A field that takes typed text: line edits and text editors that are not read-only,
    // and any other widget that takes input-method text.
    static bool isEditable(const QWidget* widget);

private:
    void onFocusChanged();
    void apply();

    std::unique_ptr<OnScreenKeyboard> m_keyboard;
    // The focus passing from one field to the next leaves no moment without a field: the
    // keyboard neither drops nor flickers.
    QTimer m_settle;
    int m_shown = -1;
};
