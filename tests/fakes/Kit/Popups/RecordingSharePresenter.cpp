/*
 * Appends each item to `requests` and ignores the presenting widget.
 */
#include "fakes/Kit/Popups/RecordingSharePresenter.h"

void RecordingSharePresenter::present(const ShareItem& item, QWidget*)
{
    requests << item;
}
