/*
 * Ends the ReadProperty chain by refusing every name it is given.
 */
#include "forms/Persistent.h"

bool TPersistent::ReadProperty(const PropertyReader &)
{
    return false;
}
