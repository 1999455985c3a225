#pragma once

class QWidget;

// Small integers that mark views inside a cell, so that owners find them without an
// outlet ("the subview with tag 10 is the card"). Stored as the dynamic property "tag",
// which .ui files can set.
class ViewTag
{
public:
    static int tag(const QWidget* view);
    static void setTag(QWidget* view, int tag);
    // `root` itself or its first descendant (depth first) with the tag; null if none.
    static QWidget* viewWithTag(QWidget* root, int tag);
};
