#pragma once

#include "text/TextConversion.h"

namespace platform::qt {

// Code pages on Qt's converters (ICU underneath, which knows the Windows code
// pages).
class QtTextConversion final : public platform::text::TextConversion
{
public:
    std::unique_ptr<platform::text::CodePageConverter> Open(unsigned codePage) const override;
};

} // namespace platform::qt
