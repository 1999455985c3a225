#pragma once

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Table/TableViewCell.h"

#include <QPointer>
#include <functional>

// A row with an icon, a title, a subtitle and a container that turns grey while the row is
// held. Subclasses and other prototypes load their own form with outlets of the same
// names ("imageViewIcon", "labelTitle", "labelSubtitle", "viewContainer"); any of them
// may be missing.
class FKCellBasic : public TableViewCell
{
    Q_OBJECT

public:
    explicit FKCellBasic(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    ImageView* imageViewIcon() const { return m_imageViewIcon; }
    Label* labelTitle() const { return m_labelTitle; }
    Label* labelSubtitle() const { return m_labelSubtitle; }
    QWidget* viewContainer() const { return m_viewContainer; }

    // Held: the container turns opaque #EEEEEE; released: the system background (white,
    // black in the dark), over 0.2 s when animated.
    void setHighlighted(bool highlighted, bool animated) override;
    static QColor heldColor() { return QColor(238, 238, 238); }
    bool isHeld() const { return m_held; }

protected:
    using FormLoader = std::function<void(QWidget* contentView)>;
    // Loads another form into the content view and binds the outlets by name.
    FKCellBasic(const FormLoader& loadForm, QWidget* parent);

    // Re-applies the colours that depend on the light or dark appearance.
    virtual void updateAppearance();
    // The container's colour while the row is not held: the system background.
    virtual QColor restingColor() const;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindOutlets();
    void setUpAfterLoading();

    QPointer<ImageView> m_imageViewIcon;
    QPointer<Label> m_labelTitle;
    QPointer<Label> m_labelSubtitle;
    QPointer<QWidget> m_viewContainer;
    bool m_held = false;
};
