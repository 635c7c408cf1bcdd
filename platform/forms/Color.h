#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// 0x00BBGGRR for a plain colour; with the top bit set, the index of one of
// the system's theme colours, resolved by the backend when drawing.
using TColor = std::int32_t;

constexpr TColor SystemColor(int index) noexcept
{
    return static_cast<TColor>(0x80000000u | unsigned(index));
}
constexpr bool IsSystemColor(TColor c) noexcept
{
    return (static_cast<std::uint32_t>(c) & 0x80000000u) != 0;
}
constexpr int SystemColorIndex(TColor c) noexcept
{
    return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFF);
}

constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// The colour named `name` ("clBtnFace", ...), if there is one.
std::optional<TColor> ColorFromName(std::string_view name) noexcept;
