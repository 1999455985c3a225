#pragma once

// When to ask the user for a rating: once, on the fourth loading of a code list since
// installation. The count lives in the settings.
class BTRateApp
{
public:
    // Reads and advances the count; true exactly when the count read was 3.
    static bool shouldRequestReview();
};
