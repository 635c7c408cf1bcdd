#include "forms/backend/SystemColours.h"

#include <algorithm>
#include <cmath>

namespace platform::backend {

namespace {

// The system's colour indices, as the layout names them.
enum SystemIndex : int
{
    WindowIndex = 5,
    WindowTextIndex = 8,
    HighlightIndex = 13,
    HighlightTextIndex = 14,
    FaceIndex = 15,
    ShadowIndex = 16,
    GrayTextIndex = 17,
    ButtonTextIndex = 18,
    LightIndex = 20,
};

int Channel(TColor color, int shift) noexcept
{
    return (color >> shift) & 0xFF;
}

double Luminance(TColor color) noexcept
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(Channel(color, 0)) + 0.7152 * linear(Channel(color, 8)) +
           0.0722 * linear(Channel(color, 16));
}

// A third of the way from `from` to `to`.
TColor ThirdOfTheWay(TColor from, TColor to) noexcept
{
    TColor mixed = 0;
    for (const int shift : {0, 8, 16}) {
        const int a = Channel(from, shift);
        mixed |= (a + (Channel(to, shift) - a) / 3) << shift;
    }
    return mixed;
}

// The button face is the native choice for a selection without the focus,
// but in several schemes (Wine's, Qt's own) it is all but the list's white:
// then the first of the darker faces that stands apart, with text that reads
// on it; on a dark list, where those sink into the background, the lit
// face; failing all, the focused selection's colours.
CellColours InactiveSelection(const SystemScheme &scheme, TColor background) noexcept
{
    const CellColours candidates[] = {
        {scheme.button, scheme.buttonText},
        {scheme.shadow, scheme.buttonText},
        {scheme.shadow, scheme.light},
        {scheme.light, scheme.buttonText},
    };
    for (const CellColours &candidate : candidates)
        if (ContrastRatio(candidate.fill, background) >= MinimumSelectionContrast &&
            ContrastRatio(candidate.text, candidate.fill) >= MinimumTextContrast)
            return candidate;
    return {scheme.highlight, scheme.highlightText};
}

} // namespace

TColor ResolveColour(TColor declared, const SystemScheme &scheme) noexcept
{
    if (!IsSystemColor(declared))
        return declared & 0x00FFFFFF;
    switch (SystemColorIndex(declared)) {
    case WindowIndex:
        return scheme.window;
    case WindowTextIndex:
        return scheme.windowText;
    case HighlightIndex:
        return scheme.highlight;
    case HighlightTextIndex:
        return scheme.highlightText;
    case ShadowIndex:
        return scheme.shadow;
    case GrayTextIndex:
        return scheme.grayText;
    case ButtonTextIndex:
        return scheme.buttonText;
    case LightIndex:
        return scheme.light;
    case FaceIndex:
    default:
        return scheme.face;
    }
}

double ContrastRatio(TColor a, TColor b) noexcept
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ListColours ListColoursOf(const SystemScheme &scheme, TColor background, TColor text) noexcept
{
    ListColours colours{};
    colours.background = background;
    colours.text = text;
    // A high-contrast scheme keeps its shadow for bevels: lines and the
    // focus carry as well as the text does there. Elsewhere lines are the
    // shadow's, or, where it would vanish into the list (a dark palette's),
    // a third of the way from the background to the text.
    if (scheme.highContrast)
        colours.lines = text;
    else if (ContrastRatio(scheme.shadow, background) >= MinimumSelectionContrast)
        colours.lines = scheme.shadow;
    else
        colours.lines = ThirdOfTheWay(background, text);
    colours.focusRing = scheme.highContrast ? text : scheme.highlight;
    colours.staticText = scheme.grayText;
    colours.selected = {scheme.highlight, scheme.highlightText};
    colours.selectedInactive = InactiveSelection(scheme, background);
    return colours;
}

bool StyleSelectionShows(bool focused, std::optional<TColor> unfocusedFill, TColor background) noexcept
{
    return focused ||
           (unfocusedFill && ContrastRatio(*unfocusedFill, background) >= MinimumSelectionContrast);
}

} // namespace platform::backend
