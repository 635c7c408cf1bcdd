#pragma once

// The tests' own contrast ratio, from the WCAG 2 definitions, so that no test
// checks the program's colours with the program's own formula: each channel
// made linear (sRGB), relative luminance 0.2126 R + 0.7152 G + 0.0722 B, and
// the ratio (lighter + 0.05) / (darker + 0.05). It is checked against the
// published pairs below (WcagContrastTest), and so is the program's.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace testing_support {

struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

inline double WcagLinear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double WcagLuminance(Rgb c)
{
    return 0.2126 * WcagLinear(c.r) + 0.7152 * WcagLinear(c.g) + 0.0722 * WcagLinear(c.b);
}

inline double WcagContrast(Rgb a, Rgb b)
{
    const double la = WcagLuminance(a);
    const double lb = WcagLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pairs as contrast checkers print them, to two places; the saturated ones
// fail a formula whose red and blue weights swapped places.
struct PublishedContrast
{
    Rgb a;
    Rgb b;
    double ratio;
};

inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr PublishedContrast PublishedContrasts[] = {
    {White, Black, 21.00},
    {{0x77, 0x77, 0x77}, White, 4.48},
    {{0x76, 0x76, 0x76}, White, 4.54},
    {{0xF5, 0xF5, 0xF5}, White, 1.09},
    {{255, 0, 0}, Black, 5.25},
    {{255, 0, 0}, White, 4.00},
    {{0, 0, 255}, Black, 2.44},
    {{0, 0, 255}, White, 8.59},
    {{0, 255, 0}, Black, 15.30},
    {{255, 255, 0}, Black, 19.56},
    {{0, 0x66, 0xCC}, White, 5.57},
    {White, White, 1.00},
};
// How far a ratio may be from the printed one.
inline constexpr double PublishedContrastTolerance = 0.005;

} // namespace testing_support
