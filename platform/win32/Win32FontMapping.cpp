#include "win32/Win32FontMapping.h"

#include "errors/Exception.h"
#include "forms/Font.h"
#include "win32/Win32Dpi.h"
#include "win32/Win32Strings.h"

#include <string>

namespace platform::win32 {

namespace {

int CALLBACK NoteFace(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    // Zero ends the enumeration, as one match is enough.
    return 0;
}

int CALLBACK NoteFirstFace(const LOGFONTW *font, const TEXTMETRICW *, DWORD, LPARAM face)
{
    // '@' faces are the vertical-writing variants.
    if (font->lfFaceName[0] == L'@')
        return 1;
    *reinterpret_cast<std::wstring *>(face) = font->lfFaceName;
    return 0;
}

bool CoversHangul(HDC dc, const std::wstring &face)
{
    LOGFONTW query{};
    query.lfCharSet = HANGUL_CHARSET;
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    // Shorter than the field, which the braces filled with zeros: it stays terminated.
    face.copy(query.lfFaceName, face.size());
    bool found = false;
    ::EnumFontFamiliesExW(dc, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring ChooseFace(const std::wstring &declared)
{
    HDC dc = ::GetDC(nullptr);
    std::wstring face;
    if (CoversHangul(dc, declared))
        face = declared;
    // There is no break: once a face is set, the empty() test skips the remaining lookups.
    for (const wchar_t *candidate : {L"Malgun Gothic", L"NanumGothic", L"Gulim", L"Dotum"})
        if (face.empty() && CoversHangul(dc, candidate))
            face = candidate;
    if (face.empty()) {
        LOGFONTW query{};
        query.lfCharSet = HANGUL_CHARSET;
        ::EnumFontFamiliesExW(dc, &query, NoteFirstFace, reinterpret_cast<LPARAM>(&face), 0);
    }
    ::ReleaseDC(nullptr, dc);
    return face.empty() ? std::wstring(L"MS Shell Dlg 2") : face;
}

} // namespace

FontHandle MapFont(const TFont &font, UINT dpi)
{
    const std::wstring face = ChooseFace(WideFromUtf8(font.Name));
    // The sign of the height survives scaling: -12 at 144 dpi becomes -18, which GDI takes as
    // character height rather than cell height.
    FontHandle mapped(
        ::CreateFontW(Scaled(font.Height, dpi), 0, 0, 0, font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL,
                      font.Style.Contains(fsItalic), font.Style.Contains(fsUnderline),
                      font.Style.Contains(fsStrikeOut), static_cast<DWORD>(font.Charset), OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
    if (!mapped)
        throw Exception("Cannot create the font " + font.Name);
    return mapped;
}

} // namespace platform::win32
