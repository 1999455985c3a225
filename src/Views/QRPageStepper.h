#pragma once

#include <QWidget>

class Button;
class QLabel;

// Steps through the pages of a document that hold codes: "‹ Page 3 of 12 ›". The owner keeps
// the pages; this view only shows where the user is and reports the steps.
class QRPageStepper : public QWidget
{
    Q_OBJECT
public:
    explicit QRPageStepper(QWidget* parent = nullptr);

    // `page` and `pageCount` as the document numbers them; the buttons are enabled where there
    // is a page with codes to go to.
    void setPage(int page, int pageCount, bool hasPrevious, bool hasNext);
    QString text() const;
    Button* previousButton() const { return m_previous; }
    Button* nextButton() const { return m_next; }

signals:
    void previous();
    void next();

private:
    Button* m_previous;
    QLabel* m_label;
    Button* m_next;
};
