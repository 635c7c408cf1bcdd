#pragma once

#include "forms/Object.h"

class PropertyReader;

// An object whose settings can be read from a layout description.
class TPersistent : public TObject
{
public:
    // Applies the declared property `property`. Returns false if this class
    // has no property of that name; throws EReadError for a bad value.
    virtual bool ReadProperty(const PropertyReader &property);
};
