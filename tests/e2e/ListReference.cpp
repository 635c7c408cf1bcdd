// Draws the list's rows area as the phone book must show it after ROWS
// presses: the sample entry in every row, in the list's font and colours,
// at the place each cell's text belongs; no tree lines, no focus. With
// --end, as End leaves a longer list with the keyboard focus in it: ROWS rows
// ending at the bottom edge, the last one selected and focused.
// window_e2e.sh and flood_e2e.sh compare a screenshot's cells with it. Run it
// on the display the program runs on, so that both draw with the same fonts.
// With --ratio R X Y the rows area sits at X,Y in a picture of the client
// area drawn at a device-pixel ratio of R, as the window draws it at that ratio
// (dpi_e2e.sh); sizes and places stay in the window's own units.
// Usage: ListReference [--end] [--ratio R X Y] OUT.png WIDTH HEIGHT ROWS
#include "forms/Font.h"
#include "qt/QtFontMapping.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QSizeF>

#include <cmath>
#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool end = argc > 1 && QString(argv[1]) == "--end";
    if (end) {
        --argc;
        ++argv;
    }
    qreal ratio = 1;
    QPoint origin;
    if (argc > 4 && QString(argv[1]) == "--ratio") {
        ratio = QString(argv[2]).toDouble();
        origin = QPoint(QString(argv[3]).toInt(), QString(argv[4]).toInt());
        argc -= 4;
        argv += 4;
    }
    if (argc != 5 || ratio <= 0) {
        std::fprintf(stderr, "usage: ListReference [--end] [--ratio R X Y] OUT.png WIDTH HEIGHT ROWS\n");
        return 2;
    }
    const int width = QString(argv[2]).toInt();
    const int height = QString(argv[3]).toInt();
    const int rows = QString(argv[4]).toInt();
    if (width <= 0 || height <= 0 || rows < 0) {
        std::fprintf(stderr, "ListReference: bad size or row count\n");
        return 2;
    }
    // The layout's list: rows 18 high, top-level rows indented one step of 18
    // (lines from the root), columns 200, 200 and 70 wide side by side, the
    // first the main one; a cell's text 2 px clear of its edges.
    constexpr int rowHeight = 18;
    constexpr int indent = 18;
    constexpr int margin = 2;
    struct Column
    {
        int left;
        int width;
    };
    constexpr Column columns[] = {{0, 200}, {200, 200}, {400, 70}};
    const QString texts[] = {QString::fromUtf8("퀴마토"), "02-1234-5678", QString::fromUtf8("남자")};

    const QSize logical(origin.x() + width, origin.y() + height);
    QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    const QPalette palette = QApplication::palette();
    image.fill(palette.color(QPalette::Active, QPalette::Base));
    QPainter painter(&image);
    painter.translate(origin);
    const QFont font = platform::qt::MapFont(TFont{});
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Active, QPalette::Text));
    const QFontMetrics metrics(font);
    const int firstTop = end ? height - rows * rowHeight : 0;
    // A selection in a list with the focus: the palette's highlight.
    const QColor selection = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor selectedText = palette.color(QPalette::Active, QPalette::HighlightedText);
    std::optional<QRect> framed;
    for (int row = 0; row < rows; ++row) {
        const int top = firstTop + row * rowHeight;
        const bool focused = end && row == rows - 1;
        for (int column = 0; column < 3; ++column) {
            const Column &span = columns[column];
            const bool main = column == 0;
            const int left = span.left + (main ? indent : 0);
            const QRect cell(left, top, span.left + span.width - left, rowHeight);
            const QRect text = cell.adjusted(margin, 0, -margin, 0);
            painter.setClipRect(QRect(span.left, top, span.width, rowHeight));
            const bool highlight = focused && main;
            if (highlight)
                painter.fillRect(cell, selection);
            painter.setPen(highlight ? selectedText : palette.color(QPalette::Active, QPalette::Text));
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             metrics.elidedText(texts[column], Qt::ElideRight, text.width()));
            if (highlight)
                framed = cell.translated(origin);
        }
    }
    painter.end();
    if (framed) {
        // The focused row's frame: every other device pixel of the outline of the device pixels the
        // selection fills (each edge at the nearest pixel, halves up), from its top left corner, in
        // the selected text's colour.
        const auto device = [&](int at) { return static_cast<int>(std::floor(at * ratio + 0.5)); };
        const int left = device(framed->left()), top = device(framed->top());
        const int right = device(framed->left() + framed->width()) - 1;
        const int bottom = device(framed->top() + framed->height()) - 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if ((x == left || x == right || y == top || y == bottom) && (x - left + y - top) % 2 == 0)
                    image.setPixelColor(x, y, selectedText);
    }
    if (!image.save(argv[1])) {
        std::fprintf(stderr, "ListReference: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
