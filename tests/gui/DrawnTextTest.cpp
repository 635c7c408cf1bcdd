// What is drawn is what was asked: every visible cell's pixels against the
// expected text drawn by QPainter in the same font, colours and rectangle.
#include "FixtureView.h"
#include "forms/Application.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

using namespace testing_support;
using namespace platform::view;

class DrawnTextTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    std::unique_ptr<TVirtualStringTree> tree;
    platform::qt::QtTreeView *view = nullptr;

    // Compares one cell; returns what differs, or nothing.
    QString CheckCell(const QImage &shot, PVirtualNode node, const ColumnSpan &span, TColumnIndex main, int y)
    {
        const int x = span.left - view->core().HorizontalOffset();
        const bool isMain = span.column == main;
        const int textLeft = isMain ? x + IndentOf(*tree, tree->GetNodeLevel(node)) : x;
        const QRect cell(textLeft, y, std::max(0, x + span.width - textLeft), view->rowHeight());
        const QRect textRect = cell.adjusted(2, 0, -2, 0);
        const QRect clip = QRect(x, y, span.width, view->rowHeight()).intersected(shot.rect());
        // The focus frame may run along the cell's top and bottom pixels.
        const QRect compared = textRect.adjusted(0, 1, 0, -1).intersected(clip);
        if (compared.isEmpty())
            return {};

        const bool highlight = tree->Selected(node) && isMain;
        const QPalette &pal = view->palette();
        const QString text =
            QString::fromStdU16String(behaviour::FixtureText(*tree->GetNodeData<int>(node), span.column));
        QImage expected(shot.size(), shot.format());
        expected.fill(pal.color(QPalette::Active, QPalette::Base));
        {
            QPainter painter(&expected);
            painter.setClipRect(clip);
            if (highlight)
                painter.fillRect(cell, pal.color(QPalette::Active, QPalette::Highlight));
            painter.setFont(view->font());
            painter.setPen(
                pal.color(QPalette::Active, highlight ? QPalette::HighlightedText : QPalette::Text));
            const QFontMetrics metrics(view->font());
            painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             metrics.elidedText(text, Qt::ElideRight, textRect.width()));
        }
        int ink = 0;
        for (int py = compared.top(); py <= compared.bottom(); ++py) {
            for (int px = compared.left(); px <= compared.right(); ++px) {
                const QRgb want = expected.pixel(px, py);
                if (want != expected.pixel(compared.left(), compared.top()))
                    ++ink;
                if (shot.pixel(px, py) != want) {
                    // Kept for a person to look at.
                    shot.save(QDir::temp().filePath("drawn_text_actual.png"));
                    expected.save(QDir::temp().filePath("drawn_text_expected.png"));
                    return QString("row %1, column %2 (\"%3\"): pixel %4,%5 is %6, expected %7")
                        .arg(tree->GetRowOf(node))
                        .arg(span.column)
                        .arg(text)
                        .arg(px)
                        .arg(py)
                        .arg(shot.pixel(px, py), 0, 16)
                        .arg(want, 0, 16);
                }
            }
        }
        // A cell too narrow to show any of its text proves nothing, but
        // these are wide enough.
        if (ink == 0 && compared.width() > 20 && compared.height() > 10)
            return QString("row %1, column %2: the expected text left no ink")
                .arg(tree->GetRowOf(node))
                .arg(span.column);
        return {};
    }

private slots:
    void initTestCase() { application = QtApplication(); }
    void cleanupTestCase()
    {
        tree.reset();
        application.reset();
    }

    void init()
    {
        tree = std::make_unique<TVirtualStringTree>(nullptr);
        view = ShowFixture(*tree);
        QVERIFY(view);
    }
    void cleanup() { tree.reset(); }

    void everyVisibleCellShowsItsText_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("the first rows") << 0;
        QTest::newRow("nested nodes, one focused") << 1;
        QTest::newRow("columns reordered, scrolled by 7 pixels") << 2;
    }
    void everyVisibleCellShowsItsText()
    {
        QFETCH(int, state);
        if (state >= 1) {
            tree->SetExpanded(tree->GetChild(nullptr, 1), true);
            tree->SetExpanded(tree->GetChild(tree->GetChild(nullptr, 1), 0), true);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(100, behaviour::RowY(3)));
            QCOMPARE(tree->FocusedNode(), tree->GetNodeAtRow(3));
        }
        if (state == 2) {
            view->header()->moveSection(view->header()->visualIndex(2), 0);
            view->verticalScrollBar()->setValue(7);
            QCOMPARE(view->core().Scroll(ScrollAxis::Vertical).Offset(), 7);
        }
        QApplication::processEvents();
        const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(behaviour::FixtureWidth, behaviour::FixtureHeight));

        const ColumnLayout columns = view->core().Columns();
        const RowsToPaint rows = view->core().RowsIn({0, 0, shot.width(), shot.height()});
        QCOMPARE(rows.count, 11u - (state == 2 ? 0u : 1u));
        int cells = 0;
        PVirtualNode node = rows.first;
        for (std::uint64_t i = 0; i < rows.count; ++i, node = tree->GetNextVisible(node)) {
            const int y = rows.top + static_cast<int>(i) * view->rowHeight();
            for (const ColumnSpan &span : columns.Spans()) {
                const QString problem = CheckCell(shot, node, span, columns.MainColumn(), y);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
                ++cells;
            }
        }
        QCOMPARE(cells, static_cast<int>(rows.count) * 3);
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<DrawnTextTest>(argc, argv);
}

#include "DrawnTextTest.moc"
