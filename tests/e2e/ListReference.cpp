// Draws the list's rows area as the phone book must show it after ROWS
// presses: the sample entry in every row, in the list's font and colours,
// at the place each cell's text belongs; nothing else (no tree lines, no
// focus). window_e2e.sh compares a screenshot's cells with it. Run it on the
// display the program runs on, so that both draw with the same fonts.
// Usage: ListReference OUT.png WIDTH HEIGHT ROWS
#include "forms/Font.h"
#include "qt/QtFontMapping.h"
#include "tree/Header.h"
#include "tree/view/ColumnLayout.h"
#include "tree/view/RowDecoration.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s OUT.png WIDTH HEIGHT ROWS\n", argv[0]);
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
    // (lines from the root), columns 200, 200 and 70 wide.
    constexpr int rowHeight = 18;
    constexpr int indent = 18;
    TVTHeader header(nullptr);
    for (int columnWidth : {200, 200, 70})
        header.AddColumn().Width = columnWidth;
    const platform::view::ColumnLayout columns(header, width);
    const QString texts[] = {QString::fromUtf8("퀴마토"), "02-1234-5678", QString::fromUtf8("남자")};

    QImage image(width, height, QImage::Format_RGB32);
    const QPalette palette = QApplication::palette();
    image.fill(palette.color(QPalette::Active, QPalette::Base));
    QPainter painter(&image);
    const QFont font = platform::qt::MapFont(TFont{});
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Active, QPalette::Text));
    const QFontMetrics metrics(font);
    for (int row = 0; row < rows; ++row) {
        for (const platform::view::ColumnSpan &span : columns.Spans()) {
            const int left = span.left + (span.column == columns.MainColumn() ? indent : 0);
            const QRect cell(left, row * rowHeight, span.Right() - left, rowHeight);
            const QRect text =
                cell.adjusted(platform::view::CellTextMargin, 0, -platform::view::CellTextMargin, 0);
            painter.setClipRect(QRect(span.left, row * rowHeight, span.width, rowHeight));
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             metrics.elidedText(texts[span.column], Qt::ElideRight, text.width()));
        }
    }
    painter.end();
    if (!image.save(argv[1])) {
        std::fprintf(stderr, "ListReference: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
