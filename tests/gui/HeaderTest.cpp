// The list's column header as a person sees and drags it, in-process.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"
#include "qt/QtHeaderView.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace testing_support;

// Drives the phone book's real window with synthetic mouse and key events, then compares three
// things that have to agree: the header's section geometry, the pixels it paints and the column
// settings behind it. Each run gets a fresh application and form, whose list view and header are
// looked up once and shared through the fields; a few tests add a bare header or tree of their own
// for cases the form does not offer. Drags are sent to the header's viewport, while Escape is sent
// to the list, which holds the focus. A press therefore has to be followed by at least one move
// before a picture, a new width or a cancel can be checked.
class HeaderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    // Not owned here: init looks both pointers up anew, and they are of no use once cleanup has
    // run.
    platform::qt::QtTreeView *view = nullptr;
    QHeaderView *header = nullptr;

private slots:
    // Qt Test calls this before every test function and every data row, so a column moved or
    // resized in one run cannot leak into the next.
    void init()
    {
        application = testing_support::QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        view = ViewOf(Form1->VirtualStringTree1);
        QVERIFY(view);
        header = view->header();
        // Section positions and grabbed pictures are only worth reading once the window has been
        // laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(FormPeerOf(Form1)->Widget()));
    }
    void cleanup()
    {
        application.reset();
        // Form1 is a global that outlives the application object, so it is cleared by hand before
        // the next run.
        Form1 = nullptr;
    }

    void theBandRightOfTheLastColumnIsHeader_data() { Styles(); }
    void theBandRightOfTheLastColumnIsHeader()
    {
        QFETCH(QString, styleName);
        const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        header->setStyle(style.get());
        // A face colour of the header's own: the band must take it from the header, not the application.
        QPalette face = header->palette();
        // Both roles get the same colour, so the outcome does not depend on which of them the
        // style fills the face from.
        face.setColor(QPalette::Button, QColor(150, 40, 40));
        face.setColor(QPalette::Window, QColor(150, 40, 40));
        header->setPalette(face);
        const QImage picture = header->grab().toImage();
        // setStyle takes no ownership, and the local style dies at the end of this function; the
        // header has to let go of it before any check below can return early.
        header->setStyle(nullptr);
        // length() is the summed width of the sections, so this x lies 50 pixels past the last
        // column, where no section paints.
        const int band = header->length() + 50;
        QVERIFY(band < picture.width() - 10);
        // Inside the last section, right of its label, the section is bare.
        const int bare = header->sectionViewportPosition(2) + header->sectionSize(2) - 8;
        // Compared row by row, because a style may shade the face from top to bottom. The two
        // outermost rows at each end are left out.
        for (int y = 2; y < picture.height() - 2; ++y)
            QCOMPARE(picture.pixelColor(band, y), picture.pixelColor(bare, y));
        // Without this the loop above would also pass if band and section both showed the list's
        // plain background.
        QVERIFY(picture.pixelColor(band, picture.height() / 2) != view->palette().color(QPalette::Base));
    }

    void labelsAreWhole_data() { Styles(); }
    void labelsAreWhole()
    {
        QFETCH(QString, styleName);
        const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        // The same labels in a header of the list's height and in a tall one:
        // the same rows of ink, or some were cut off.
        const auto inkRows = [&](int height) {
            // The model is declared before the header that uses it, so it is destroyed after it.
            QStandardItemModel captions(0, 3);
            captions.setHorizontalHeaderLabels({"이름", "전화번호", "성별"});
            platform::qt::QtHeaderView alone(nullptr);
            alone.setStyle(style.get());
            alone.setModel(&captions);
            alone.setFont(header->font());
            QPalette red = alone.palette();
            // Red text lets ink be told from a grey face: pure red (255, 0, 0) passes the test
            // below, a grey (200, 200, 200) does not, and a softened edge pixel (255, 190, 190)
            // still counts, as 255 > 190 + 60.
            red.setColor(QPalette::ButtonText, Qt::red);
            alone.setPalette(red);
            alone.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            alone.resize(600, height);
            const QImage picture = alone.grab().toImage();
            int rows = 0;
            for (int y = 0; y < picture.height(); ++y) {
                bool ink = false;
                // One inked pixel is enough for the row, so the scan stops there: rows are
                // counted, not pixels.
                for (int x = 0; x < 120 && !ink; ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    ink = c.red() > c.green() + 60 && c.red() > c.blue() + 60;
                }
                rows += ink ? 1 : 0;
            }
            return rows;
        };
        const int whole = inkRows(60);
        // A header that drew no text would give 0 rows at both heights and compare equal; this
        // rules that out.
        QVERIFY(whole > 6);
        QCOMPARE(inkRows(header->height()), whole);
    }

    void aDraggedColumnFollowsThePointerAndDropsAtTheEnd()
    {
        QCOMPARE(header->height(), 17);
        QWidget *area = header->viewport();
        // The distance from the section's left edge to the pointer. The picture has to keep it for
        // the whole drag: pressed at 50 and moved to 90, it stands at 40.
        const int grip = header->sectionSize(0) / 2; // pressed in the middle of "이름"
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(grip, 8));
        const int end = area->width() - 3;
        // Enough bare band must follow the last column for many of the steps to lie beyond every
        // section.
        QVERIFY(end > header->length() + 200);
        std::vector<int> steps;
        for (int x = grip + 40; x < end; x += 40)
            steps.push_back(x);
        steps.push_back(end); // at the very edge too
        for (int x : steps) {
            QTest::mouseMove(area, QPoint(x, 8));
            const QLabel *image = area->findChild<QLabel *>();
            QVERIFY(image && image->isVisible());
            QCOMPARE(image->x(), x - grip);
        }
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(end, 8));
        // Dropped past the end, logical column 0 becomes the last one shown and the other two move
        // up.
        QCOMPARE(VisualOrder(), (std::vector<int>{1, 2, 0}));
        // The move must also reach the list's own column settings, not just the Qt header.
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(0).Position, 2);
    }

    // The rows follow a column the user moves: the screen shows them in the header's new order at once.
    void theRowsFollowAMovedColumnOnTheScreen()
    {
        Form1->Button1->Click();
        QWidget *area = header->viewport();
        const QPoint grip(header->sectionSize(0) / 2, 8);
        const QImage before = OnScreen(view->viewport());
        QTest::mousePress(area, Qt::LeftButton, {}, grip);
        for (int x = grip.x() + 40; x < header->length() + 40; x += 40)
            QTest::mouseMove(area, QPoint(x, 8));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(header->length() + 40, 8));
        QCOMPARE(VisualOrder(), (std::vector<int>{1, 2, 0}));
        const QImage after = OnScreen(view->viewport());
        QVERIFY(after != before);
        // OnScreen reads what the window system holds, while grab paints afresh. Equality means no
        // part of the screen still shows the old order.
        QCOMPARE(after, view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void escapeCancelsADrag()
    {
        QWidget *area = header->viewport();
        const QPoint gender(header->sectionViewportPosition(2) + 30, 8);
        QTest::mousePress(area, Qt::LeftButton, {}, gender);
        // Two moves: the first, 100 pixels long, starts the drag, and the second carries the
        // column to the left end.
        QTest::mouseMove(area, QPoint(gender.x() - 100, 8));
        QTest::mouseMove(area, QPoint(5, 8));
        QVERIFY(area->findChild<QLabel *>()->isVisible());
        QVERIFY(view->hasFocus()); // keys go to the list, not to the header
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!area->findChild<QLabel *>()->isVisible());
        // The button is still down after Escape, so the rest of the gesture must neither revive
        // the drag nor drop the column.
        QTest::mouseMove(area, QPoint(2, 8));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(2, 8));
        QCOMPARE(VisualOrder(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(2).Position, 2);

        // The next drag is an ordinary one.
        QTest::mousePress(area, Qt::LeftButton, {}, gender);
        QTest::mouseMove(area, QPoint(gender.x() - 100, 8));
        QTest::mouseMove(area, QPoint(5, 8));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(VisualOrder(), (std::vector<int>{2, 0, 1}));
    }

    void escapeCancelsAResize()
    {
        QWidget *area = header->viewport();
        const int before = header->sectionSize(0);
        // The last pixel of column 0, one left of the boundary and so within the grip margin.
        const QPoint edge(header->sectionViewportPosition(0) + before - 1, 8);
        QTest::mousePress(area, Qt::LeftButton, {}, edge);
        QTest::mouseMove(area, edge + QPoint(60, 0));
        QCOMPARE(header->sectionSize(0), before + 60);
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(header->sectionSize(0), before);
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(0).Width, before);
        // The rest of the drag changes nothing.
        QTest::mouseMove(area, edge + QPoint(90, 0));
        QTest::mouseRelease(area, Qt::LeftButton, {}, edge + QPoint(90, 0));
        QCOMPARE(header->sectionSize(0), before);
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(0).Width, before);
    }

    // Qt's own header decides whether a press resizes or moves; the header's
    // handling of the drag past the end and of Escape must agree to the pixel.
    void aPressAtTheGripResizesAndOneBesideItMoves_data()
    {
        QTest::addColumn<int>("fromEdge");
        for (int d = -6; d <= 6; ++d)
            QTest::newRow(QByteArray::number(d).constData()) << d;
    }
    void aPressAtTheGripResizesAndOneBesideItMoves()
    {
        QFETCH(int, fromEdge);
        QWidget *area = header->viewport();
        const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
        // Keeps the rows meaningful: with a grip of 1 to 5, offset 0 always resizes, and -6 and 6
        // always move.
        QVERIFY(grip > 0 && grip < 6);
        // The first pixel of column 1. With a grip of 4, offsets -3 to 3 resize column 0, -4 picks
        // up column 0 and 4 picks up column 1.
        const int edge = header->sectionViewportPosition(1);
        const int before = header->sectionSize(0);
        const QPoint press(edge + fromEdge, 8);
        const QPoint far(area->width() - 3, 8);
        QVERIFY(far.x() > header->length() + 100);
        QTest::mousePress(area, Qt::LeftButton, {}, press);
        QTest::mouseMove(area, far);
        const QLabel *image = area->findChild<QLabel *>();
        if (std::abs(fromEdge) < grip) {
            QVERIFY(!image || !image->isVisible());
            // The width grows by the pointer's whole travel, counted from the press and not from
            // the boundary.
            QCOMPARE(header->sectionSize(0), before + far.x() - press.x());
            QTest::keyClick(view, Qt::Key_Escape);
            QCOMPARE(header->sectionSize(0), before);
        } else {
            QVERIFY(image && image->isVisible());
            // Nothing has been dropped yet, so visual and logical index are the same and the
            // result can be passed on as a logical one.
            const int pressed = header->visualIndexAt(press.x());
            QCOMPARE(image->x(), far.x() - (press.x() - header->sectionViewportPosition(pressed)));
            QCOMPARE(header->sectionSize(0), before);
        }
        QTest::mouseRelease(area, Qt::LeftButton, {}, far);
    }

    // A list without columns shows one section across its width; resizing it is no column's business.
    void resizingTheSectionOfAListWithoutColumnsIsNoError()
    {
        TVirtualStringTree tree(nullptr);
        tree.Header().Options.Include(hoVisible);
        platform::qt::QtTreeView *bare = ViewOf(&tree);
        QVERIFY(bare);
        bare->syncHeader();
        bare->resize(300, 200);
        bare->show();
        QVERIFY(QTest::qWaitForWindowExposed(bare));
        QHeaderView *only = bare->header();
        QCOMPARE(only->count(), 1);
        // It spans the list however wide the list grows, and a sync of the header keeps it so.
        QCOMPARE(only->sectionSize(0), bare->viewport()->width());
        bare->resize(500, 200);
        // Polls instead of comparing once, since the section may follow the new width only after
        // events have been handled.
        QTRY_COMPARE(only->sectionSize(0), bare->viewport()->width());
        bare->syncHeader();
        QCOMPARE(only->sectionSize(0), bare->viewport()->width());
        const int width = only->sectionSize(0);
        QVERIFY(width > 100);
        // Has to be alive before the press: a modal box opened during the drag would run its own
        // event loop, where the watcher's timer records and closes it.
        ErrorBoxWatcher boxes;
        const QPoint edge(width - 1, 8);
        QTest::mousePress(only->viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(only->viewport(), edge - QPoint(80, 0));
        QTest::mouseRelease(only->viewport(), Qt::LeftButton, {}, edge - QPoint(80, 0));
        // The drag must really take effect; otherwise the absence of an error box would prove
        // nothing.
        QCOMPARE(only->sectionSize(0), width - 80);
        QApplication::processEvents();
        QVERIFY(boxes.Texts().empty());
    }

    // The header's labels are drawn in the header's own font: a larger one makes taller letters.
    void theLabelsTakeTheHeadersFont()
    {
        TVTHeader &settings = Form1->VirtualStringTree1->Header();
        // Leaves the larger letters room, so that their height is not cut by the header's.
        settings.Height = 40;
        const auto inkRows = [&](int height) {
            settings.Font.Height = height;
            view->syncHeader();
            const QImage label = header->viewport()->grab().toImage();
            int rows = 0;
            for (int y = 0; y < label.height(); ++y) {
                bool ink = false;
                // Skips two pixels at each side of the section, so that a dark border line is not
                // counted as ink in every row.
                for (int x = 2; x < header->sectionSize(0) - 2 && !ink; ++x)
                    ink = qGray(label.pixel(x, y)) < 100;
                rows += ink;
            }
            return rows;
        };
        const int small = inkRows(-11);
        const int large = inkRows(-24);
        QVERIFY2(small >= 6 && small <= 12, qPrintable(QString::number(small)));
        // The two accepted ranges do not overlap, so a header that ignored the font setting would
        // fail one of them.
        QVERIFY2(large >= 15 && large <= 25, qPrintable(QString::number(large)));
    }

    // Widths the program sets are shown as set, outside a column's bounds too, and wider than every bound:
    // the bounds hold what the user drags.
    void aWidthTheProgramSetsStaysAsSet()
    {
        TVirtualStringTree tree(nullptr);
        tree.Header().Options.Include(hoVisible);
        tree.Header().Options.Include(hoColumnResize);
        TVirtualTreeColumn &narrow = tree.Header().AddColumn();
        // The width is set below the minimum here, and above the maximum for the next column, so
        // clamping in either direction would show up as 60 or 150.
        narrow.MinWidth = 60;
        narrow.Width = 30;
        TVirtualTreeColumn &wide = tree.Header().AddColumn();
        wide.MaxWidth = 150;
        wide.Width = 200;
        // Wider than every column's bound.
        TVirtualTreeColumn &vast = tree.Header().AddColumn();
        vast.Width = 20'000;
        platform::qt::QtTreeView *shown = ViewOf(&tree);
        QVERIFY(shown);
        shown->syncHeader();
        shown->resize(400, 200);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QHeaderView *sections = shown->header();
        QCOMPARE(sections->sectionSize(0), 30);
        QCOMPARE(sections->sectionSize(1), 200);
        QCOMPARE(sections->sectionSize(2), 20'000);
        // Read back after showing: the view must not write a corrected width into the settings
        // either.
        QCOMPARE(narrow.Width, 30);
        QCOMPARE(wide.Width, 200);
    }

private:
    // Shared by the data functions above: one run per style, its name fetched as styleName.
    static void Styles()
    {
        QTest::addColumn<QString>("styleName");
        for (const char *name : {"Fusion", "Windows"})
            QTest::newRow(name) << QString(name);
    }
    // Lists the logical column at each place from left to right: {1, 2, 0} means the first column
    // now stands last.
    std::vector<int> VisualOrder() const
    {
        std::vector<int> order;
        for (int visual = 0; visual < header->count(); ++visual)
            order.push_back(header->logicalIndex(visual));
        return order;
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<HeaderTest>(argc, argv);
}

#include "HeaderTest.moc"
