// The selection without the focus, for any scheme: the first of the four
// pairs whose fill stands 1.5:1 from the list and whose text reads on it at
// 3:1, or, failing all, the focused selection's colours. Measured with the
// tests' own contrast formula.
#include "forms/backend/SystemColours.h"
#include "support/WcagContrast.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <vector>

using platform::backend::CellColours;
using platform::backend::ListColoursOf;
using platform::backend::SystemScheme;
using testing_support::Rgb;
using testing_support::WcagContrast;

namespace {

Rgb RgbOf(TColor c)
{
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

double Contrast(TColor a, TColor b)
{
    return WcagContrast(RgbOf(a), RgbOf(b));
}

TColor Plain(int r, int g, int b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// Colours anywhere, and colours near a given one: schemes whose faces sink
// into the list are where the later pairs and the fallback are chosen.
rc::Gen<TColor> ColourNear(TColor base)
{
    const Rgb b = RgbOf(base);
    return rc::gen::oneOf(
        rc::gen::map(rc::gen::inRange(0, 1 << 24), [](int c) { return static_cast<TColor>(c); }),
        rc::gen::map(
            rc::gen::tuple(rc::gen::inRange(-24, 25), rc::gen::inRange(-24, 25), rc::gen::inRange(-24, 25)),
            [b](const std::tuple<int, int, int> &d) {
                const auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
                return Plain(clamp(b.r + std::get<0>(d)), clamp(b.g + std::get<1>(d)),
                             clamp(b.b + std::get<2>(d)));
            }));
}

bool Same(const CellColours &a, const CellColours &b)
{
    return a.fill == b.fill && a.text == b.text;
}

} // namespace

RC_GTEST_PROP(ColourRule, AnySchemeGivesTheFirstPairThatStandsApartOrTheFocusedOne, ())
{
    const TColor background =
        *rc::gen::map(rc::gen::inRange(0, 1 << 24), [](int c) { return static_cast<TColor>(c); });
    SystemScheme scheme;
    scheme.button = *ColourNear(background);
    scheme.buttonText = *ColourNear(scheme.button);
    scheme.shadow = *ColourNear(background);
    scheme.light = *ColourNear(scheme.shadow);
    scheme.highlight = *ColourNear(background);
    scheme.highlightText = *ColourNear(scheme.highlight);
    scheme.window = background;
    scheme.windowText = *ColourNear(background);
    scheme.face = *ColourNear(background);
    scheme.grayText = *ColourNear(background);
    scheme.highContrast = *rc::gen::arbitrary<bool>();

    const CellColours pairs[] = {{scheme.button, scheme.buttonText},
                                 {scheme.shadow, scheme.buttonText},
                                 {scheme.shadow, scheme.light},
                                 {scheme.light, scheme.buttonText}};
    CellColours expected{scheme.highlight, scheme.highlightText};
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
        if (Contrast(pairs[i].fill, background) >= 1.5 && Contrast(pairs[i].text, pairs[i].fill) >= 3.0) {
            expected = pairs[i];
            chosen = i;
            break;
        }
    RC_CLASSIFY(chosen == 0, "the face");
    RC_CLASSIFY(chosen == 1 || chosen == 2, "the shadow");
    RC_CLASSIFY(chosen == 3, "the lit face");
    RC_CLASSIFY(chosen == -1, "the focused selection's");

    const CellColours got = ListColoursOf(scheme, background, scheme.windowText).selectedInactive;
    RC_ASSERT(Same(got, expected));
    if (chosen >= 0) {
        RC_ASSERT(Contrast(got.fill, background) >= 1.5);
        RC_ASSERT(Contrast(got.text, got.fill) >= 3.0);
    }
}
