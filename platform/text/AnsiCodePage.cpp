/*
 * Holds the process's one code page setting and passes text through a converter opened for it.
 * Set, or else the first Decode or Encode that needs it, opens the converter through the
 * conversion given to Use; it then serves later calls until the page or the conversion changes.
 */
#include "text/AnsiCodePage.h"

#include "errors/Exception.h"
#include "text/AnsiString.h"
#include "text/TextConversion.h"
#include "text/WideString.h"

#include <memory>

namespace {

// The process-wide setting: which page, who converts it, and the converter
// for it, opened once per change rather than per text.
struct Setting
{
    unsigned codePage = AnsiCodePage::Default;
    const platform::text::TextConversion *conversion = nullptr;
    std::unique_ptr<platform::text::CodePageConverter> converter;
};

Setting &TheSetting() noexcept
{
    static Setting setting;
    return setting;
}

std::unique_ptr<platform::text::CodePageConverter> Open(const Setting &setting, unsigned codePage)
{
    if (!setting.conversion)
        throw Exception("No text conversion: code page " + std::to_string(codePage) + " cannot be read");
    return setting.conversion->Open(codePage);
}

platform::text::CodePageConverter &Converter()
{
    Setting &setting = TheSetting();
    // If Open throws, the converter stays empty and the next call tries again.
    if (!setting.converter)
        setting.converter = Open(setting, setting.codePage);
    return *setting.converter;
}

} // namespace

unsigned AnsiCodePage::Current() noexcept
{
    return TheSetting().codePage;
}

void AnsiCodePage::Set(unsigned codePage)
{
    Setting &setting = TheSetting();
    // Without an open converter even the current page goes on to Open, so a page that cannot be
    // converted is reported here.
    if (codePage == setting.codePage && setting.converter)
        return;
    // Opened first: a page that cannot be converted leaves the setting as it was.
    auto converter = Open(setting, codePage);
    setting.codePage = codePage;
    setting.converter = std::move(converter);
}

void AnsiCodePage::Decode(std::string_view bytes, WideString &out)
{
    Converter().Decode(bytes, out.str());
}

AnsiString AnsiCodePage::Encode(const WideString &text)
{
    // Empty text needs no converter, so this works even with no conversion set.
    if (text.IsEmpty())
        return {};
    return AnsiString(Converter().Encode(text.view()));
}

const platform::text::TextConversion *
AnsiCodePage::Use(const platform::text::TextConversion *conversion) noexcept
{
    Setting &setting = TheSetting();
    const auto *previous = setting.conversion;
    if (conversion != previous) {
        // Only the pointer is kept: the conversion must outlive its use here.
        setting.conversion = conversion;
        setting.converter.reset();
    }
    return previous;
}
