#pragma once

#include "Kit/Controls/PickerView.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Popups/FQValuePickerDelegate.h"
#include "Kit/Popups/VKPopupView.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <optional>

// Lets the user choose one text in each of one or more columns, on a wheel picker in a
// popup panel (see VKPopupView). The owner sets items, the rows to preselect, a title and
// a delegate, then shows the picker; the delegate hears every row turned to and, when the
// user taps the blur around the panel (or presses Return or Escape), the final choice.
// The wheel takes the keyboard focus while shown and hands it back when closed.
class FQValuePicker : public QObject,
                      public PickerViewDataSource,
                      public PickerViewDelegate,
                      public VKPopupViewDelegate
{
    Q_OBJECT

public:
    explicit FQValuePicker(QObject* parent = nullptr);
    ~FQValuePicker() override;

    // Entry r of list c is the text of row r in column c.
    QList<QStringList> items() const { return m_items; }
    void setItems(const QList<QStringList>& items) { m_items = items; }
    // One row per column, preselected at every show; the picker never changes it.
    QList<int> selectedIndexes() const { return m_selectedIndexes; }
    void setSelectedIndexes(const QList<int>& indexes) { m_selectedIndexes = indexes; }
    std::optional<QString> title() const { return m_title; }
    void setTitle(const std::optional<QString>& title) { m_title = title; }
    // Weak: reads null once the delegate is destroyed.
    FQValuePickerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(FQValuePickerDelegate* delegate) { m_delegate = delegate; }

    // Opens the picker from `from` (in the topmost screen's coordinates); without it, from
    // a small square in the middle of the screen.
    void show(const std::optional<QRect>& from = std::nullopt);

    VKPopupView* popup() const { return m_popup; }
    BlurView* contentView() const { return m_contentView; }
    PickerView* valuePicker() const { return m_valuePicker; }
    QWidget* topSeparator() const { return m_topSeparator; }
    QWidget* bottomSeparator() const { return m_bottomSeparator; }

    // Picker data source and delegate.
    int numberOfComponents(PickerView* picker) override;
    int numberOfRows(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    QColor titleColorForRow(PickerView* picker, int row, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;
    // Popup delegate.
    void popupViewWillHide(VKPopupView* popup) override;
    void popupViewDidHide(VKPopupView* popup) override;

protected:
    // Return and Escape on the wheel close the picker.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void report(int row, int component);

    QList<QStringList> m_items;
    QList<int> m_selectedIndexes;
    std::optional<QString> m_title;
    DelegatePointer<FQValuePickerDelegate> m_delegate;
    QPointer<VKPopupView> m_popup;
    QPointer<BlurView> m_contentView;
    // The closing panel, handed back by the popup once hidden; the picker deletes it.
    QPointer<BlurView> m_leavingPanel;
    QPointer<PickerView> m_valuePicker;
    QPointer<QWidget> m_topSeparator;
    QPointer<QWidget> m_bottomSeparator;
    QPointer<QWidget> m_focusBefore;
    // The panel was built for the dark appearance.
    bool m_dark = false;
};
