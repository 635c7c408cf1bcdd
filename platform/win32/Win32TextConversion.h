#pragma once

#include "text/TextConversion.h"

namespace platform::win32 {

// Code pages on the system's own converters, which know every code page the
// system has installed.
class Win32TextConversion final : public platform::text::TextConversion
{
public:
    std::unique_ptr<platform::text::CodePageConverter> Open(unsigned codePage) const override;
};

} // namespace platform::win32
