#pragma once

#include "text/TextConversion.h"

namespace platform::text {

// Code pages through the C library's iconv (glibc's tables), with no window
// system: what tests of the program's logic and the fuzzer convert with.
// Pages are named as iconv names them: CP949, CP1252, ..., 65001 is UTF-8.
class IconvTextConversion final : public TextConversion
{
public:
    std::unique_ptr<CodePageConverter> Open(unsigned codePage) const override;
};

} // namespace platform::text
