#pragma once

#include <QColor>
#include <QWidget>

class Button;
class QLineEdit;
class SearchBarDelegate;

// A search field in the minimal style: a rounded field with a magnifier on the page's
// background, and a Cancel button beside it while the owner asks for one. Typing, Return
// and Escape go to the delegate (Escape acts as the Cancel button).
class SearchBar : public QWidget
{
    Q_OBJECT

public:
    explicit SearchBar(QWidget* parent = nullptr);

    SearchBarDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    QString text() const;
    // Sets the text without reporting a change.
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);

    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows, bool animated);

    // Invalid = the page colour of the appearance.
    void setBarTintColor(const QColor& color);
    void setTintColor(const QColor& color);

    QLineEdit* textField() const { return m_field; }
    Button* cancelButton() const { return m_cancel; }

    bool isFirstResponder() const;
    void becomeFirstResponder();
    void resignFirstResponder();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateColors();

    SearchBarDelegate* m_delegate = nullptr;
    QLineEdit* m_field;
    Button* m_cancel;
    QColor m_barTint;
    QColor m_tint;
    bool m_showsCancel = false;
    bool m_settingText = false;
};
