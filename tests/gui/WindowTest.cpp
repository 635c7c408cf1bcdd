// The phone book window as a person meets it, driven in-process.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"
#include "qt/QtFontMapping.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

using namespace testing_support;

// Drives the phone book form through real Qt mouse, key and resize events and checks both sides of
// each effect: the Qt widgets on screen and the form's own controls. Qt Test runs init before
// every test function and data row and cleanup after it, so each starts from a newly created form
// with an empty list. The widget pointers are looked up from the global Form1 in init and serve
// that one run. Tests that replace a handler save the original and put it back, because their
// lambdas refer to local variables.
class WindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    // These four are borrowed, not owned: init sets them anew for each run, and they must not be
    // used once cleanup has reset the application.
    QWidget *window = nullptr;
    platform::qt::QtTreeView *view = nullptr;
    QWidget *panel = nullptr;
    QPushButton *button = nullptr;

    // Clicks through the control object instead of sending mouse events, which keeps bulk filling
    // simple. Each click appends one row, so Press(5) on an empty list leaves rows 0 to 4.
    void Press(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Form1->Button1->Click();
    }
    // Goes the way from row number to node to text, so it reads what the list would show without
    // painting. The column is the logical index, which stays the same when a header is dragged
    // elsewhere.
    QString Cell(int row, int column) const
    {
        auto *tree = Form1->VirtualStringTree1;
        return QString::fromStdU16String(tree->GetText(tree->GetNodeAtRow(row), column).str());
    }
    // The cast to int lets QCOMPARE take plain literals, as it wants the same type on both sides.
    int Rows() const { return static_cast<int>(Form1->VirtualStringTree1->RootNodeCount()); }
    // The cells of which some part is in sight; the columns all fit across.
    int VisibleCells() const { return RowsInSight(Form1->VirtualStringTree1) * view->header()->count(); }
    // Scans all rows instead of stopping at the first hit, so that a selection that was extended
    // instead of moved is noticed. Gives the row number, -1 for none and -2 for more than one; a
    // test expecting a row therefore also proves that the former row was dropped.
    int SelectedRow() const
    {
        auto *tree = Form1->VirtualStringTree1;
        int selected = -1;
        for (unsigned row = 0; row < tree->VisibleCount(); ++row) {
            if (tree->Selected(tree->GetNodeAtRow(row))) {
                if (selected >= 0)
                    return -2; // more than one
                selected = static_cast<int>(row);
            }
        }
        return selected;
    }

