#pragma once

// What a callout shows for one annotation. Screens derive their own model from it and
// read it back in their callout view's configure().
class MapCalloutViewModel
{
public:
    virtual ~MapCalloutViewModel() = default;
};
