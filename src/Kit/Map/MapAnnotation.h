#pragma once

#include "Kit/Map/MapCoordinate.h"

#include <memory>

class MapCalloutViewModel;

// A pinned place on a map: where it is and the view model its callout shows.
class MapAnnotation
{
public:
    MapAnnotation(const std::shared_ptr<MapCalloutViewModel>& viewModel,
                  const MapCoordinate& coordinate)
        : m_viewModel(viewModel)
        , m_coordinate(coordinate)
    {}

    std::shared_ptr<MapCalloutViewModel> viewModel() const { return m_viewModel; }
    MapCoordinate coordinate() const { return m_coordinate; }

private:
    std::shared_ptr<MapCalloutViewModel> m_viewModel;
    MapCoordinate m_coordinate;
};
