// Finds texts in a screenshot by drawing each in the face it must be shown in
// and looking for that picture: a text drawn in boxes, in another face or
// wrongly is not found. The face named is the real one (NanumGothic for
// Hangul), not one the system resolves through its links, so that a prefix
// without the links draws the reference right and the screenshot not.
//   FindText <screenshot.bmp> <texts.txt>
// Each line of texts.txt (UTF-8, so that no code page stands in between):
//   dark|light <TAB> face <TAB> pixel height <TAB> weight <TAB> text
// "dark" is dark text on a lighter ground, "light" light text on a darker one, "either" one of the two (a
// caption, whose colours follow whether its window is active).
// The words of a text must stand in order on one line. Exits 0 when every text
// is found, 1 naming the words that are not.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A picture as ink (true) or ground, one row after another; a rendering's
// (originX, originY) is where its text's drawing origin lies.
struct InkMap
{
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
    int originX = 0;
    int originY = 0;
    bool at(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
    int inked() const { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }
};

int luminance(DWORD pixel)
{
    const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
    return (r * 299 + g * 587 + b * 114) / 1000;
}

// Ink is a pixel nearer the text's colour than its ground's, both taken as the darkest and lightest pixels
// near it: the same glyph on a white page, a grey box or a caption of either colour gives the same ink.
InkMap inkOf(const std::vector<DWORD> &pixels, int width, int height, bool darkText)
{
    constexpr int reach = 4;
    std::vector<int> level(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        level[i] = darkText ? luminance(pixels[i]) : 255 - luminance(pixels[i]);
    // The extremes within reach along one axis ((1, 0) across, (0, 1) down).
    const auto along = [&](const std::vector<int> &from, bool highest, int stepX, int stepY) {
        std::vector<int> to(from.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int most = from[static_cast<size_t>(y) * width + x];
                for (int d = -reach; d <= reach; ++d) {
                    const int nx = x + d * stepX, ny = y + d * stepY;
                    if (nx >= 0 && nx < width && ny >= 0 && ny < height) {
                        const int other = from[static_cast<size_t>(ny) * width + nx];
                        most = highest ? std::max(most, other) : std::min(most, other);
                    }
                }
                to[static_cast<size_t>(y) * width + x] = most;
            }
        return to;
    };
    const auto extremes = [&](bool highest) { return along(along(level, highest, 1, 0), highest, 0, 1); };
    const std::vector<int> ground = extremes(true), text = extremes(false);
    InkMap map{width, height, std::vector<bool>(pixels.size())};
    for (size_t i = 0; i < pixels.size(); ++i)
        map.ink[i] = ground[i] - text[i] >= 64 && level[i] * 2 < ground[i] + text[i];
    return map;
}

std::vector<DWORD> pixelsOf(HDC dc, HBITMAP bitmap, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    ::GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

bool loadPicture(const std::wstring &path, Picture &picture)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap)
        return false;
    BITMAP header{};
    ::GetObjectW(bitmap, sizeof header, &header);
    HDC dc = ::CreateCompatibleDC(nullptr);
    picture = {header.bmWidth, header.bmHeight, pixelsOf(dc, bitmap, header.bmWidth, header.bmHeight)};
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    return true;
}

// The text drawn at (2, 2) in the face, cut to its ink.
InkMap render(const std::wstring &text, const std::wstring &face, int pixelHeight, int weight, bool darkText,
              DWORD quality)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HFONT font = ::CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH, face.c_str());
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    const int width = size.cx + 6, height = size.cy + 4;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(darkText ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const RECT all{0, 0, width, height};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, darkText ? RGB(0, 0, 0) : RGB(255, 255, 255));
    ::TextOutW(dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
    ::SelectObject(dc, oldBitmap);
    const std::vector<DWORD> pixels = pixelsOf(dc, bitmap, width, height);
    ::DeleteObject(bitmap);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    const InkMap whole = inkOf(pixels, width, height, darkText);

    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (whole.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    InkMap cut{std::max(0, right - left + 1), std::max(0, bottom - top + 1), {}, 2 - left, 2 - top};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            cut.ink.push_back(whole.at(x, y));
    return cut;
}

struct Match
{
    int x = -1, y = -1, differing = -1, inked = 0, width = 0;
    // Where the text's drawing origin lies in the screenshot.
    int originX = 0, originY = 0;
    // Anti-aliased edges fall either side of the middle on another ground; boxes differ in half or more.
    bool found() const { return differing >= 0 && differing * 10 <= inked; }
};

// The places where the reference's drawing origin lies at or right of fromX, on line originY (anywhere when
// originY is negative), best first: those close enough to count, or else the best one.
std::vector<Match> matches(const InkMap &shot, const InkMap &reference, int fromX, int originY)
{
    const int inked = reference.inked();
    const int top = originY < 0 ? 0 : std::max(0, originY - reference.originY - 1);
    const int last = originY < 0 ? shot.height - reference.height
                                 : std::min(shot.height - reference.height, originY - reference.originY + 1);
    std::vector<Match> found;
    Match best;
    for (int y = top; y <= last; ++y)
        for (int x = std::max(0, fromX - reference.originX); x + reference.width <= shot.width; ++x) {
            int differing = 0;
            const int limit = std::max(inked / 10, best.differing) + 1;
            for (int ry = 0; ry < reference.height && differing < limit; ++ry)
                for (int rx = 0; rx < reference.width; ++rx)
                    differing += shot.at(x + rx, y + ry) != reference.at(rx, ry);
            const Match match{
                x, y, differing, inked, reference.width, x + reference.originX, y + reference.originY};
            if (match.found())
                found.push_back(match);
            if (best.differing < 0 || differing < best.differing)
                best = match;
        }
    if (found.empty())
        found.push_back(best);
    std::stable_sort(found.begin(), found.end(), [](const Match &a, const Match &b) {
        return a.differing * b.inked < b.differing * a.inked;
    });
    return found;
}

std::wstring widen(const std::string &utf8)
{
    std::wstring wide(
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          static_cast<int>(wide.size()));
    return wide;
}

struct TextLine
{
    bool darkText = true;
    std::string face, word;
    int pixelHeight = 0, weight = 0;
};

// The places of a word in either rendering the system may use: smoothed or not (a face linked in for the
// glyphs another lacks takes that one's smoothing, which may be none at small sizes). Close enough to count
// first, best first.
std::vector<Match> findWord(const InkMap &shot, const TextLine &line, int fromX, int originY)
{
    std::vector<Match> all;
    for (const DWORD quality : {DEFAULT_QUALITY, NONANTIALIASED_QUALITY}) {
        const InkMap reference =
            render(widen(line.word), widen(line.face), line.pixelHeight, line.weight, line.darkText, quality);
        if (reference.width > shot.width || reference.height > shot.height || reference.inked() == 0)
            continue;
        const std::vector<Match> places = matches(shot, reference, fromX, originY);
        all.insert(all.end(), places.begin(), places.end());
    }
    std::stable_sort(all.begin(), all.end(), [](const Match &a, const Match &b) {
        return a.found() != b.found() ? a.found() : a.differing * b.inked < b.differing * a.inked;
    });
    return all;
}

// Finds words[from...] in order on one line, the first at or right of fromX on line originY (anywhere
// when negative); says whether all were found, and puts where at the front of `found`, or says in `missing`
// which word was not found.
bool findLine(const InkMap &shot, TextLine line, const std::vector<std::string> &words, size_t from,
              int fromX, int originY, std::vector<std::string> &found, std::string &missing)
{
    if (from == words.size())
        return true;
    line.word = words[from];
    const std::vector<Match> places = findWord(shot, line, fromX, originY);
    for (const Match &place : places) {
        if (!place.found())
            break;
        if (findLine(shot, line, words, from + 1, place.x + place.width, place.originY, found, missing)) {
            char where[200];
            std::snprintf(where, sizeof where, "%d of %d ink pixels differ, at %d,%d", place.differing,
                          place.inked, place.x, place.y);
            found.insert(found.begin(), "found \"" + line.word + "\" (" + line.face + " " +
                                            std::to_string(line.pixelHeight) + " px, weight " +
                                            std::to_string(line.weight) + "): " + where);
            return true;
        }
    }
    if (places.empty() || !places.front().found()) {
        const Match best = places.empty() ? Match{} : places.front();
        char where[200];
        std::snprintf(where, sizeof where, "%d of %d ink pixels differ at best, at %d,%d", best.differing,
                      best.inked, best.x, best.y);
        missing = "NOT FOUND \"" + line.word + "\" (" + line.face + " " + std::to_string(line.pixelHeight) +
                  " px, weight " + std::to_string(line.weight) + ")" +
                  (from == 0 ? "" : " after the words before it") + ": " + where;
    }
    return false;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::fputs("usage: FindText <screenshot.bmp> <texts.txt>\n", stderr);
        return 2;
    }
    Picture picture;
    std::ifstream texts(argv[2]);
    if (!loadPicture(argv[1], picture) || !texts) {
        std::fputs("FindText: cannot read the screenshot or the list of texts\n", stderr);
        return 2;
    }
    int missing = 0;
    std::string line;
    while (std::getline(texts, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string polarity, height, weight, text;
        TextLine asked;
        std::getline(fields, polarity, '\t');
        std::getline(fields, asked.face, '\t');
        std::getline(fields, height, '\t');
        std::getline(fields, weight, '\t');
        std::getline(fields, text);
        if ((polarity != "dark" && polarity != "light" && polarity != "either") || text.empty()) {
            std::fprintf(stderr, "FindText: not a text line: %s\n", line.c_str());
            return 2;
        }
        asked.pixelHeight = std::stoi(height);
        asked.weight = std::stoi(weight);
        // Word by word, each to the right of the one before on the same line: a space is the linking face's
        // own, not the linked one's.
        std::istringstream split(text);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        std::vector<std::string> found;
        std::string notFound;
        bool all = false;
        for (const bool darkText : {true, false}) {
            if (all || (polarity == "dark" && !darkText) || (polarity == "light" && darkText))
                continue;
            asked.darkText = darkText;
            const InkMap shot = inkOf(picture.pixels, picture.width, picture.height, darkText);
            all = findLine(shot, asked, words, 0, 0, -1, found, notFound);
        }
        for (const std::string &report : all ? found : std::vector<std::string>{notFound})
            std::printf("%s\n", report.c_str());
        missing += !all;
    }
    return missing == 0 ? 0 : 1;
}
