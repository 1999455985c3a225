#pragma once

#include <QAccessibleWidget>

class ModalLayer;

// What screen readers see of the application window: while an alert or sheet shows, only
// the modal layer with its card (the page below is out of the tree, as it is out of reach);
// otherwise the window's children as usual. Cards are dialogs, alerts alert messages,
// named by their titles.
class ModalWindowAccessible : public QAccessibleWidget
{
public:
    explicit ModalWindowAccessible(QWidget* window);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // For QAccessible::installFactory: the application window and the cards.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    ModalLayer* activeLayer() const;
};
