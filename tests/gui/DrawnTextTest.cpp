// What is drawn is what was asked: every visible cell's pixels against the
// expected text drawn by QPainter in the same font, colours and rectangle.
#include "FixtureView.h"
#include "forms/Application.h"
#include "tree/view/PanMark.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace testing_support;
using namespace platform::view;

// Whether `c` is a blend of `a` and `b`, strictly between them (a smoothed edge).
bool Between(const QColor &c, const QColor &a, const QColor &b)
{
    const int channels[3][3] = {
        {c.red(), a.red(), b.red()}, {c.green(), a.green(), b.green()}, {c.blue(), a.blue(), b.blue()}};
    int widest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(channels[i][2] - channels[i][1]) > std::abs(channels[widest][2] - channels[widest][1]))
            widest = i;
    const double span = channels[widest][2] - channels[widest][1];
    if (span == 0)
        return false;
    const double t = (channels[widest][0] - channels[widest][1]) / span;
    if (t <= 0.02 || t >= 0.98)
        return false;
    for (const auto &ch : channels)
        if (std::abs(ch[0] - (ch[1] + t * (ch[2] - ch[1]))) > 3)
            return false;
    return true;
}

class DrawnTextTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    // Has to go before the application does, so cleanupTestCase() resets it first.
    std::unique_ptr<TVirtualStringTree> tree;
    platform::qt::QtTreeView *view = nullptr;

    // Compares one cell; returns what differs, or nothing.
    QString CheckCell(const QImage &shot, PVirtualNode node, const ColumnSpan &span, TColumnIndex main, int y)
    {
        const int x = span.left - view->horizontalScrollBar()->value();
        const bool isMain = span.column == main;
        const int textLeft = isMain ? x + TextIndent(node) : x;
        const QRect cell(textLeft, y, std::max(0, x + span.width - textLeft), tree->DefaultNodeHeight());
        const QRect textRect = cell.adjusted(2, 0, -2, 0);
        const QRect clip = QRect(x, y, span.width, tree->DefaultNodeHeight()).intersected(shot.rect());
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
        if (ink == 0 && compared.left() == textRect.left() && compared.width() > 20 && compared.height() > 10)
            return QString("row %1, column %2: the expected text left no ink")
                .arg(tree->GetRowOf(node))
                .arg(span.column);
        return {};
    }

    // Inside each expand button's frame nothing shows but its sign: the
    // tree lines that run through it are covered.
    // Where the text starts past the main column's left edge: a step of the
    // tree's indent for each level, and one more for the lines from the root.
    int TextIndent(PVirtualNode node) const
    {
        const bool root = tree->TreeOptions().PaintOptions.Contains(toShowRoot);
        return tree->Indent() * static_cast<int>(tree->GetNodeLevel(node) + (root ? 1 : 0));
    }

    // Each node with children shows a 9-pixel box centred in the indent step
    // left of its text and on the row's middle, framed, blank inside but for its sign:
    // a bar of 5 pixels, crossed by a stem of 5 while the node is collapsed.
    QString CheckButtons(const QImage &shot, const RowsToPaint &rows)
    {
        const QColor base = view->palette().color(QPalette::Base);
        int mainLeft = -view->horizontalScrollBar()->value();
        for (TColumnIndex column : tree->Header().ColumnsInPositionOrder()) {
            if (column == tree->Header().MainColumn)
                break;
            mainLeft += tree->Header().Column(column).Width;
        }
        int buttons = 0;
        PVirtualNode node = rows.first;
        for (std::uint64_t i = 0; i < rows.count; ++i, node = tree->GetNextVisible(node)) {
            if (!tree->HasChildren(node))
                continue;
            ++buttons;
            const int x = mainLeft + TextIndent(node) - tree->Indent() / 2;
            const int y =
                rows.top + static_cast<int>(i) * tree->DefaultNodeHeight() + tree->DefaultNodeHeight() / 2;
            const bool collapsed = !tree->Expanded(node);
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    if (!shot.rect().contains(x + dx, y + dy))
                        continue;
                    const bool sign =
                        (dy == 0 && std::abs(dx) <= 2) || (collapsed && dx == 0 && std::abs(dy) <= 2);
                    if ((shot.pixelColor(x + dx, y + dy) != base) != sign)
                        return QString("row %1: the button %2 %3 at %4,%5 inside its frame")
                            .arg(tree->GetRowOf(node))
                            .arg(sign ? "lacks its sign, showing" : "shows")
                            .arg(shot.pixelColor(x + dx, y + dy).name())
                            .arg(x + dx)
                            .arg(y + dy);
                }
            // Its frame, all round.
            for (int d = -4; d <= 4; ++d)
                for (const QPoint at :
                     {QPoint(x + d, y - 4), QPoint(x + d, y + 4), QPoint(x - 4, y + d), QPoint(x + 4, y + d)})
                    if (shot.rect().contains(at) && shot.pixelColor(at) == base)
                        return QString("row %1: the button's frame is missing at %2,%3")
                            .arg(tree->GetRowOf(node))
                            .arg(at.x())
                            .arg(at.y());
        }
        return buttons > 0 ? QString() : QString("no button in sight");
    }

