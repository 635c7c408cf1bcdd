#pragma once

// Wine always answers that no high-contrast scheme is on. For as long as one
// of these lives, this executable's own calls to SystemParametersInfoW (its
// import table entry) answer that one is, and everything else as before: the
// program still asks the system in the one way it does on Windows.
#include "ImportOverride.h"

namespace testing_support {

class HighContrastOverride
{
public:
    HighContrastOverride();

private:
    ImportOverride query_;
};

} // namespace testing_support
