#pragma once

#include "Kit/Controls/Label.h"
#include "Kit/Table/TableViewCell.h"

#include <QPointer>

// A row that only shows a message (an empty list's explanation). It takes no input.
class FKCellMessage : public TableViewCell
{
    Q_OBJECT

public:
    explicit FKCellMessage(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    Label* label() const { return m_label; }

private:
    QPointer<Label> m_label;
};
