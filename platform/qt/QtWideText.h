#pragma once

#include "text/WideString.h"

#include <QString>

namespace platform::qt {

// The text as Qt holds it: the same UTF-16 units, copied as they are.
// (QString::fromUtf16 runs a converter that looks for a byte-order mark: a
// cost each painted cell would pay, and a change to the text it was given.)
inline QString ToQString(const WideString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.c_bstr()), text.Length());
}

// The text's own units seen as a QString, with no copy: valid while `text`
// lives unchanged, for a caller that draws it at once.
inline QString LendAsQString(const WideString &text)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(text.c_bstr()), text.Length());
}

} // namespace platform::qt
