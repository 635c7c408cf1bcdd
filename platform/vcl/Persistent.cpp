/*
 * Ends the property-reading chain: false means no class knew the name.
 */
#include "vcl/Persistent.h"

bool TPersistent::ReadProperty(const PropertyReader &)
{
    return false;
}
