#pragma once

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Map/MapCalloutView.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The callout of a code's pin on the map: its payload kind, its text, the address and the
// date it was saved, and a button that opens the place in another map application.
class QRCalloutView : public QWidget, public MapCalloutView
{
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 8;

    // A fresh callout from its interface file.
    static QRCalloutView* load(QWidget* parent = nullptr);

    void configure(const std::shared_ptr<MapCalloutViewModel>& viewModel) override;

    ImageView* imageViewLocation() const { return m_imageViewLocation; }
    Label* labelType() const { return m_labelType; }
    Label* labelContent() const { return m_labelContent; }
    Label* labelAddress() const { return m_labelAddress; }
    Label* labelDate() const { return m_labelDate; }
    QPushButton* buttonOpenInMaps() const { return m_buttonOpenInMaps; }

signals:
    void openInMapsClicked();

protected:
    explicit QRCalloutView(QWidget* parent = nullptr);
    void awakeFromNib();
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QPointer<ImageView> m_imageViewLocation;
    QPointer<Label> m_labelType;
    QPointer<Label> m_labelContent;
    QPointer<Label> m_labelAddress;
    QPointer<Label> m_labelDate;
    QPointer<QPushButton> m_buttonOpenInMaps;
};
