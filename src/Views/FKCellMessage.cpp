/*
 * Fills a row from a form with one label and switches off its selection style.
 */
#include "Views/FKCellMessage.h"

#include "Kit/Controls/Label.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "ui_FKCellMessage.h"

FKCellMessage::FKCellMessage(QWidget* parent)
    : TableViewCell(parent)
{
    Ui::FKCellMessage ui;
    ui.setupUi(contentView());
    m_label = ui.label;
    m_label->setNumberOfLines(0);
    setSelectionStyle(SelectionStyle::None);
    // Covers the children too: clicks go to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString FKCellMessage::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}
