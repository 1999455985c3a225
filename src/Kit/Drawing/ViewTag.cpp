/*
 * Reads and writes a widget's integer tag as a dynamic property and searches a widget tree for it.
 */
#include "Kit/Drawing/ViewTag.h"

#include <QVariant>
#include <QWidget>

int ViewTag::tag(const QWidget* view)
{
    return view ? view->property("tag").toInt() : 0;
}

void ViewTag::setTag(QWidget* view, int tag)
{
    if (view)
        view->setProperty("tag", tag);
}

QWidget* ViewTag::viewWithTag(QWidget* root, int wanted)
{
    if (!root)
        return nullptr;
    // An untagged view reads as 0, so a search for 0 stops at the first untagged one.
    if (tag(root) == wanted)
        return root;
    for (QObject* child : root->children()) {
        if (auto* view = qobject_cast<QWidget*>(child)) {
            if (QWidget* found = viewWithTag(view, wanted))
                return found;
        }
    }
    return nullptr;
}
