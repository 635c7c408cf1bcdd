// The window's icon read from its resource's bytes: each PNG image of an
// .ico, a PNG on its own, and nothing from an image that is no PNG or does
// not lie within the bytes.
#include "qt/QtIconPictures.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QSize>
#include <QTest>
#include <QtEndian>

namespace {

// Builds PNG and .ico bytes in memory and compares the sizes in the icon that IconFromPictures
// makes of them with the sizes expected. Png encodes a square, Stored pairs bytes with their true
// length, and Ico lays out the directory and then the images. Malformed rows come from a false
// length or offset in an Image, or from altering Ico's finished bytes.
QByteArray Png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

struct Image
{
    QByteArray bytes;
    quint32 storedSize;       // what the directory says
    quint32 storedOffset = 0; // 0: right after the images before it
};

// An .ico of the images in order, as its directory describes them.
QByteArray Ico(const QList<Image> &images)
{
    // A 6-byte header and 16 bytes per entry, so two images put the first at offset 38. Fields not
    // written below, width and height among them, stay zero.
    QByteArray ico(6 + 16 * images.size(), '\0');
    qToLittleEndian<quint16>(1, ico.data() + 2);
    qToLittleEndian<quint16>(static_cast<quint16>(images.size()), ico.data() + 4);
    for (qsizetype i = 0; i < images.size(); ++i) {
        // Found anew on each pass, since appending an image may move the buffer.
        char *entry = ico.data() + 6 + 16 * i;
        qToLittleEndian<quint32>(images[i].storedSize, entry + 8);
        // The size before the append below is where this image will start.
        qToLittleEndian<quint32>(
            images[i].storedOffset ? images[i].storedOffset : static_cast<quint32>(ico.size()), entry + 12);
        ico += images[i].bytes;
    }
    return ico;
}

Image Stored(const QByteArray &bytes)
{
    return {bytes, static_cast<quint32>(bytes.size())};
}

} // namespace

class IconPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryPngImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QSize>>("sizes");
        const QByteArray png16 = Png(16);
        const QByteArray png32 = Png(32);
        const QByteArray bitmap(40, '\x28');
        QTest::newRow("a PNG alone") << Png(48) << QList<QSize>{{48, 48}};
        QTest::newRow("an .ico of PNGs") << Ico({Stored(png16), Stored(png32), Stored(Png(256))})
                                         << QList<QSize>{{16, 16}, {32, 32}, {256, 256}};
        QTest::newRow("a bitmap image is left out")
            << Ico({Stored(bitmap), Stored(png32)}) << QList<QSize>{{32, 32}};
        // The last image claims one byte more than remains, the smallest overrun.
        QTest::newRow("an image past the end is left out")
            << Ico({Stored(png16), {png32, static_cast<quint32>(png32.size()) + 1}})
            << QList<QSize>{{16, 16}};
        // The first image's bytes are still appended, so the second's computed offset stays true.
        QTest::newRow("an image starting past the end is left out")
            << Ico({{png16, static_cast<quint32>(png16.size()), 100000}, Stored(png32)})
            << QList<QSize>{{32, 32}};
        QByteArray counted = Ico({Stored(png16), Stored(png32)});
        // Lowers the count from 2 to 1; the second entry and its image stay intact.
        qToLittleEndian<quint16>(1, counted.data() + 4);
        QTest::newRow("the count bounds the directory") << counted << QList<QSize>{{16, 16}};
        QByteArray cut = Ico({Stored(png16), Stored(png32)});
        // Keeps 22 bytes: the header, still counting two, and one entry whose image is gone.
        cut.truncate(6 + 16);
        QTest::newRow("a directory cut short") << cut << QList<QSize>{};
        QTest::newRow("no picture at all") << QByteArray("not an icon") << QList<QSize>{};
        QTest::newRow("nothing") << QByteArray() << QList<QSize>{};
    }
    void readsEveryPngImage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QSize>, sizes);
        const QIcon icon = platform::qt::IconFromPictures(bytes);
        // Order counts too: the rows list sizes in directory order.
        QCOMPARE(icon.availableSizes(), sizes);
        QCOMPARE(icon.isNull(), sizes.isEmpty());
    }
};

QTEST_MAIN(IconPicturesTest)
#include "IconPicturesTest.moc"
