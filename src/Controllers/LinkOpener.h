#pragma once

#include "Managers/LinkPolicy.h"

#include <QUrl>
#include <functional>

class ViewController;

// Opens an address for the user, as LinkPolicy decides: web, mail, phone, message and map
// addresses go to the system at once; another scheme first asks over `presenter` with the
// whole address; local files, inline data, scripts and texts without a scheme are refused
// with the invalid-link toast. `presenter` is the screen that asked, or none (then the top
// screen shows the question or the toast). When no program takes the address, an error
// alert says which address could not be opened.
void openURL(const QUrl& url, ViewController* presenter = nullptr,
             LinkPolicy::Source source = LinkPolicy::Source::Code);

// Hands the address to the desktop's handler of its scheme without asking (the user chose
// the action that names the handler); false when no program took it. Shows nothing.
bool openURLDirectly(const QUrl& url);

// Tests: receives every address handed to the system instead of the system, and answers
// whether a program took it (an empty function restores the system's opener).
void setURLOpenHandler(std::function<bool(const QUrl&)> handler);

// The invalid-link toast and its error feedback, as the code page shows them.
void showInvalidLinkToast(ViewController* presenter);
