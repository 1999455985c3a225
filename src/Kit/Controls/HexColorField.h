#pragma once

#include <QColor>
#include <QLineEdit>

// The colour as text: "#RRGGBBAA". The user may type "#RGB", "#RRGGBB" (opaque) or
// "#RRGGBBAA"; a readable text is taken at once. Text that is no colour is refused: the
// colour stays, and when the user leaves the field (Return, Tab, a tap elsewhere) it is
// marked as wrong until it reads again or the colour is set from elsewhere.
class HexColorField : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool invalid READ isInvalid)
public:
    explicit HexColorField(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // Shows `color`, clearing any mark, without reporting.
    void setColor(const QColor& color);
    bool isInvalid() const { return m_invalid; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user typed a readable colour.
    void colorEdited(const QColor& color);

private:
    void textWasEdited(const QString& text);
    void editingWasFinished();
    void setInvalid(bool invalid);

    QColor m_color = Qt::black;
    bool m_invalid = false;
};
