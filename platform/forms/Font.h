#pragma once

#include "forms/Color.h"
#include "forms/EnumSet.h"

#include <string>

enum TFontStyle
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};
using TFontStyles = EnumSet<TFontStyle>;

// Only the default character set exists here: the backend picks a face that
// covers the text it draws.
enum TFontCharset
{
    DEFAULT_CHARSET = 1
};

// A font as declared: a face name and a height in pixels at 96 pixels per
// inch (negative: the character height without internal leading, as declared
// in layouts). The backend maps it onto an installed face.
struct TFont
{
    std::string Name = "MS Sans Serif";
    int Height = -11;
    TFontStyles Style;
    TColor Color = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;

    // Size in points at 96 pixels per inch.
    int Size() const noexcept { return (Height < 0 ? -Height : Height) * 72 / 96; }
    friend bool operator==(const TFont &, const TFont &) = default;
};
