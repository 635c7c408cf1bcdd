// What the window's drawing tells a person about focus and selection, in a
// light, a dark and a high-contrast palette, and after a palette changed
// while it runs, read from its pixels in-process.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"
#include "support/WcagContrast.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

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

// White on black, as high-contrast themes give it.
QPalette HighContrastPalette()
{
    QPalette high(Qt::black, Qt::black);
    high.setColor(QPalette::Base, Qt::black);
    high.setColor(QPalette::Text, Qt::white);
    high.setColor(QPalette::WindowText, Qt::white);
    high.setColor(QPalette::ButtonText, Qt::white);
    high.setColor(QPalette::Dark, QColor(128, 128, 128));
    high.setColor(QPalette::Light, Qt::white);
    high.setColor(QPalette::Highlight, QColor(26, 235, 255));
    high.setColor(QPalette::HighlightedText, Qt::black);
    return high;
}

QColor Role(const QPalette &palette, QPalette::ColorRole role)
{
    return palette.color(QPalette::Active, role);
}

// A selection without the focus, as the rule has it: the first of these
// pairs whose fill stands 1.5:1 from the list with its text at 3:1 on it.
std::pair<QColor, QColor> UnfocusedSelection(const QPalette &p)
{
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Button, QPalette::ButtonText},
        {QPalette::Dark, QPalette::ButtonText},
        {QPalette::Dark, QPalette::Light},
        {QPalette::Light, QPalette::ButtonText}};
    for (const auto &[fill, text] : pairs)
        if (Contrast(Role(p, fill), Role(p, QPalette::Base)) >= 1.5 &&
            Contrast(Role(p, text), Role(p, fill)) >= 3.0)
            return {Role(p, fill), Role(p, text)};
    return {Role(p, QPalette::Highlight), Role(p, QPalette::HighlightedText)};
}

