#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Gives every control a person can act on a name for screen readers, so that no screen has
// to name each of its controls by hand. A control without a name of its own takes, in this
// order: its tooltip, its placeholder text, the label beside it (a row's title), or, for a
// list, the title of its screen. A name set by the code is kept. Installed once, by the
// first window; also registers the kit's own accessible interfaces (the tab bar's items).
class AccessibleNames : public QObject
{
    Q_OBJECT
public:
    static void install();
    // The name `widget` would be given; empty when Qt's own (a button's title) serves.
    static QString derivedName(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void apply(QWidget* widget);
};