private slots:
    void initTestCase() { application = QtApplication(); }
    void cleanupTestCase()
    {
        // The order matters: the tree was made under the application and is taken down first.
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
        QTest::newRow("scrolled sideways by keys, the tilted wheel and the thumb") << 3;
    }
    void everyVisibleCellShowsItsText()
    {
        QFETCH(int, state);
        // No focus frame sideways: its dashes start where the frame does.
        if (state == 1 || state == 2) {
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
        if (state == 3) {
            QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
            QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
            const QPointF at(200, 90);
            QWheelEvent tilt(at, view->viewport()->mapToGlobal(at), {}, QPoint(-120, 0), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &tilt);
            QCOMPARE(view->core().HorizontalOffset(), 100);
            // What moved on the screen is what a fresh paint draws.
            const QImage moved = OnScreen(view->viewport());
            QVERIFY2(moved == Fresh(), "the rows moved sideways differ from the rows drawn afresh");
            view->horizontalScrollBar()->setValue(130);
            QCOMPARE(view->core().HorizontalOffset(), 130);
        }
        QApplication::processEvents();
        const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(behaviour::FixtureWidth, behaviour::FixtureHeight));

        // The columns side by side in the header's order, and the rows from
        // the one the bar's position scrolls to the top.
        std::vector<ColumnSpan> columns;
        int x = 0;
        for (TColumnIndex column : tree->Header().ColumnsInPositionOrder()) {
            columns.push_back({column, x, tree->Header().Column(column).Width});
            x += columns.back().width;
        }
        const int h = tree->DefaultNodeHeight();
        const int offset = view->verticalScrollBar()->value();
        RowsToPaint rows;
        rows.firstRow = static_cast<std::uint64_t>(offset / h);
        rows.first = tree->GetNodeAtRow(rows.firstRow);
        rows.top = static_cast<int>(rows.firstRow) * h - offset;
        rows.count =
            std::min<std::uint64_t>(tree->VisibleCount() - rows.firstRow,
                                    static_cast<std::uint64_t>((shot.height() - rows.top + h - 1) / h));
        QCOMPARE(rows.count, 11u - (state == 2 ? 0u : 1u));
        int cells = 0;
        PVirtualNode node = rows.first;
        for (std::uint64_t i = 0; i < rows.count; ++i, node = tree->GetNextVisible(node)) {
            const int y = rows.top + static_cast<int>(i) * h;
            for (const ColumnSpan &span : columns) {
                const QString problem = CheckCell(shot, node, span, tree->Header().MainColumn, y);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
                ++cells;
            }
        }
        QCOMPARE(cells, static_cast<int>(rows.count) * 3);
        // Collapsed at first, then expanded.
        if (state == 0 || state == 1) {
            const QString problem = CheckButtons(shot, rows);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    QImage Fresh() const { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A cell's static text is drawn in the system's grey, not in the text's colour.
    void staticTextIsDrawnInGrey()
    {
        tree->TreeOptions().PaintOptions.Include(toShowStaticText);
        tree->OnGetText = [](TBaseVirtualTree *, PVirtualNode, TColumnIndex column, TVSTTextType type,
                             WideString &text) {
            if (column == 0)
                text = WideString(type == ttStatic ? u"######" : u"");
        };
        view->syncOptions();
        const QImage shot = Fresh();
        const QColor base = view->palette().color(QPalette::Base);
        const QColor grey = view->palette().color(QPalette::Disabled, QPalette::Text);
        QVERIFY(grey != view->palette().color(QPalette::Text));
        // Smoothed letters blend their colour into the background; none is darker than the grey.
        int drawn = 0;
        int darkest = 255;
        // Right of the tree's lines and buttons.
        for (int y = 0; y < behaviour::RowY(0) * 2; ++y)
            for (int x = 2 * tree->Indent(); x < 200; ++x)
                if (const QColor c = shot.pixelColor(x, y); c != base) {
                    ++drawn;
                    darkest = std::min(darkest, qGray(c.rgb()));
                }
        QVERIFY2(drawn > 20 && darkest >= qGray(grey.rgb()) - 2,
                 qPrintable(QStringLiteral("%1 pixels drawn, the darkest %2, the grey %3")
                                .arg(drawn)
                                .arg(darkest)
                                .arg(qGray(grey.rgb()))));
    }

    // A cell keeps its drawing to itself: the tree's lines and buttons of a main column too narrow for them
    // stop at its edge, before the next column's text.
    void aNarrowMainColumnKeepsItsLinesToItself()
    {
        tree->SetExpanded(tree->GetChild(nullptr, 1), true);
        tree->SetExpanded(tree->GetChild(tree->GetChild(nullptr, 1), 0), true);
        constexpr int narrow = 12;
        tree->Header().Column(0).Width = narrow;
        view->syncHeader();
        const QImage shot = Fresh();
        const QColor base = view->palette().color(QPalette::Base);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = narrow; x < narrow + 2; ++x)
                QVERIFY2(shot.pixelColor(x, y) == base,
                         qPrintable(
                             QStringLiteral("%1 at %2,%3").arg(shot.pixelColor(x, y).name()).arg(x).arg(y)));
    }

    void panningShowsItsMarkAtTheAnchorAndNowhereElse_data()
    {
        QTest::addColumn<int>("fontColour"); // -1: the system's text colour
        QTest::addColumn<QColor>("ink");
        QTest::newRow("in the system's text colour") << -1 << QColor();
        QTest::newRow("in the font's own colour") << 0x0000FF << QColor(Qt::red);
    }
    void panningShowsItsMarkAtTheAnchorAndNowhereElse()
    {
        QFETCH(int, fontColour);
        QFETCH(QColor, ink);
        if (fontColour >= 0) {
            TFont font = tree->Font();
            font.Color = fontColour;
            tree->SetFont(font);
        }
        const QPoint anchor(185, behaviour::RowY(4));
        // Over a selected row: the ring hides the selection.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, anchor);
        QTest::mouseClick(view->viewport(), Qt::MiddleButton, {}, anchor);
        QVERIFY(view->core().Panning());
        QCOMPARE(view->viewport()->cursor().shape(), Qt::SizeAllCursor);
        // The mark: a ring a third larger than a row (24 px) centred on the
        // anchor, filled with the list's background, an arrow above and one
        // below the centre, each from 3 to 9 px away, and a dot on it.
        const QColor text = ink.isValid() ? ink : view->palette().color(QPalette::Text);
        const QColor base = view->palette().color(QPalette::Base);
        const auto shows = [&](const QImage &shot, const QString &when) {
            QVERIFY2(shot.pixelColor(anchor + QPoint(0, -6)) == text,
                     qPrintable(when + ": no arrow above the anchor"));
            QVERIFY2(shot.pixelColor(anchor + QPoint(0, 6)) == text,
                     qPrintable(when + ": no arrow below the anchor"));
            QVERIFY2(shot.pixelColor(anchor) == text, qPrintable(when + ": no dot at the anchor"));
            for (const int dx : {-8, 8})
                QVERIFY2(shot.pixelColor(anchor + QPoint(dx, 0)) == base,
                         qPrintable(when + ": the ring is not filled with the list's background"));
            // Smoothed, the ring's pixels lie near the text's colour, far from the background.
            const auto near = [&](const QColor &c) {
                const auto distance = [&](const QColor &a) {
                    return std::abs(a.red() - text.red()) + std::abs(a.green() - text.green()) +
                           std::abs(a.blue() - text.blue());
                };
                return 4 * distance(c) < distance(base);
            };
            for (const QPoint edge : {QPoint(-12, 0), QPoint(11, 0), QPoint(0, -12), QPoint(0, 11)})
                QVERIFY2(near(shot.pixelColor(anchor + edge)),
                         qPrintable(when + ": no ring drawn in the text's colour, " +
                                    shot.pixelColor(anchor + edge).name()));
            int smoothed = 0;
            for (int dy = -12; dy <= 12; ++dy)
                for (int dx = -12; dx <= 12; ++dx) {
                    const QColor c = shot.pixelColor(anchor + QPoint(dx, dy));
                    const int d2 = dx * dx + dy * dy;
                    // Inside the ring, over the selected row: the background, the arrows and the dot, in
                    // whole pixels.
                    if (d2 <= 81)
                        QVERIFY2(c == text || c == base,
                                 qPrintable(QStringLiteral("%1: %2 at %3,%4 inside the ring")
                                                .arg(when, c.name())
                                                .arg(dx)
                                                .arg(dy)));
                    smoothed += d2 >= 100 && d2 <= 144 && Between(c, text, base);
                }
            QVERIFY2(smoothed > 0, qPrintable(when + ": the ring is not smoothed"));
            // The dot fills its box and no more (no outline around it).
            if (const auto mark = view->core().PanMark()) {
                const ViewRect dot = platform::view::PanMarkIn(*mark).dot;
                for (int y = dot.top - 1; y <= dot.top + dot.height; ++y)
                    for (int x = dot.left - 1; x <= dot.left + dot.width; ++x) {
                        const bool inside = x >= dot.left && x < dot.left + dot.width && y >= dot.top &&
                                            y < dot.top + dot.height;
                        if (inside || (x - anchor.x() != 0 && y - anchor.y() != 0))
                            QVERIFY2(
                                (shot.pixelColor(x, y) == text) == inside,
                                qPrintable(QStringLiteral("%1: the dot at %2,%3").arg(when).arg(x).arg(y)));
                    }
            }
        };
        shows(OnScreen(view->viewport()), "panning");

        // Scrolled under it, the mark stays at the anchor and leaves nothing behind.
        QTest::mouseMove(view->viewport(), anchor + QPoint(0, PanningMode::DeadZone + 30));
        QTRY_VERIFY(view->core().Scroll(ScrollAxis::Vertical).Offset() > 0);
        // Back inside the dead zone the view holds still, to be compared.
        QTest::mouseMove(view->viewport(), anchor);
        QTest::qWait(50);
        const QImage scrolled = OnScreen(view->viewport());
        shows(scrolled, "scrolled");
        if (scrolled != Fresh()) {
            scrolled.save(QDir::temp().filePath("panning_screen.png"));
            Fresh().save(QDir::temp().filePath("panning_fresh.png"));
            QFAIL("what the screen shows while panning is not what the list draws (panning_*.png)");
        }

        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->core().Panning());
        QVERIFY2(!view->viewport()->testAttribute(Qt::WA_SetCursor), "the panning cursor stayed");
        const QImage ended = OnScreen(view->viewport());
        QVERIFY2(ended.pixelColor(anchor) != text, "the mark stayed after the panning ended");
        QVERIFY2(ended == Fresh(), "what the screen shows after panning is not what the list draws");
    }

    // A sort, a clear or a new row height changes the rows without any input to the view: the screen
    // follows at once.
    void aChangeOfTheTreeIsShownAtOnce_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"sort", "clear", "row height"})
            QTest::newRow(change) << QString(change);
    }
    void aChangeOfTheTreeIsShownAtOnce()
    {
        QFETCH(QString, change);
        const QImage before = OnScreen(view->viewport());
        if (change == "sort") {
            tree->OnCompareNodes = [](TBaseVirtualTree *sender, PVirtualNode a, PVirtualNode b, TColumnIndex,
                                      int &result) {
                result = *sender->GetNodeData<int>(a) - *sender->GetNodeData<int>(b);
            };
            tree->Sort(nullptr, 0, sdDescending);
        } else if (change == "clear") {
            tree->Clear();
        } else {
            tree->SetDefaultNodeHeight(2 * tree->DefaultNodeHeight());
        }
        const QImage after = OnScreen(view->viewport());
        QVERIFY2(after != before, "the list on the screen did not change");
        QVERIFY2(after == Fresh(), "the screen shows not what the list draws now");
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<DrawnTextTest>(argc, argv);
}

#include "DrawnTextTest.moc"
