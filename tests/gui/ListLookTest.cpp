// What the list's drawing tells a person about focus and selection, in a
// light and in a dark palette, read from its pixels in-process.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"
#include "support/WcagContrast.h"

#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace testing_support;

namespace {

// As WCAG measures it (the tests' own ratio): 1 for the same colour, 21 for black on white.
double Contrast(const QColor &a, const QColor &b)
{
    const auto rgb = [](const QColor &c) {
        return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue())};
    };
    return WcagContrast(rgb(a), rgb(b));
}

// The pixel of `area` that stands out most against `background`, and by how much.
double StrongestContrast(const QImage &picture, const QRect &area, const QColor &background)
{
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(picture.pixelColor(x, y), background));
    return best;
}

QPalette DarkPalette()
{
    QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42)); // button, window
    dark.setColor(QPalette::Base, QColor(36, 36, 36));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

} // namespace

class ListLookTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    QWidget *window = nullptr;
    platform::qt::QtTreeView *view = nullptr;
    QPushButton *button = nullptr;

    void Open(const QPalette &palette, int rows)
    {
        QApplication::setPalette(palette);
        application = testing_support::QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        window = FormPeerOf(Form1)->Widget();
        view = ViewOf(Form1->VirtualStringTree1);
        button = static_cast<QPushButton *>(WidgetOf(Form1->Button1));
        QVERIFY(window && view && button);
        for (int i = 0; i < rows; ++i)
            Form1->Button1->Click();
        QVERIFY(QTest::qWaitForWindowActive(window));
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
    }
    QImage Rows() const
    {
        QApplication::processEvents();
        return view->viewport()->grab().toImage();
    }
    // The list as the screen shows it: only what was repainted has changed.
    QImage Shown() const
    {
        QApplication::processEvents();
        const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
        return view->screen()
            ->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The selected row's main cell, right of its text: only the fill shows.
    QColor SelectionFill(const QImage &rows, int row) const
    {
        return rows.pixelColor(view->header()->sectionSize(0) - 6, row * 18 + 9);
    }

private slots:
    void cleanup()
    {
        application.reset();
        Form1 = nullptr;
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void theFocusShowsBeforeAnyRowIsFocused_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty list") << 0;
        QTest::newRow("rows, none focused") << 3;
    }
    void theFocusShowsBeforeAnyRowIsFocused()
    {
        QFETCH(int, rows);
        Open(QApplication::style()->standardPalette(), rows);
        QVERIFY(!Form1->VirtualStringTree1->FocusedNode());
        const QImage focused = Shown();
        button->setFocus();
        QTRY_VERIFY(!view->hasFocus());
        const QImage unfocused = Shown();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QCOMPARE(Shown(), focused);
        // The list's frame shows it, on every side; inside, nothing changes.
        const QRect inner = view->viewport()->geometry();
        for (const QPoint &edge :
             {QPoint(0, inner.center().y()), QPoint(inner.center().x(), 0),
              QPoint(view->width() - 1, inner.center().y()), QPoint(inner.center().x(), view->height() - 1)})
            QVERIFY2(focused.pixelColor(edge) != unfocused.pixelColor(edge),
                     qPrintable(QString("%1,%2").arg(edge.x()).arg(edge.y())));
        QCOMPARE(focused.copy(inner), unfocused.copy(inner));
        if (rows > 0) {
            // A focused row shows it too, and only while the list has the focus.
            view->setFocus();
            QTRY_VERIFY(view->hasFocus());
            QTest::keyClick(view, Qt::Key_Down);
            const QImage row = Rows();
            // Dots along the focused cell's top edge, on its selection.
            const QColor fill = SelectionFill(row, 0);
            int dots = 0;
            for (int x = 18 + 2; x < view->header()->sectionSize(0) - 2; ++x)
                dots += row.pixelColor(x, 0) != fill ? 1 : 0;
            QVERIFY2(dots > 20, qPrintable(QString::number(dots)));
            button->setFocus();
            QTRY_VERIFY(!view->hasFocus());
            const QImage away = Rows();
            for (int x = 18 + 2; x < view->header()->sectionSize(0) - 2; ++x)
                QCOMPARE(away.pixelColor(x, 0), SelectionFill(away, 0));
        }
    }

    void aSelectionWithoutTheFocusLooksClearlyDifferent_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void aSelectionWithoutTheFocusLooksClearlyDifferent()
    {
        QFETCH(bool, dark);
        Open(dark ? DarkPalette() : QApplication::style()->standardPalette(), 3);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->rowRect(1).topLeft() + QPoint(40, 9));
        const QImage focused = Rows();
        button->setFocus();
        QTRY_VERIFY(!view->hasFocus());
        const QImage unfocused = Rows();
        const QColor base = view->palette().color(QPalette::Base);
        const QColor active = SelectionFill(focused, 1), inactive = SelectionFill(unfocused, 1);
        QVERIFY2(Contrast(active, inactive) >= 1.5,
                 qPrintable(QString("%1 vs %2").arg(active.name(), inactive.name())));
        QVERIFY(Contrast(inactive, base) >= 1.1);
        // Either way the selected text reads on it. Antialiased 13 px strokes never reach the full
        // text colour: the theme's white on blue measures about 2.6, its ideal about 3.7.
        const QRect text(8 + 18, 18 + 2, 60, 14);
        QVERIFY(StrongestContrast(focused, text, active) >= 2.5);
        QVERIFY(StrongestContrast(unfocused, text, inactive) >= 4.5);
    }

    void treeLinesAndHeaderReadInADarkPalette()
    {
        const auto measure = [&](const QPalette &palette, double &lines, double &header) {
            Open(palette, 3);
            const QImage rows = Rows();
            const QColor base = view->palette().color(QPalette::Base);
            // Left of the text of rows 0 to 2 only tree lines are drawn.
            lines = StrongestContrast(rows, QRect(0, 0, 18, 3 * 18), base);
            const QImage strip = view->header()->grab().toImage();
            const QColor face = strip.pixelColor(view->header()->sectionSize(0) - 6, strip.height() / 2);
            header = StrongestContrast(strip, QRect(2, 2, 40, strip.height() - 4), face);
            cleanup();
        };
        double lightLines = 0, lightHeader = 0, darkLines = 0, darkHeader = 0;
        measure(QApplication::style()->standardPalette(), lightLines, lightHeader);
        measure(DarkPalette(), darkLines, darkHeader);
        QVERIFY2(lightLines > 1.5, qPrintable(QString::number(lightLines)));
        QVERIFY2(darkLines >= lightLines, qPrintable(QString("%1 < %2").arg(darkLines).arg(lightLines)));
        QVERIFY2(darkHeader >= 4.5, qPrintable(QString::number(darkHeader)));
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<ListLookTest>(argc, argv);
}

#include "ListLookTest.moc"
