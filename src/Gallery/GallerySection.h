#pragma once

#include <QWidget>

class Label;
class QVBoxLayout;

// One section of a gallery pane: a heading over the pieces it shows. `dark` tells which
// appearance the pane shows.
class GallerySection : public QWidget
{
public:
    GallerySection(const QString& title, bool dark, QWidget* parent = nullptr);

    bool dark() const { return m_dark; }

    // A heading in the gallery's style.
    static Label* heading(const QString& text);

protected:
    // Where a section puts its pieces, under the heading.
    QVBoxLayout* body() const { return m_body; }

private:
    bool m_dark;
    QVBoxLayout* m_body;
};
