#include "Managers/BTRateApp.h"

#include "Platform/Settings.h"

#include <limits>

bool BTRateApp::shouldRequestReview()
{
    Settings& settings = Settings::shared();
    const int loadings = settings.nextPromo();
    // Stop counting at the top instead of wrapping round to negative values.
    if (loadings < std::numeric_limits<int>::max())
        settings.setNextPromo(loadings + 1);
    return loadings == 3;
}
