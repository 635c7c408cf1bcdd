#include "qt/QtFontMapping.h"

#include "forms/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform::qt {

namespace {

bool CoversHangul(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Korean);
}

QString ChooseFamily(const QString &declared)
{
    // Installed names only: QFontDatabase::hasFamily would first ask
    // fontconfig to resolve each name as an alias, a few milliseconds at
    // start-up for names that are either installed or not.
    const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [&](const QString &family) {
        return installed.contains(family, Qt::CaseInsensitive);
    };
    if (isInstalled(declared) && CoversHangul(declared))
        return declared;
    for (const char *candidate :
         {"NanumGothic", "Noto Sans CJK KR", "Noto Sans KR", "UnDotum", "Baekmuk Gulim"})
        if (isInstalled(QString::fromLatin1(candidate)))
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
    // Sizes are tried on the one face found: a font of each size would be
    // matched against the installed ones anew, at start-up, for every size.
    // The face is found at the size most faces end at, the declared
    // character height, so that the paint finds its engine already made.
    const int smallest = std::max(1, target * 3 / 4);
    int best = std::clamp(font.Height < 0 ? -font.Height : target * 11 / 13, smallest, target);
    mapped.setPixelSize(best);
    QRawFont face = QRawFont::fromFont(mapped);
    const auto fits = [&](int size) {
        if (!face.isValid()) {
            mapped.setPixelSize(size);
            return QFontMetrics(mapped).height() <= target;
        }
        face.setPixelSize(size);
        return LineOf(face) <= target;
    };
    // A face's line grows with its size: the largest size whose line fits
    // is found by walking from there, up or down.
    if (fits(best)) {
        while (best < target && fits(best + 1))
            ++best;
    } else {
        while (best > smallest && !fits(best))
            --best;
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
