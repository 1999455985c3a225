#pragma once

#include <memory>

class MapCalloutViewModel;

// A callout view a map shows beside the selected pin. The view is a QWidget that also
// derives from this; the map configures it with the annotation's view model after it got
// it from its delegate, then sizes it (adjustSize) and places it.
class MapCalloutView
{
public:
    virtual ~MapCalloutView() = default;
    virtual void configure(const std::shared_ptr<MapCalloutViewModel>& viewModel) = 0;
};
