#pragma once

#include "Views/FKCellBasic.h"

// An FKCellBasic drawn as a card with a soft shadow: the view tagged 10 inside the content
// view is the card. The base of the code page's cells.
class QRCellCodeItem : public FKCellBasic
{
    Q_OBJECT

public:
    explicit QRCellCodeItem(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    QWidget* viewSeparator() const { return m_viewSeparator; }
    // The view tagged 10, if the form has one.
    QWidget* card() const { return m_card; }

protected:
    QRCellCodeItem(const FormLoader& loadForm, QWidget* parent);
    void updateAppearance() override;
    // On a card the container rests in the card's colour, so the card shows in the dark.
    QColor restingColor() const override;

private:
    void setUpAfterLoading();

    QPointer<QWidget> m_viewSeparator;
    QPointer<QWidget> m_card;
};
