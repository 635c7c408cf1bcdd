#include "win32/Win32ScrollBars.h"

namespace platform::win32 {

std::optional<long long> ScrollRequestTarget(const SCROLLINFO &info, UINT request, int line)
{
    const long long position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        return position - line;
    case SB_LINEDOWN:
        return position + line;
    case SB_PAGEUP:
        return position - static_cast<long long>(info.nPage);
    case SB_PAGEDOWN:
        return position + static_cast<long long>(info.nPage);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return info.nTrackPos;
    case SB_TOP:
        return info.nMin;
    case SB_BOTTOM:
        return info.nMax;
    default:
        return std::nullopt;
    }
}

} // namespace platform::win32