// Tree lines: the shadow where it stands 1.5:1 from the list, else a third
// of the way from the list's colour to its text's.
QColor Lines(const QPalette &p)
{
    const QColor base = Role(p, QPalette::Base), text = Role(p, QPalette::Text);
    if (Contrast(Role(p, QPalette::Dark), base) >= 1.5)
        return Role(p, QPalette::Dark);
    const auto third = [](int from, int to) { return from + (to - from) / 3; };
    return QColor(third(base.red(), text.red()), third(base.green(), text.green()),
                  third(base.blue(), text.blue()));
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
        const QImage focused = OnScreen(view);
        button->setFocus();
        QTRY_VERIFY(!view->hasFocus());
        const QImage unfocused = OnScreen(view);
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QCOMPARE(OnScreen(view), focused);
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

    void aSelectionWithoutTheFocusStandsApartFromTheList_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << DarkPalette();
        QTest::newRow("high contrast") << HighContrastPalette();
    }
    void aSelectionWithoutTheFocusStandsApartFromTheList()
    {
        QFETCH(QPalette, palette);
        Open(palette, 3);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->rowRect(1).topLeft() + QPoint(40, 9));
        const QImage focused = Rows();
        button->setFocus();
        QTRY_VERIFY(!view->hasFocus());
        const QImage unfocused = Rows();
        const QColor base = Role(palette, QPalette::Base);
        const QColor active = SelectionFill(focused, 1), inactive = SelectionFill(unfocused, 1);
        qInfo("selection without focus %s on %s, %.2f:1; its text %.2f:1", qPrintable(inactive.name()),
              qPrintable(base.name()), Contrast(inactive, base),
              Contrast(UnfocusedSelection(palette).second, inactive));
        QVERIFY2(active != inactive, qPrintable(active.name()));
        QVERIFY2(Contrast(inactive, base) >= 1.5,
                 qPrintable(QString("%1 on %2").arg(inactive.name(), base.name())));
        QCOMPARE(inactive.name(), UnfocusedSelection(palette).first.name());
        // Either way the selected text reads on it. Antialiased 13 px strokes never reach the full
        // text colour: the theme's white on blue measures about 2.6, its ideal about 3.7.
        const QRect text(8 + 18, 18 + 2, 60, 14);
        QVERIFY(StrongestContrast(focused, text, active) >= 2.5);
        QVERIFY(StrongestContrast(unfocused, text, inactive) >= 3.0);
    }

    // Every part against the palette's colours as the rule gives them. The
    // list has the focus, row 1 selected and focused.
    QStringList ProblemsIn(const QPalette &p) const
    {
        QStringList problems;
        const auto expect = [&](const char *part, const QColor &seen, const QColor &wanted) {
            if (seen.rgb() != wanted.rgb())
                problems << QString("%1: %2, not %3").arg(part, seen.name(), wanted.name());
        };
        const QImage rows = Rows();
        const QColor base = Role(p, QPalette::Base);
        expect("below the rows", rows.pixelColor(300, rows.height() - 3), base);
        // Left of the rows' text only tree lines, on the list's colour.
        const QColor lines = Lines(p);
        int linePixels = 0;
        for (int y = 0; y < 3 * 18; ++y)
            for (int x = 0; x < 18; ++x) {
                const QColor seen = rows.pixelColor(x, y);
                linePixels += seen.rgb() == lines.rgb();
                if (seen.rgb() != lines.rgb() && seen.rgb() != base.rgb())
                    problems << QString("tree lines at %1,%2: %3").arg(x).arg(y).arg(seen.name());
            }
        if (linePixels == 0)
            problems << "no tree line in " + lines.name();
        // Row 0's second cell against its text drawn in the same font and colours.
        const QRect cell(200, 0, 200, 18);
        QImage reference(rows.size(), rows.format());
        reference.setDevicePixelRatio(rows.devicePixelRatio());
        reference.fill(base);
        {
            QPainter painter(&reference);
            painter.setFont(view->font());
            painter.setPen(Role(p, QPalette::Text));
            painter.drawText(cell.adjusted(2, 0, -2, 0),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, "02-1234-5678");
        }
        if (rows.copy(cell) != reference.copy(cell))
            problems << "row 0's phone number differs from its text in " + Role(p, QPalette::Text).name();
        // The focused selection, its frame in the selected text's colour, the ring round the list.
        expect("selection", SelectionFill(rows, 1), Role(p, QPalette::Highlight));
        expect("the focused row's frame", rows.pixelColor(18, 18), Role(p, QPalette::HighlightedText));
        const QImage list = view->grab().toImage();
        expect("focus ring", list.pixelColor(view->frameWidth() - 1, list.height() / 2),
               Role(p, QPalette::Highlight));
        const QImage strip = WidgetOf(Form1->Panel1)->grab().toImage();
        expect("strip", strip.pixelColor(strip.width() - 10, strip.height() / 2), Role(p, QPalette::Window));
        const QImage face = button->grab().toImage();
        expect("button", face.pixelColor(face.width() - 6, face.height() / 2), Role(p, QPalette::Button));
        const QImage header = view->header()->grab().toImage();
        expect("header", header.pixelColor(470 + 40, header.height() / 2), Role(p, QPalette::Button));
        return problems;
    }

    void aPaletteChangedWhileRunningIsDrawnEverywhere()
    {
        // A style that fills its parts flat in the palette's colours, so that each reads as one.
        const QString style = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create("Windows"));
        // What the desktop gives: the style's palette over the platform's.
        const QPalette light = QApplication::palette();
        Open(light, 3);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->rowRect(1).topLeft() + QPoint(40, 9));
        QStringList problems = ProblemsIn(light);
        QVERIFY2(problems.isEmpty(), qPrintable("at start: " + problems.join("; ")));
        for (const QPalette &now : {DarkPalette(), HighContrastPalette(), light}) {
            QApplication::setPalette(now);
            problems = ProblemsIn(now);
            QVERIFY2(problems.isEmpty(),
                     qPrintable(Role(now, QPalette::Base).name() + ": " + problems.join("; ")));
            // The focus elsewhere: the selection as the rule has it, the ring gone.
            button->setFocus();
            QTRY_VERIFY(!view->hasFocus());
            QCOMPARE(SelectionFill(Rows(), 1).name(), UnfocusedSelection(now).first.name());
            const QImage list = view->grab().toImage();
            QVERIFY(list.pixelColor(view->frameWidth() - 1, list.height() / 2).rgb() !=
                    Role(now, QPalette::Highlight).rgb());
            view->setFocus();
            QTRY_VERIFY(view->hasFocus());
        }
        cleanup();
        QApplication::setStyle(style);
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
        QVERIFY2(lightLines >= 1.5, qPrintable(QString::number(lightLines)));
        QVERIFY2(darkLines >= 1.5, qPrintable(QString::number(darkLines)));
        QVERIFY2(darkHeader >= 4.5, qPrintable(QString::number(darkHeader)));
    }

    // The list's own colour fills it and its font's colour draws the text, plain colours and system ones
    // alike: these are the list's, not the palette's.
    void theDeclaredColoursFillTheListAndDrawItsText_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("textColour");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("ink");
        const QPalette standard = QApplication::style()->standardPalette();
        QTest::newRow("plain") << 0x00FFFF << 0xFF0000 << QColor(255, 255, 0) << QColor(0, 0, 255);
        QTest::newRow("system, swapped") << int{clWindowText} << int{clWindow}
                                         << Role(standard, QPalette::Text) << Role(standard, QPalette::Base);
    }
    void theDeclaredColoursFillTheListAndDrawItsText()
    {
        QFETCH(int, colour);
        QFETCH(int, textColour);
        QFETCH(QColor, fill);
        QFETCH(QColor, ink);
        Open(QApplication::style()->standardPalette(), 1);
        auto *tree = Form1->VirtualStringTree1;
        // Read off the screen, one change at a time: the list, painted before, must paint itself again.
        tree->SetColor(colour);
        QCOMPARE(OnScreen(view->viewport()).pixelColor(100, 3 * 18 + 9).name(), fill.name());
        TFont font = tree->Font();
        font.Color = textColour;
        tree->SetFont(font);
        const QImage rows = OnScreen(view->viewport());
        QCOMPARE(rows.pixelColor(100, 3 * 18 + 9).name(), fill.name());
        // Smoothed, a stroke's pixels lie between the fill and the ink: how far along, or -1 off that line.
        const auto along = [&](const QColor &c) {
            const std::array<int, 3> from{fill.red(), fill.green(), fill.blue()};
            const std::array<int, 3> to{ink.red(), ink.green(), ink.blue()};
            const std::array<int, 3> seen{c.red(), c.green(), c.blue()};
            std::size_t widest = 0;
            for (std::size_t k = 1; k < 3; ++k)
                if (std::abs(to[k] - from[k]) > std::abs(to[widest] - from[widest]))
                    widest = k;
            const double t = double(seen[widest] - from[widest]) / (to[widest] - from[widest]);
            for (std::size_t k = 0; k < 3; ++k)
                if (std::abs(from[k] + t * (to[k] - from[k]) - seen[k]) > 12)
                    return -1.0;
            return t;
        };
        // The first cell's text, right of the tree lines.
        double deepest = -1;
        for (int y = 1; y < 17; ++y)
            for (int x = 18 + 2; x < view->header()->sectionSize(0) - 2; ++x)
                deepest = std::max(deepest, along(rows.pixelColor(x, y)));
        QVERIFY2(deepest >= 0.6,
                 qPrintable(QString("the text is drawn %1 of the way to %2").arg(deepest).arg(ink.name())));
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<ListLookTest>(argc, argv);
}

#include "ListLookTest.moc"
