#pragma once

#include <QUrl>

class ViewController;

// Opens an address for the user: web addresses in the user's browser, other schemes with the
// system. `presenter` is the screen that asked, or none.
void openURL(const QUrl& url, ViewController* presenter = nullptr);
