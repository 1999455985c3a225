/*
 * Fills in accessible names through one event filter on the application. The filter hands widgets
 * to apply, which skips those that take no input or were named by other code, and asks derivedName
 * for a text. That tries the tooltip, a label nearby, the placeholder and the title of the
 * enclosing screen, in that order; scroll areas go straight from tooltip to title. A dynamic
 * property remembers the name given, so a later event can refresh it. The same install step
 * registers the factories for the kit's own accessible interfaces.
 */
#include "Kit/Controls/AccessibleNames.h"

#include "Kit/Controls/PickerView.h"
#include "Kit/Controls/PickerViewAccessible.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarAccessible.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Popups/ModalWindowAccessible.h"
#include "Kit/Table/TableView.h"
#include "Kit/Table/TableViewCell.h"
#include "Kit/Table/TableViewCellAccessible.h"
#include "Platform/Strings.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextDocument>

namespace {

// The name this filter gave a widget, to tell it from one the code set.
constexpr char autoNameProperty[] = "_glimmet_accessibleName";

// The focus policy test catches custom controls: Qt::StrongFocus contains the TabFocus bit,
// Qt::ClickFocus does not.
bool actsOnInput(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           (widget->focusPolicy() & Qt::TabFocus);
}

QString labelText(const QLabel* label)
{
    // isHidden looks at the label's own state, not its ancestors', so a label on a screen that is
    // not on view yet can still give a name.
    if (!label || label->isHidden())
        return {};
    QString text = label->text();
    if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    // Text of blanks alone becomes empty here, which besideLabel takes as no label.
    return text.simplified();
}

// The row title beside a control: a label of the same parent (one made its buddy first),
// else of the parent's parent (a cell's content view holds the field in a box of its own).
QString besideLabel(const QWidget* widget)
{
    const QWidget* container = widget->parentWidget();
    // Both passes run in the parent before the grandparent is tried, so a plain label in the
    // parent beats a buddy label one level up.
    for (int level = 0; container && level < 2; ++level, container = container->parentWidget()) {
        const auto labels = container->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        for (const QLabel* label : labels) {
            if (label->buddy() == widget && !labelText(label).isEmpty())
                return labelText(label);
        }
        for (const QLabel* label : labels) {
            if (const QString text = labelText(label); !text.isEmpty())
                return text;
        }
    }
    return {};
}

QString screenTitle(const QWidget* widget)
{
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        auto* screen = qobject_cast<const ViewController*>(up);
        if (!screen)
            continue;
        if (!screen->title().isEmpty())
            return screen->title();
        // An untitled screen is asked for its navigation item's title; if that is empty too, the
        // climb goes on to the screen around it.
        if (NavigationItem* item = const_cast<ViewController*>(screen)->navigationItem();
            item && !item->title().isEmpty())
            return item->title();
    }
    return {};
}

// Qt calls this with the object's class name and then its base classes' names, so a subclass of
// TabBar matches too. Null lets the search go on, down to Qt's interface for plain widgets.
QAccessibleInterface* kitInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("TabBar"))
        if (auto* bar = qobject_cast<TabBar*>(object))
            return new TabBarAccessible(bar);
    // A table is a list of rows: screen readers say where a row stands and what it shows.
    if (className == QLatin1String("TableView"))
        if (auto* table = qobject_cast<TableView*>(object))
            return new QAccessibleWidget(table, QAccessible::List);
    if (className == QLatin1String("PickerView"))
        if (auto* picker = qobject_cast<PickerView*>(object))
            return new PickerViewAccessible(picker);
    if (className == QLatin1String("TableViewCell"))
        if (auto* cell = qobject_cast<TableViewCell*>(object); cell && cell->tableView())
            return new TableViewCellAccessible(cell);
    return nullptr;
}

} // namespace

void AccessibleNames::install()
{
    // Cleared by itself when the application object, its parent, deletes the filter. A call before
    // there is an application does nothing and can be repeated.
    static QPointer<AccessibleNames> filter;
    if (filter || !qApp)
        return;
    filter = new AccessibleNames(qApp);
    qApp->installEventFilter(filter);
    QAccessible::installFactory(kitInterface);
    QAccessible::installFactory(ModalWindowAccessible::factory);
}

QString AccessibleNames::derivedName(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !button->text().trimmed().isEmpty())
        return {};
    if (!widget->toolTip().isEmpty())
        return widget->toolTip();
    // Qt's own clear button inside a text field.
    if (widget->inherits("QLineEditIconButton"))
        return Strings::text("b_clear");
    if (qobject_cast<const QAbstractScrollArea*>(widget))
        return screenTitle(widget);
    if (const QString label = besideLabel(widget); !label.isEmpty())
        return label;
    // A placeholder says what to type, but only when the row has no title.
    if (auto* field = qobject_cast<const QLineEdit*>(widget);
        field && !field->placeholderText().isEmpty())
        return field->placeholderText();
    return screenTitle(widget);
}

void AccessibleNames::apply(QWidget* widget)
{
    if (!actsOnInput(widget))
        return;
    const QString current = widget->accessibleName();
    const QString given = widget->property(autoNameProperty).toString();
    // A name may be replaced if it is empty or still the one given here. After "Save" was given, a
    // name of "Done" set by other code differs from it and stays.
    if (!current.isEmpty() && current != given)
        return;
    const QString name = derivedName(widget);
    if (name == current)
        return;
    // Name and property change together; with a stale property the next event would take the name
    // for one set by other code and stop refreshing it. An empty result clears a name given
    // earlier, as when a button gains a text.
    widget->setAccessibleName(name);
    widget->setProperty(autoNameProperty, name);
}

bool AccessibleNames::eventFilter(QObject* watched, QEvent* event)
{
    // A neighbouring label or title that changes later raises none of these events on the control,
    // so its name catches up at the next show or focus.
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::FocusIn:
    case QEvent::ToolTipChange:
        if (watched->isWidgetType())
            apply(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