private slots:
    void init()
    {
        application = testing_support::QtApplication();
        // CreateForm fills in the global Form1, so the application has to exist before this line
        // and every lookup below has to come after it.
        Application->CreateForm(Form1);
        Form1->Show();
        window = FormPeerOf(Form1)->Widget();
        view = ViewOf(Form1->VirtualStringTree1);
        panel = WidgetOf(Form1->Panel1);
        // The downcast is unchecked: the verification below catches a null pointer, not a widget
        // of another class.
        button = static_cast<QPushButton *>(WidgetOf(Form1->Button1));
        QVERIFY(window && view && panel && button);
        // Geometry, focus and paint checks need a window that is really on screen, so no test
        // begins before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup()
    {
        // The application goes first and the global pointer is cleared after it, so that the next
        // run cannot reach the old form. The count of visible windows then catches a window or
        // message box that a test left open.
        application.reset();
        Form1 = nullptr;
        QCOMPARE(VisibleWindows(), 0);
    }

    void startsWithTheDeclaredWindow()
    {
        QCOMPARE(window->windowTitle(), QString("Form1"));
        QCOMPARE(window->frameGeometry().topLeft(), QPoint(515, 137));
        QCOMPARE(window->size(), QSize(862, 606));
        QTRY_VERIFY(!window->windowIcon().isNull()); // set once the window was first painted
        // Every size the desktop installs, so that the window list need not scale 256 px down.
        const QList<QSize> iconSizes{{16, 16}, {24, 24},   {32, 32},  {48, 48},
                                     {64, 64}, {128, 128}, {256, 256}};
        QCOMPARE(window->windowIcon().availableSizes(), iconSizes);
        // The strip and the list share the client area without a gap: 41 px of panel and 565 px of
        // list make up the 606 px height of the window.
        QCOMPARE(panel->geometry(), QRect(0, 0, 862, 41));
        QCOMPARE(button->geometry(), QRect(32, 8, 97, 25));
        QCOMPARE(button->text(), QString("노드 추가"));
        QCOMPARE(view->geometry(), QRect(0, 41, 862, 565));
        QCOMPARE(panel->palette().color(panel->backgroundRole()), window->palette().color(QPalette::Button));

        QHeaderView *header = view->header();
        QVERIFY(header->isVisible());
        QCOMPARE(header->height(), 17);
        QCOMPARE(header->count(), 3);
        const QString captions[] = {"이름", "전화번호", "성별"};
        const int widths[] = {200, 200, 70};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(header->model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
            QCOMPARE(header->sectionSize(i), widths[i]);
            // Logical and visual index agree as long as no header has been dragged;
            // draggingAHeaderKeepsTheColumnsContent checks the case where they part.
            QCOMPARE(header->visualIndex(i), i);
        }
        QCOMPARE(Rows(), 0);
        QCOMPARE(Form1->VirtualStringTree1->NodeDataSize(), -1);
    }

    void drawsHangulInTheDeclaredTextHeight()
    {
        for (QWidget *w : {static_cast<QWidget *>(button), static_cast<QWidget *>(view->header()),
                           static_cast<QWidget *>(view)}) {
            const QFontMetrics metrics(w->font());
            // One line height is expected for the button, the header and the list alike, so a
            // widget that fell back to its own default font would show up here.
            QCOMPARE(metrics.height(), 13);
            for (QChar c : QString("퀴마토남자노드추가이름전화번호성별"))
                QVERIFY2(metrics.inFont(c), qPrintable(w->font().family() + " lacks " + QString(c)));
        }
    }

    // Builds 90 rows: five families, nine heights, each plain and bold. Qt Test pairs this with
    // the test of the same name without the _data ending, and the column names have to match its
    // QFETCH calls.
    void mapsADeclaredHeightToTheLargestSizeWhoseLineFits_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("declared");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("line");
        // A declared height and the line it stands for; -2 is one whose
        // character height draws too tall a line in some faces.
        constexpr std::pair<int, int> heights[] = {{-2, 2},   {-8, 9},   {-11, 13}, {-13, 15}, {-16, 19},
                                                   {-24, 28}, {-40, 47}, {13, 13},  {30, 30}};
        // The form's own face (none declared that is installed), and Korean
        // faces whose lines differ from its for their size.
        for (const QString family :
             {"", "NanumMyeongjo", "NanumSquare", "NanumBarunGothic", "NanumGothicCoding"})
            for (const auto &[declared, line] : heights)
                for (const bool bold : {false, true})
                    QTest::addRow("%s %d%s", qPrintable(family), declared, bold ? " bold" : "")
                        << family << declared << bold << line;
    }

    // Checks the chosen size from both sides: its line must fit, and the next larger size must
    // not. For a declared -11 the line is 13, so the mapped font may draw at most 13 px, and one
    // pixel size more has to draw over 13.
    void mapsADeclaredHeightToTheLargestSizeWhoseLineFits()
    {
        QFETCH(QString, family);
        QFETCH(int, declared);
        QFETCH(bool, bold);
        QFETCH(int, line);
        TFont font;
        // An empty family leaves the name a new TFont starts with, and the family check below is
        // skipped for it, since no particular face is asked for.
        if (!family.isEmpty())
            font.Name = family.toStdString();
        font.Height = declared;
        if (bold)
            font.Style.Include(fsBold);
        QFont mapped = platform::qt::MapFont(font);
        if (!family.isEmpty())
            QCOMPARE(mapped.family(), family);
        QVERIFY2(QFontMetrics(mapped).height() <= line, qPrintable(QString("size %1 draws a line of %2 px")
                                                                       .arg(mapped.pixelSize())
                                                                       .arg(QFontMetrics(mapped).height())));
        // The upper check is made only while the pixel size is below the line height; a size that
        // already equals the line is not tried one larger.
        if (mapped.pixelSize() < line) {
            // Enlarging the mapped font itself keeps its family and weight, so the size is all
            // that differs between the two measurements.
            mapped.setPixelSize(mapped.pixelSize() + 1);
            QVERIFY2(QFontMetrics(mapped).height() > line,
                     qPrintable(QString("size %1 would fit too").arg(mapped.pixelSize())));
        }
    }

    // The list's first cell drawn in the list's font with `style`; the row's edges are left out, where a
    // focus frame may run.
    QImage FirstCellIn(TFontStyles style)
    {
        // Qt Test does not run this helper as a test, although it stands among the slots, because
        // it takes an argument.
        auto *tree = Form1->VirtualStringTree1;
        TFont font = tree->Font();
        // The style replaces the former one instead of adding to it, so calls do not build on each
        // other. The list does keep the last font it was given.
        font.Style = style;
        tree->SetFont(font);
        // With the first column 200 px wide the picture starts at x = 1 and is 198 px wide, one
        // pixel short on either side.
        return view->viewport()
            ->grab(QRect(1, 1, view->header()->sectionSize(0) - 2, RowHeight(tree) - 2))
            .toImage();
    }

    // The styles travel as int, a type QFETCH knows without registration, and the test casts them
    // back to TFontStyle.
    void aDeclaredStyleShowsInTheListsText_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("bold") << int{fsBold};
        QTest::newRow("italic") << int{fsItalic};
        QTest::newRow("underline") << int{fsUnderline};
        QTest::newRow("strike-out") << int{fsStrikeOut};
    }

    void aDeclaredStyleShowsInTheListsText()
    {
        QFETCH(int, style);
        Press();
        // Per picture: how much ink it holds, the rows its dark pixels span, the longest run of them along
        // a row and that run's row, and how far the top half of the text leans right of the bottom half.
        struct Measure
        {
            int ink = 0, top = -1, bottom = -1, run = 0, runRow = -1;
            double lean = 0;
        };
        // Reads all the figures from the pixels. Ink adds up the darkness of every pixel, smoothed
        // edges included, while the other figures count only pixels darker than mid grey.
        const auto measure = [](const QImage &picture) {
            Measure m;
            const auto dark = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 128; };
            for (int y = 0; y < picture.height(); ++y) {
                // The run length starts again at 0 in each row, so a run cannot carry over from
                // the end of one row to the start of the next.
                for (int x = 0, length = 0; x < picture.width(); ++x) {
                    m.ink += 255 - qGray(picture.pixel(x, y));
                    length = dark(x, y) ? length + 1 : 0;
                    // The strict comparison keeps the first of equally long runs, so for a line
                    // two pixels thick runRow is its upper row.
                    if (length > m.run) {
                        m.run = length;
                        m.runRow = y;
                    }
                    if (dark(x, y)) {
                        // Rows are visited downwards, so bottom is overwritten until the last dark
                        // row, while top is set once and kept.
                        m.bottom = y;
                        m.top = m.top < 0 ? y : m.top;
                    }
                }
            }
            double sum[2] = {0, 0};
            int count[2] = {0, 0};
            // In a picture without dark pixels top and bottom are both -1; the loop then runs from
            // 0 to -1, that is not at all.
            for (int y = std::max(0, m.top); y <= m.bottom; ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (dark(x, y)) {
                        // With dark rows 3 to 12 the middle is 15 / 2 = 7, so rows 3 to 7 are the
                        // top half and rows 8 to 12 the bottom half.
                        const int half = y <= (m.top + m.bottom) / 2 ? 0 : 1;
                        sum[half] += x;
                        ++count[half];
                    }
            // Lean is the mean column of the top half less that of the bottom half, positive when
            // the top stands further right. It stays 0 when either half is empty, which also
            // avoids a division by zero.
            if (count[0] > 0 && count[1] > 0)
                m.lean = sum[0] / count[0] - sum[1] / count[1];
            return m;
        };
        const QImage plainPicture = FirstCellIn({});
        TFontStyles styles;
        styles.Include(static_cast<TFontStyle>(style));
        const Measure p = measure(plainPicture);
        const Measure s = measure(FirstCellIn(styles));
        // All the comparisons below are relative to the plain picture, so a blank one would make
        // them meaningless; this stops the test first.
        QVERIFY2(p.bottom - p.top >= 8, "the plain text is drawn");
        // The plain text's longest stroke is one letter's; a line under or through it spans them all.
        const bool line = s.run > 2 * p.run && s.run > plainPicture.width() / 10;
        const QString seen = QString("ink %1 (plain %2), leaning %3 px (plain %4), a run of %5 px in row %6 "
                                     "(plain: %7 px, rows %8..%9)")
                                 .arg(s.ink)
                                 .arg(p.ink)
                                 .arg(s.lean)
                                 .arg(p.lean)
                                 .arg(s.run)
                                 .arg(s.runRow)
                                 .arg(p.run)
                                 .arg(p.top)
                                 .arg(p.bottom);
        // Each style is judged by the one figure it must change. Bold needs over a fifth more ink,
        // for example more than 1200 against 1000. With plain text in rows 3 to 12, an underline's
        // run must lie in row 11 or lower and a strike-out's in rows 5 to 10, so neither can pass
        // for the other.
        const bool shown = style == fsBold        ? s.ink > p.ink * 6 / 5
                           : style == fsItalic    ? s.lean > p.lean + 0.75
                           : style == fsUnderline ? line && s.runRow >= p.bottom - 1
                                                  : line && s.runRow > p.top + 1 && s.runRow < p.bottom - 1;
        QVERIFY2(shown, qPrintable(seen));
    }

    // Text longer than a cell usually is reads whole through the window system's code pages, and no more.
    void aLongTextReadsWholeThroughTheBackend()
    {
        std::string bytes;
        std::u16string text;
        for (int i = 0; i < 100; ++i) {
            bytes += "\xC4\xFB"; // U+D034 in CP949
            text += u'\uD034';
        }
        // The 200 bytes hold no zero byte, so c_str() hands over all of them, and the conversion
        // from AnsiString to WideString does the decoding.
        const WideString read(AnsiString(bytes.c_str()));
        // The syllable is a single UTF-16 unit, so 200 bytes have to give 100 units; a counted
        // terminator or a cut at a buffer's end would change the number.
        QCOMPARE(read.Length(), 100);
        QVERIFY(read.str() == text);
    }

    void pressesAppendRowsOfTheSampleEntry()
    {
        // Mouse, Space and Return are tried one after the other, and each has to add exactly one
        // row. The keys need the focus set on the button first.
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(Rows(), 3);
        const int h = RowHeight(Form1->VirtualStringTree1);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(Cell(row, 0), QString("퀴마토"));
            QCOMPARE(Cell(row, 1), QString("02-1234-5678"));
            QCOMPARE(Cell(row, 2), QString("남자"));
            QCOMPARE(view->rowRect(row), QRect(0, row * h, view->viewport()->width(), h));
        }
    }

    void resizingChangesOnlyTheListsHeight()
    {
        window->resize(900, 800);
        // The window system may apply a resize later, so the first check waits; once the list has
        // its new place, the others can compare at once. The list gets 800 - 41 = 759 px.
        QTRY_COMPARE(view->geometry(), QRect(0, 41, 900, 759));
        QCOMPARE(panel->geometry(), QRect(0, 0, 900, 41));
        QCOMPARE(button->geometry(), QRect(32, 8, 97, 25));
        QCOMPARE(Form1->VirtualStringTree1->BoundsRect(), (TRect{0, 41, 900, 759}));

        window->resize(700, 300);
        QTRY_COMPARE(view->geometry(), QRect(0, 41, 700, 259));
        QCOMPARE(panel->height(), 41);
        QCOMPARE(button->geometry(), QRect(32, 8, 97, 25));
    }

    void aClientShorterThanTheStripScrolls()
    {
        QScrollBar *bar = FormPeerOf(Form1)->ScrollArea()->verticalScrollBar();
        QVERIFY(!bar->isVisible());
        window->resize(400, 30);
        QTRY_VERIFY(bar->isVisible());
        // The strip's 41 px are the whole content here, as the list has shrunk to nothing. A
        // viewport 30 px high, for example, leaves 41 - 30 = 11 px to scroll.
        QCOMPARE(bar->maximum(), 41 - FormPeerOf(Form1)->ScrollArea()->viewport()->height());
        QCOMPARE(panel->height(), 41);
        QCOMPARE(view->height(), 0);
        QCOMPARE(Form1->VirtualStringTree1->Height(), 0);

        // Growing the window again has to undo both effects: the bar goes and the list gets back
        // 300 - 41 = 259 px.
        window->resize(400, 300);
        QTRY_VERIFY(!bar->isVisible());

        QCOMPARE(view->geometry(), QRect(0, 41, 400, 259));
    }

    void draggingAHeaderKeepsTheColumnsContent()
    {
        Press(3);
        QHeaderView *header = view->header();
        const int y = header->height() / 2;
        // Column 2 starts at 200 + 200 = 400 and is 70 px wide, so 35 px in is its middle, well
        // away from the edges where a drag would resize it.
        const QPoint from(header->sectionViewportPosition(2) + 35, y);
        QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // The pointer moves in small steps, as a hand would: 435, 420 and so on down to 15. The
        // next step would be 0, below the limit, so a separate move ends the drag at x = 2.
        for (int x = from.x(); x >= 2; x -= 15)
            QTest::mouseMove(header->viewport(), QPoint(x, y));
        QTest::mouseMove(header->viewport(), QPoint(2, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, y));

        QCOMPARE(header->logicalIndex(0), 2);
        QCOMPARE(header->visualIndex(0), 1);
        // The form's own header has to follow the move made in the Qt header, not just the picture
        // on screen.
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(2).Position, 0);
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(0).Position, 1);
        // Painting the leftmost cells on screen asks for column 2 and gets its field.
        QApplication::processEvents(); // nothing else pending to paint
        auto *tree = Form1->VirtualStringTree1;
        // The copy is called from inside the replacement, so the real text is still delivered
        // while the requests are recorded.
        const TVSTGetTextEvent original = tree->OnGetText;
        std::vector<std::pair<TColumnIndex, std::u16string>> asked;
        tree->OnGetText = [&](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex column,
                              TVSTTextType type, WideString &text) {
            original(sender, node, column, type, text);
            asked.emplace_back(column, text.str());
        };
        // repaint() paints before it returns, so the recording is complete on the next line. A
        // strip 10 px wide and three rows high touches one column, hence three requests.
        view->viewport()->repaint(QRect(0, 0, 10, 3 * RowHeight(tree)));
        tree->OnGetText = original;
        QCOMPARE(asked.size(), std::size_t{3});
        for (const auto &[column, text] : asked) {
            QCOMPARE(column, 2);
            QVERIFY(text == u"남자");
        }
    }

    // Widths are held between 10 and 10000: 3 becomes 10, 20000 becomes 10000, and 123 is kept.
    // The form's column has to report the limited width, not the one asked for.
    void resizingAColumnStaysWithinItsBounds()
    {
        QHeaderView *header = view->header();
        header->resizeSection(0, 3);
        QCOMPARE(header->sectionSize(0), 10);
        header->resizeSection(1, 20000);
        QCOMPARE(header->sectionSize(1), 10000);
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(1).Width, 10000);
        header->resizeSection(2, 123);
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(2).Width, 123);
    }

    void tabMovesBetweenTheListAndTheButton()
    {
        // Keyboard focus is given only within an active window, so this wait has to come before
        // any focus check.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
        // The list and the button are the only stops, so Tab from the button comes round to the
        // list again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
        QVERIFY(!panel->hasFocus());
        QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    }

    // A press of any button on the list takes the focus from the button that had it.
    void aPressOnTheListTakesTheFocus()
    {
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Gives the list one row, so that the clicks below do not meet an empty list.
        Form1->Button1->Click();
        for (const Qt::MouseButton pressed : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            // Each round starts with the focus on the button; otherwise the second and third
            // button would pass on the focus won by the first.
            button->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
            QTest::mouseClick(view->viewport(), pressed, {}, QPoint(60, 5));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
            if (pressed == Qt::MiddleButton)
                QTest::keyClick(view, Qt::Key_Escape);
        }
    }

    // With both scroll bars shown, Tab still goes from the list to the button and back, and a click on a bar
    // gives the focus to the list, never to the bar.
    void theScrollBarsNeverTakeTheFocus()
    {
        QScrollBar *const bars[] = {view->verticalScrollBar(), view->horizontalScrollBar()};
        Press(100);
        // A first column three times as wide as the list forces the horizontal bar, as the 100
        // rows force the vertical one.
        view->header()->resizeSection(0, 3 * view->width());
        QTRY_VERIFY(bars[0]->isVisible() && bars[1]->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));

        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // With two stops the order is the same in both directions, from the list to the button
            // and back, so one inner loop serves Tab and Backtab.
            for (QWidget *const next : {static_cast<QWidget *>(button), static_cast<QWidget *>(view)}) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QCOMPARE(QApplication::focusWidget(), next);
            }
        }
        // Clicks on each bar are tried from both starting points: the list must keep the focus it
        // has and take it from the button.
        for (QWidget *const focused : {static_cast<QWidget *>(view), static_cast<QWidget *>(button)}) {
            for (QScrollBar *const bar : bars) {
                focused->setFocus();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
            }
        }
    }

    // A bar's thumb is as long, against its trough, as what is in sight against the whole; a click in the
    // trough past the thumb moves the list by what is in sight, across and down.
    void aBarsThumbAndTroughShowAndMoveAPage()
    {
        QScrollBar *const down = view->verticalScrollBar(), *const across = view->horizontalScrollBar();
        Press(100);
        view->header()->resizeSection(0, 3 * view->width());
        QTRY_VERIFY(down->isVisible() && across->isVisible());
        QCOMPARE(down->pageStep(), view->viewport()->height());
        QCOMPARE(across->pageStep(), view->viewport()->width());
        // The point lies 4 px before a square as long as the bar is thick, kept clear for the
        // arrow at its end. It is thus in the trough beyond the thumb, which still stands at the
        // start.
        QTest::mouseClick(down, Qt::LeftButton, {},
                          QPoint(down->width() / 2, down->height() - down->width() - 4));
        QTest::mouseClick(across, Qt::LeftButton, {},
                          QPoint(across->width() - across->height() - 4, across->height() / 2));
        QCOMPARE(down->value(), view->viewport()->height());
        QCOMPARE(across->value(), view->viewport()->width());
        // The row that was a page down is at the top.
        const int rows = view->viewport()->height() / RowHeight(Form1->VirtualStringTree1);
        // The division rounds down to the row that contains the new top edge. With a view 500 px
        // high and rows of 18 px, that is row 27, which covers 486 to 503 and so is partly
        // scrolled out.
        QCOMPARE(view->nodeAt(QPoint(5, 0)), Form1->VirtualStringTree1->GetNodeAtRow(rows));
    }

    void pressesPastTheVisibleAreaGrowTheScrollRangeOnly()
    {
        QScrollBar *bar = view->verticalScrollBar();
        Press(20);
        // Twenty rows still fit in the view, so there is nothing to scroll yet.
        QTRY_COMPARE(bar->maximum(), 0);
        Press(80);
        QTRY_COMPARE(bar->maximum(), 100 * RowHeight(Form1->VirtualStringTree1) - view->viewport()->height());
        // Rows appended out of sight must not pull the view down to them; the first row stays at
        // the top.
        QCOMPARE(bar->value(), 0);
        QCOMPARE(view->nodeAt(QPoint(30, 5)), Form1->VirtualStringTree1->GetChild(nullptr, 0));
        Press(1);
        // One more row lengthens the range by exactly one row height.
        QTRY_COMPARE(bar->maximum(), 101 * RowHeight(Form1->VirtualStringTree1) - view->viewport()->height());
        QCOMPARE(bar->value(), 0);
    }

    void aRowIsSelectedByClickAndKeys()
    {
        Press(5);
        view->setFocus();
        // Appending rows selects none of them.
        QCOMPARE(SelectedRow(), -1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->rowRect(1).center());
        QCOMPARE(SelectedRow(), 1);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(SelectedRow(), 2);
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(SelectedRow(), 4);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(SelectedRow(), 3);
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(SelectedRow(), 0);
        // Five rows are less than a page, so Page Down from row 0 stops at the last row instead of
        // going past it.
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(SelectedRow(), 4);
    }

    void anExceptionFromAHandlerIsShownAndTheLoopGoesOn()
    {
        ErrorBoxWatcher boxes;
        const TNotifyEvent original = Form1->Button1->OnClick;
        Form1->Button1->OnClick = [](TObject *) { throw Exception("전화번호부가 가득 찼습니다"); };
        QTest::mouseClick(button, Qt::LeftButton);
        Form1->Button1->OnClick = [](TObject *) { throw std::runtime_error("plain failure"); };
        QTest::mouseClick(button, Qt::LeftButton);
        // An int is neither of the exception types used before and carries no message, yet it has
        // to produce a box of its own.
        Form1->Button1->OnClick = [](TObject *) { throw 42; };
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(boxes.Texts(),
                 (std::vector<std::string>{"전화번호부가 가득 찼습니다", "plain failure", ""}));

        // With the real handler back, a single row shows that the three failing clicks added none
        // and that events are still handled.
        Form1->Button1->OnClick = original;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(Rows(), 1);
        QVERIFY(window->isVisible());
    }

    void aFailingTextRequestIsReportedAfterThePaint()
    {
        Press(3);
        ErrorBoxWatcher boxes;
        auto *tree = Form1->VirtualStringTree1;
        const TVSTGetTextEvent original = tree->OnGetText;
        tree->OnGetText = [](TBaseVirtualTree *, PVirtualNode, TColumnIndex, TVSTTextType, WideString &) {
            throw Exception("no text");
        };
        view->viewport()->repaint();
        QVERIFY(boxes.Texts().empty()); // never a modal box inside a paint
        // The handler is restored before the event loop runs again, so that later paints succeed
        // and the one report expected below comes from the forced paint.
        tree->OnGetText = original;
        // The waiting check lets the event loop run, and that is when the report appears. Although
        // the handler fails for every cell, one box is expected.
        QTRY_COMPARE(boxes.Texts(), (std::vector<std::string>{"no text"}));
        QCOMPARE(Cell(0, 0), QString("퀴마토"));
    }

    // The cell whose text fails is drawn empty, not with the text asked for before it.
    void aFailingCellIsDrawnEmpty()
    {
        Press(3);
        ErrorBoxWatcher boxes;
        auto *tree = Form1->VirtualStringTree1;
        const TVSTGetTextEvent original = tree->OnGetText;
        const PVirtualNode failing = tree->GetNodeAtRow(1);
        tree->OnGetText = [&](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex column,
                              TVSTTextType type, WideString &text) {
            // Only one cell fails and its neighbours deliver text as usual, so text left over from
            // an earlier request would be visible in it.
            if (node == failing && column == 1)
                throw Exception("no text");
            original(sender, node, column, type, text);
        };
        const QImage rows = view->viewport()->grab().toImage();
        tree->OnGetText = original;
        const QRect row = view->rowRect(1);
        const int left = view->header()->sectionViewportPosition(1);
        const QColor base = view->palette().color(QPalette::Base);
        int ink = 0;
        // The borders of the cell are left out, one pixel above and below and two at the sides, so
        // that only its inside counts. Each pixel there has to match the background colour
        // exactly.
        for (int y = row.top() + 1; y < row.bottom(); ++y)
            for (int x = left + 2; x < left + view->header()->sectionSize(1) - 2; ++x)
                ink += rows.pixelColor(x, y) != base;
        QCOMPARE(ink, 0);
        QTRY_COMPARE(boxes.Texts(), (std::vector<std::string>{"no text"}));
    }

    // A key the list uses stays with it; one it does not use goes on to the window around it.
    void keysTheListDoesNotUseGoOnToItsParent()
    {
        Press(3);
        EventCounter parent(view->parentWidget(),
                            [](QObject *, QEvent *event) { return event->type() == QEvent::KeyPress; });
        view->setFocus();
        // Qt passes a key press on to the parent when the widget ignores it, so the parent's count
        // tells whether the list used the key: none for Down, one for F5.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(parent.count, 0);
        QTest::keyClick(view, Qt::Key_F5);
        QCOMPARE(parent.count, 1);
    }

    // A click repaints the button as it goes down and up; the strip behind it
    // stays as it was drawn.
    void aClickRepaintsTheButtonNotTheStrip()
    {
        const auto paintsOf = [](QObject *watched) {
            // The inner lambda copies the pointer, so it stays valid after paintsOf has returned.
            // Comparing the receiver keeps paints of other widgets out of the count.
            return [watched](QObject *receiver, QEvent *event) {
                return receiver == watched && event->type() == QEvent::Paint;
            };
        };
        // Paints still pending from showing the window are done before the counters exist;
        // otherwise the strip's count could not be expected to be 0.
        QApplication::processEvents();
        EventCounter strip(panel, paintsOf(panel));
        EventCounter pushed(button, paintsOf(button));
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(Rows(), 1);
        // The number of paints is left open because Qt may merge updates; it matters only that
        // there was one.
        QVERIFY(pushed.count > 0);
        QCOMPARE(strip.count, 0);
    }

    void aFullRepaintAsksForTheVisibleCellsOnly()
    {
        auto *tree = Form1->VirtualStringTree1;
        // Pending paints are flushed first, so the difference between the two counter readings
        // belongs to this one repaint.
        const auto repaintCost = [&] {
            QApplication::processEvents();
            const auto before = tree->TextRequestCount();
            view->viewport()->repaint();
            return tree->TextRequestCount() - before;
        };
        Press(100);
        const auto small = repaintCost();
        QVERIFY(small > 0);
        // VisibleCells multiplies the rows in sight by all the columns, which is right only while
        // the columns fit across the view.
        QVERIFY(view->header()->length() <= view->viewport()->width());
        QCOMPARE(small, static_cast<unsigned long long>(VisibleCells()));
        Press(100000 - 100);
        QCOMPARE(Rows(), 100000);
        // A thousand times as many rows must not cost a single request more, as only the rows in
        // sight are asked for.
        QCOMPARE(repaintCost(), small);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        // At the end of the range the cut-off row is at the top instead of the bottom. With a view
        // of 50 px and rows of 18 px, three rows are in sight either way.
        QCOMPARE(repaintCost(), small);
    }
};

// The test class is declared in a source file, so its moc output has to be included below; without
// it the meta-object that Q_OBJECT declares would have no definition.
int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<WindowTest>(argc, argv);
}

#include "WindowTest.moc"
