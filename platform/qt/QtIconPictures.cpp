#include "qt/QtIconPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace platform::qt {
namespace {

QImage ReadPng(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// An .ico starts with 0, 1 (the type: icon) and the number of images, each
// described by 16 bytes: width, height, colours, reserved, planes, bits,
// then the image's size and where it starts, all little-endian.
constexpr qsizetype headerSize = 6;
constexpr qsizetype entrySize = 16;

bool IsIconDirectory(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    return bytes.size() >= headerSize && qFromLittleEndian<quint16>(data) == 0 &&
           qFromLittleEndian<quint16>(data + 2) == 1;
}

} // namespace

QIcon IconFromPictures(const QByteArray &bytes)
{
    QIcon icon;
    if (!IsIconDirectory(bytes)) {
        if (const QImage picture = ReadPng(bytes); !picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
        return icon;
    }
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype count = qFromLittleEndian<quint16>(data + 4);
    for (qsizetype i = 0; i < count && headerSize + (i + 1) * entrySize <= bytes.size(); ++i) {
        const uchar *entry = data + headerSize + i * entrySize;
        const qsizetype size = qFromLittleEndian<quint32>(entry + 8);
        const qsizetype offset = qFromLittleEndian<quint32>(entry + 12);
        if (offset > bytes.size() || size > bytes.size() - offset)
            continue;
        if (const QImage picture = ReadPng(bytes.mid(offset, size)); !picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace platform::qt
