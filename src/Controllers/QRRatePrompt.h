#pragma once

class ViewController;

// Asks the user, in a small popup, to rate Glimmet: "Rate" opens the store page, "Not now"
// closes the popup. Linux has no store review sheet, so this stands in for it.
class QRRatePrompt
{
public:
    // Shows the popup over `presenter` once the current event has been handled.
    static void requestReview(ViewController* presenter);
};
