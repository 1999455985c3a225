#pragma once

#include <QString>

class SearchBar;

// What a search bar tells its owner. Every operation is optional.
class SearchBarDelegate
{
public:
    virtual ~SearchBarDelegate() = default;
    // The field is about to take the keyboard focus; false keeps it from editing.
    virtual bool searchBarShouldBeginEditing(SearchBar* /*bar*/) { return true; }
    virtual void searchBarTextDidChange(SearchBar* /*bar*/, const QString& /*text*/) {}
    // `replacement` is about to replace the characters [start, start + length); a line
    // break stands for Return. False refuses the change.
    virtual bool searchBarShouldChangeText(SearchBar* /*bar*/, int /*start*/, int /*length*/,
                                           const QString& /*replacement*/)
    {
        return true;
    }
    virtual void searchBarCancelButtonClicked(SearchBar* /*bar*/) {}
};
