/*
 * Turns layout values for fonts and colours into plain values for the classes that share such
 * properties. ReadFont wraps the caller's TFont in a temporary FontReader and lets ReadObject
 * drive it; each recognised name changes one field, so those the layout leaves out keep the value
 * they came in with.
 */
#include "forms/CommonProperties.h"

#include "forms/Persistent.h"
#include "forms/PropertyReader.h"

#include <array>

namespace {

constexpr std::array<std::pair<TFontStyle, std::string_view>, 4> fontStyleNames{{
    {fsBold, "fsBold"},
    {fsItalic, "fsItalic"},
    {fsUnderline, "fsUnderline"},
    {fsStrikeOut, "fsStrikeOut"},
}};

constexpr std::array<std::pair<TFontCharset, std::string_view>, 1> charsetNames{{
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
}};

TColor ReadColorValue(const PropertyReader &property)
{
    const std::string name = property.Utf8();
    if (const auto color = ColorFromName(name))
        return *color;
    // No return follows, so this relies on Fail not coming back.
    property.Fail("unknown colour '" + name + "'");
}

// A font's properties, read into a plain value.
class FontReader : public TPersistent
{
public:
    explicit FontReader(TFont &font) : font_(font) {}
    bool ReadProperty(const PropertyReader &p) override
    {
        if (p.Name() == "Name")
            font_.Name = p.Utf8();
        else if (p.Name() == "Height")
            font_.Height = p.Integer(-1000, 1000);
        else if (p.Name() == "Style")
            font_.Style = p.Set<TFontStyle>(fontStyleNames);
        else if (p.Name() == "Color")
            font_.Color = ReadColorValue(p);
        else if (p.Name() == "Charset")
            font_.Charset = p.Enum<TFontCharset>(charsetNames);
        else
            return false;
        return true;
    }

private:
    // Borrowed, so the reader must not outlive it. Values are written straight through: if a later
    // one fails, the earlier ones stay changed.
    TFont &font_;
};

} // namespace

void ReadFont(const PropertyReader &property, TFont &font)
{
    FontReader reader(font);
    property.ReadObject(reader);
}

TColor ReadColorProperty(const PropertyReader &property)
{
    return ReadColorValue(property);
}
