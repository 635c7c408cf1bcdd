#pragma once

#include "vcl/Color.h"
#include "vcl/Font.h"

class PropertyReader;

// Readers for property values that several classes share.
void ReadFont(const PropertyReader &property, TFont &font);
TColor ReadColorProperty(const PropertyReader &property);
