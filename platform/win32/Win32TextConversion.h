#pragma once

#include "text/TextConversion.h"

#include <cstddef>

namespace platform::win32 {

// A text's length as the system's converters take it, in an int; a longer
// text throws std::length_error.
int SystemLength(std::size_t size);

// Code pages on the system's own converters, which know every code page the
// system has installed.
class Win32TextConversion final : public platform::text::TextConversion
{
public:
    std::unique_ptr<platform::text::CodePageConverter> Open(unsigned codePage) const override;
};

} // namespace platform::win32
