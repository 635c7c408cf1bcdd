#pragma once

#include <QByteArray>
#include <QIcon>

namespace platform::qt {

// The window's icon from the bytes of an icon resource: an .ico file whose
// images are PNG-compressed, one for each size the desktop may show, or a
// single PNG. Images stored otherwise are left out; a null icon when none is
// left. Decoded as PNG only, without asking every image-format plugin which
// of them knows the bytes.
QIcon IconFromPictures(const QByteArray &bytes);

} // namespace platform::qt
