#include "qt/QtFontMapping.h"

#include "forms/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

#include <cmath>

namespace platform::qt {

namespace {

bool CoversHangul(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Korean);
}

QString ChooseFamily(const QString &declared)
{
    if (QFontDatabase::hasFamily(declared) && CoversHangul(declared))
        return declared;
    for (const char *candidate :
         {"NanumGothic", "Noto Sans CJK KR", "Noto Sans KR", "UnDotum", "Baekmuk Gulim"})
        if (QFontDatabase::hasFamily(candidate))
            return candidate;
    for (const QString &family : QFontDatabase::families(QFontDatabase::Korean))
        return family;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The line height a declared height stands for: a negative height is the
// character height without leading, which the declared faces draw in a line
// of 13/11 of it (13 px for 11).
int LineHeight(int declared)
{
    return declared < 0 ? static_cast<int>(std::lround(-declared * 13.0 / 11.0)) : declared;
}

// The line QFontMetrics::height() gives the face at its present size.
int LineOf(const QRawFont &face)
{
    return qRound(face.ascent()) + qRound(face.descent());
}

QFont Map(const TFont &font)
{
    QFont mapped(ChooseFamily(QString::fromStdString(font.Name)));
    mapped.setBold(font.Style.Contains(fsBold));
    mapped.setItalic(font.Style.Contains(fsItalic));
    mapped.setUnderline(font.Style.Contains(fsUnderline));
    mapped.setStrikeOut(font.Style.Contains(fsStrikeOut));

    const int target = std::max(1, LineHeight(font.Height));
    mapped.setPixelSize(target);
    // Sizes are tried on the one face found: a font of each size would be
    // matched against the installed ones anew, at start-up, for every size.
    QRawFont face = QRawFont::fromFont(mapped);
    const auto lineAt = [&](int size) {
        if (!face.isValid()) {
            mapped.setPixelSize(size);
            return QFontMetrics(mapped).height();
        }
        face.setPixelSize(size);
        return LineOf(face);
    };
    int best = std::max(1, target * 3 / 4);
    for (int size = best; size <= target; ++size) {
        if (lineAt(size) > target)
            break;
        best = size;
    }
    mapped.setPixelSize(best);
    return mapped;
}

} // namespace

QFont MapFont(const TFont &font)
{
    return Map(font);
}

QFont FontCache::Font(const TFont &font)
{
    for (const auto &[declared, face] : mapped_)
        if (declared == font)
            return face;
    return mapped_.emplace_back(font, Map(font)).second;
}

} // namespace platform::qt
