/*
 * Finds a colour by a linear search of a fixed table. Names must match exactly, case included; an
 * unknown one gives nullopt, so the caller can report it in its own words.
 */
#include "forms/Color.h"

#include <array>
#include <utility>

std::optional<TColor> ColorFromName(std::string_view name) noexcept
{
    static constexpr std::array<std::pair<std::string_view, TColor>, 8> names{{
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace},
        {"clBtnText", clBtnText},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clBlack", clBlack},
        {"clWhite", clWhite},
    }};
    for (const auto &[n, c] : names)
        if (n == name)
            return c;
    return std::nullopt;
}
