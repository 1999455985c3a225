#pragma once

#include "Kit/Controls/Button.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/ImageView.h"
#include "Views/FQTableViewCell.h"
#include "Views/QRCellCodeDelegate.h"
#include "Views/QRImageView.h"

#include <QPointer>
#include <memory>

class Code;
class TableView;

// The code list's row: the code's image, payload kind, display text, place, date and a
// favourite button, on a card that shrinks while pressed. Assigning the code fills the
// row. Two prototypes: "QRCellCode" with the address line, "QRCellCode2" without it.
class QRCellCode : public FQTableViewCell
{
    Q_OBJECT

public:
    enum class Variant
    {
        WithAddress,
        WithoutAddress,
    };

    static constexpr qreal cardCornerRadius = 16;

    explicit QRCellCode(Variant variant = Variant::WithAddress, QWidget* parent = nullptr);

    static QString reuseIdentifier();
    // "QRCellCode2", the prototype without the address line.
    static QString reuseIdentifierWithoutAddress();
    // Registers both prototypes with a table.
    static void registerPrototypes(TableView* table);

    std::shared_ptr<Code> code() const { return m_code; }
    // Fills the row from the code (which must be present).
    void setCode(const std::shared_ptr<Code>& code);

    QRImageView* imageViewCode() const { return m_imageViewCode; }
    ImageView* imageViewLocation() const { return m_imageViewLocation; }
    Label* labelType() const { return m_labelType; }
    Label* labelContent() const { return m_labelContent; }
    Label* labelAddress() const { return m_labelAddress; }
    Label* labelDate() const { return m_labelDate; }
    Button* buttonFavorite() const { return m_buttonFavorite; }

    // While the list selects rows, a check mark takes the favourite button's place.
    enum class SelectionMark
    {
        None,
        Unchecked,
        Checked,
    };
    SelectionMark selectionMark() const { return m_selectionMark; }
    void setSelectionMark(SelectionMark mark);
    ImageView* checkMark() const { return m_checkMark; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void fill();
    void updateFavoriteImage();
    void updateAppearance();
    void onButtonFavorite();

    std::shared_ptr<Code> m_code;
    QPointer<QRImageView> m_imageViewCode;
    QPointer<ImageView> m_imageViewLocation;
    QPointer<Label> m_labelType;
    QPointer<Label> m_labelContent;
    QPointer<Label> m_labelAddress;
    QPointer<Label> m_labelDate;
    QPointer<Button> m_buttonFavorite;
    QPointer<ImageView> m_checkMark;
    SelectionMark m_selectionMark = SelectionMark::None;
};
