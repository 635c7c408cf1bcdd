#pragma once

#include "forms/Color.h"
#include "forms/Font.h"

class PropertyReader;

// Readers for property values that several classes share.
void ReadFont(const PropertyReader &property, TFont &font);
TColor ReadColorProperty(const PropertyReader &property);
