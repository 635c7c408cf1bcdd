// The form's own window, in-process: it survives being closed, shows its
// colour where no control covers it, its controls show where they are
// moved, and it shows again as it did first.
#include "GuiTestSupport.h"
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "forms/Panel.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

using namespace testing_support;

namespace {

// A 600×500 panel with two buttons, in a black form.
constexpr std::string_view kLayout = R"({
  "object": "ScrollForm", "class": "TScrollForm", "Left": 10, "Top": 10,
  "ClientWidth": 300, "ClientHeight": 200, "Color": "clBlack",
  "children": [
    { "object": "Big", "class": "TPanel", "Left": 0, "Top": 0, "Width": 600, "Height": 500,
      "children": [
        { "object": "First", "class": "TButton", "Left": 8, "Top": 8, "Width": 80, "Height": 24,
          "TabOrder": 0 },
        { "object": "Second", "class": "TButton", "Left": 100, "Top": 8, "Width": 80, "Height": 24,
          "TabOrder": 1 } ] }
  ]
})";

class TScrollForm : public TForm
{
public:
    TPanel *Big = nullptr;
    TButton *First = nullptr;
    TButton *Second = nullptr;

    explicit TScrollForm(TComponent *owner, std::string_view layout = kLayout) : TForm(owner)
    {
        LoadLayout(Class(), layout, "TSCROLLFORM");
    }

    static const TFormClass &Class()
    {
        static const TFormClass formClass = TFormClass("TScrollForm")
                                                .Field("Big", &TScrollForm::Big)
                                                .Field("First", &TScrollForm::First)
                                                .Field("Second", &TScrollForm::Second);
        return formClass;
    }
};

// Three buttons made in one order and tabbed in another: A, then C, then B.
constexpr std::string_view kTabLayout = R"({
  "object": "TabForm", "class": "TTabForm", "Left": 10, "Top": 10, "ClientWidth": 300, "ClientHeight": 60,
  "children": [
    { "object": "A", "class": "TButton", "Left": 8, "Top": 8, "Width": 80, "Height": 24, "TabOrder": 0 },
    { "object": "B", "class": "TButton", "Left": 100, "Top": 8, "Width": 80, "Height": 24, "TabOrder": 2 },
    { "object": "C", "class": "TButton", "Left": 200, "Top": 8, "Width": 80, "Height": 24, "TabOrder": 1 }
  ]
})";

class TTabForm : public TForm
{
public:
    TButton *A = nullptr;
    TButton *B = nullptr;
    TButton *C = nullptr;

    explicit TTabForm(TComponent *owner) : TForm(owner)
    {
        static const TFormClass formClass =
            TFormClass("TTabForm").Field("A", &TTabForm::A).Field("B", &TTabForm::B).Field("C", &TTabForm::C);
        LoadLayout(formClass, kTabLayout, "TTABFORM");
    }
};

} // namespace

class FormWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    std::unique_ptr<TScrollForm> form;
    QWidget *window = nullptr;

private slots:
    void init()
    {
        application = QtApplication();
        form = std::make_unique<TScrollForm>(Application);
        form->Show();
        window = FormPeerOf(form.get())->Widget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup()
    {
        form.reset();
        application.reset();
    }

    void closingHidesTheWindowAndKeepsIt()
    {
        const QPointer<QWidget> kept = window;
        QVERIFY(window->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY2(kept, "the form owns its window: closing it must not delete it");
        QVERIFY(!form->Showing());
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(kept));
    }

    void aWindowAskedForPastTheScreenIsFittedBeforeItFirstShows()
    {
        // Fitted only once it is exposed, the window would first appear where it did not fit.
        TScrollForm far(Application);
        const QRect area = window->screen()->availableGeometry();
        far.SetBounds({area.right() - 100, area.bottom() - 80, 300, 200});
        far.Show();
        // Unframed as yet, its frame is its client area; the frame the window system adds is fitted later.
        const QPoint at = FormPeerOf(&far)->Widget()->frameGeometry().topLeft();
        QVERIFY2(area.contains(QRect(at, QSize(300, 200))),
                 qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
    }

    // Showing a form that shows already behind another makes it the active window.
    void showingAShownFormMakesItActive()
    {
        TTabForm other(Application);
        other.Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPeerOf(&other)->Widget()));
        form->Show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        other.Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPeerOf(&other)->Widget()));
    }

    // Tab and Shift+Tab go round the controls in their tab order, not in the order they were made.
    void tabGoesRoundInTheTabOrder()
    {
        TTabForm tabbed(Application);
        tabbed.Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPeerOf(&tabbed)->Widget()));
        QTRY_VERIFY(tabbed.A->Focused());
        const struct
        {
            Qt::Key key;
            TButton *TTabForm::*next;
        } steps[] = {{Qt::Key_Tab, &TTabForm::C},     {Qt::Key_Tab, &TTabForm::B},
                     {Qt::Key_Tab, &TTabForm::A},     {Qt::Key_Backtab, &TTabForm::B},
                     {Qt::Key_Backtab, &TTabForm::C}, {Qt::Key_Backtab, &TTabForm::A}};
        for (const auto &step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key);
            QTRY_VERIFY((tabbed.*step.next)->Focused());
        }
    }

    // A shown window the program makes larger, or moves off every screen, stays whole on the screen: it
    // moves as little as that needs.
    void aShownWindowMadeLargerStaysOnTheScreen()
    {
        const QRect area = window->screen()->availableGeometry();
        const QPoint near(area.right() - 400, area.bottom() - 300);
        form->SetBounds({near.x(), near.y(), 300, 200});
        QTRY_COMPARE(window->frameGeometry().topLeft(), near);
        form->SetBounds({near.x(), near.y(), 600, 450});
        QTRY_VERIFY2(area.contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("the frame at %1,%2")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())));
        QCOMPARE(window->frameGeometry().bottomRight(), area.bottomRight());
        // Asked for off every screen, it comes onto the one it is on.
        form->SetBounds({-5000, -5000, 300, 200});
        QTRY_COMPARE(window->frameGeometry().topLeft(), area.topLeft());
    }

    void showingAShownFormBringsItToTheFront()
    {
        if (QGuiApplication::platformName() != "offscreen")
            QSKIP("read from the offscreen platform's answer to a raise");
        // The offscreen platform keeps no stacking order: it says so when the window is asked to the front.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        form->Show();
    }

    void onlyTheControlWithTheFocusSaysItHasIt()
    {
        for (TButton *button : {form->First, form->Second}) {
            button->SetFocus();
            QTRY_VERIFY(button->Focused());
            QCOMPARE(form->First->Focused(), button == form->First);
            QCOMPARE(form->Second->Focused(), button == form->Second);
            QVERIFY(!form->Big->Focused());
        }
    }

    // A window shown without a focused control gives the focus to its first tab stop, and Tab goes on in
    // the tab order, whatever order the controls were made in.
    void aWindowComingUpFocusesItsFirstTabStop()
    {
        std::string swapped(kLayout);
        for (const auto &[from, to] : {std::pair{"\"TabOrder\": 0", "\"TabOrder\": 9"},
                                       std::pair{"\"TabOrder\": 1", "\"TabOrder\": 0"}})
            swapped.replace(swapped.find(from), std::string_view(from).size(), to);
        TScrollForm later(Application, swapped);
        later.Show();
        QWidget *shown = FormPeerOf(&later)->Widget();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTRY_VERIFY(later.Second->Focused());
        QVERIFY(!later.First->Focused());
        // Tab follows the tab order too, not the order of making.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(later.First->Focused());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_VERIFY(later.Second->Focused());
    }

    void aControlMovedToAnotherParentKeepsWhetherItShows_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void aControlMovedToAnotherParentKeepsWhetherItShows()
    {
        QFETCH(bool, visible);
        form->Second->SetVisible(visible);
        form->Second->SetParent(form.get());
        QWidget *button = WidgetOf(form->Second);
        QCOMPARE(button->parentWidget(), FormPeerOf(form.get())->Container());
        QCOMPARE(button->isVisible(), visible);
        // Taken off every parent, it shows nowhere; put back, as before.
        form->Second->SetParent(nullptr);
        QVERIFY(!button->isVisible());
        form->Second->SetParent(form->Big);
        QCOMPARE(button->parentWidget(), WidgetOf(form->Big));
        QCOMPARE(button->isVisible(), visible);
    }

    // What the screen shows of `widget` at `at`: only what was repainted has changed.
    QColor Shown(QWidget *widget, QPoint at) const
    {
        // Repaints wait for the platform's next frame.
        QTest::qWait(50);
        const QPoint place = widget->mapTo(window, at);
        return window->screen()
            ->grabWindow(window->winId(), place.x(), place.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
    }

    void aColourSetWhileRunningIsShownAndAPaletteChangeFollowed()
    {
        // Flat fills in the palette's colours, so that a button's face reads as one colour.
        const QString style = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create("Windows"));
        QWidget *panel = WidgetOf(form->Big);
        QWidget *button = WidgetOf(form->First);
        const QPoint inPanel(150, 100), inButton(button->width() - 5, button->height() / 2);
        QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42));
        dark.setColor(QPalette::Base, QColor(36, 36, 36));
        const QPalette initial = QApplication::palette();
        const struct
        {
            const char *name;
            TColor panel, button;
            QColor panelShows, buttonShows, panelInDark, buttonInDark;
        } cases[] = {
            {"the list's system colour", clWindow, clBtnFace, initial.color(QPalette::Base),
             initial.color(QPalette::Button), QColor(36, 36, 36), QColor(53, 53, 53)},
            {"plain colours", 0x0000FF, 0x00FF00, Qt::red, Qt::green, Qt::red, Qt::green},
            {"other plain colours", 0x00FF00, 0x0000FF, Qt::green, Qt::red, Qt::green, Qt::red},
            {"the face again", clBtnFace, clBtnFace, initial.color(QPalette::Window),
             initial.color(QPalette::Button), QColor(42, 42, 42), QColor(53, 53, 53)},
        };
        QStringList problems;
        const auto expect = [&](const char *what, const QColor &seen, const QColor &wanted) {
            if (seen.rgb() != wanted.rgb())
                problems << QString("%1: %2, not %3").arg(what, seen.name(), wanted.name());
        };
        for (const auto &c : cases) {
            form->Big->SetColor(c.panel);
            form->First->SetColor(c.button);
            expect((c.name + QString(", panel")).toUtf8(), Shown(panel, inPanel), c.panelShows);
            expect((c.name + QString(", button")).toUtf8(), Shown(button, inButton), c.buttonShows);
            QApplication::setPalette(dark);
            expect((c.name + QString(", panel in the dark palette")).toUtf8(), Shown(panel, inPanel),
                   c.panelInDark);
            expect((c.name + QString(", button in the dark palette")).toUtf8(), Shown(button, inButton),
                   c.buttonInDark);
            QApplication::setPalette(initial);
        }
        QApplication::setStyle(style);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void showsItsColourWhereNoControlCoversIt_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("plain") << int{clBlack} << QColor(Qt::black);
        QTest::newRow("system") << int{clWindow} << QApplication::palette().color(QPalette::Base);
    }
    void showsItsColourWhereNoControlCoversIt()
    {
        QFETCH(int, colour);
        QFETCH(QColor, shown);
        form->SetColor(colour);
        // Scrolled to the far right and bottom, right of and below the panel is the form's own area.
        window->resize(700, 600);
        QTRY_COMPARE(window->size(), QSize(700, 600));
        const QImage picture = window->grab().toImage();
        QCOMPARE(picture.pixelColor(650, 550), shown);
        QVERIFY(picture.pixelColor(300, 300) != shown); // the panel's own colour
    }

    // A style sheet for the whole program, even of one rule, stops palettes from passing down to children:
    // the form's colour must still reach what it holds.
    void showsItsColourUnderAStyleSheet()
    {
        qApp->setStyleSheet("QPushButton { }");
        const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        TScrollForm styled(Application);
        styled.Show();
        QWidget *styledWindow = FormPeerOf(&styled)->Widget();
        QVERIFY(QTest::qWaitForWindowExposed(styledWindow));
        styledWindow->resize(700, 600);
        QTRY_COMPARE(styledWindow->size(), QSize(700, 600));
        QCOMPARE(styledWindow->grab().toImage().pixelColor(650, 550), QColor(Qt::black));
    }

    // Shown again and again, the window is fitted and given its icon once per showing, by a watcher that
    // goes when done, and the icon is decoded once.
    void showingAgainLeavesNothingBehind()
    {
        QWindow *handle = window->windowHandle();
        QVERIFY(handle);
        QTRY_VERIFY(!window->windowIcon().isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qsizetype children = handle->children().size();
        const qint64 icon = window->windowIcon().cacheKey();
        for (int i = 0; i < 5; ++i) {
            form->Hide();
            form->Show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(handle->children().size(), children);
        QCOMPARE(window->windowIcon().cacheKey(), icon);
    }

    // A picture given once the window is up is its icon at once, not at a next showing.
    void anIconGivenToAShownWindowIsItsIconAtOnce()
    {
        QTRY_VERIFY(!window->windowIcon().isNull());
        QImage picture(40, 40, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        FormPeerOf(form.get())
            ->SetIcon(std::span(reinterpret_cast<const unsigned char *>(png.constData()),
                                static_cast<std::size_t>(png.size())));
        QCOMPARE(window->windowIcon().availableSizes(), QList<QSize>{QSize(40, 40)});
        QCOMPARE(window->windowIcon().pixmap(40, 40).toImage().pixelColor(20, 20), QColor(Qt::red));
    }

    // An icon given on the command line is the first window's, which Qt gives it; a window opened later
    // has the program's own.
    void aGivenIconIsTheFirstWindowsOnly()
    {
        form.reset();
        application.reset();
        const QIcon programs = QApplication::windowIcon();
        QPixmap given(20, 20);
        given.fill(Qt::red);
        QApplication::setWindowIcon(QIcon(given));
        const auto restore = qScopeGuard([&] { QApplication::setWindowIcon(programs); });
        application =
            std::make_unique<TApplication>(std::make_unique<platform::qt::QtBackend>(std::nullopt, true));
        form = std::make_unique<TScrollForm>(Application);
        TScrollForm later(Application);
        form->Show();
        later.Show();
        QWidget *first = FormPeerOf(form.get())->Widget();
        QWidget *second = FormPeerOf(&later)->Widget();
        QVERIFY(QTest::qWaitForWindowExposed(first) && QTest::qWaitForWindowExposed(second));
        const QList<QSize> ownSizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
        QTRY_COMPARE(second->windowIcon().availableSizes(), ownSizes);
        QCOMPARE(first->windowIcon().availableSizes(), QList<QSize>{QSize(20, 20)});
    }

    // A window that never gets a frame is placed once its wait for one is over, and then nothing more
    // polls for it.
    void aWindowWithoutAFrameStopsWaitingForOne()
    {
        TScrollForm bare(Application);
        QWidget *shown = FormPeerOf(&bare)->Widget();
        shown->setWindowFlag(Qt::FramelessWindowHint);
        bare.Show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->frameGeometry(), shown->geometry());
        // The wait for a frame is two seconds: within ten, a stretch of 300 ms comes without a poll.
        EventCounter polls(QCoreApplication::instance(), [](QObject *receiver, QEvent *event) {
            return event->type() == QEvent::Timer &&
                   std::string_view(receiver->metaObject()->className()) == "QSingleShotTimer";
        });
        bool quiet = false;
        for (int stretch = 0; stretch < 33 && !quiet; ++stretch) {
            polls.count = 0;
            QTest::qWait(300);
            quiet = polls.count == 0;
        }
        QVERIFY2(quiet, "the window still polls for a frame after ten seconds");
    }

    // Counted from the screen's right, the place takes the frame's width as soon as the window is up: the
    // frame is known at the first exposure, and nothing waits for it.
    void aPlaceFromTheRightTakesTheFrameAtOnce()
    {
        form.reset();
        application.reset();
        application = std::make_unique<TApplication>(std::make_unique<platform::qt::QtBackend>(
            platform::qt::UserPosition{10, 20, true, false}, false));
        form = std::make_unique<TScrollForm>(Application);
        form->Show();
        QWidget *shown = FormPeerOf(form.get())->Widget();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QApplication::processEvents();
        const QRect desktop = shown->screen()->virtualGeometry();
        QVERIFY(shown->frameGeometry() != shown->geometry());
        QCOMPARE(shown->frameGeometry().right(), desktop.right() - 10);
        QCOMPARE(shown->frameGeometry().top(), 20);
    }

    // The place given on the command line is the first showing's: once the program moves the window,
    // hiding and showing it again keeps the program's place.
    void theUsersPlaceIsTheFirstShowingsOnly()
    {
        form.reset();
        application.reset();
        application = std::make_unique<TApplication>(
            std::make_unique<platform::qt::QtBackend>(platform::qt::UserPosition{100, 120}, false));
        form = std::make_unique<TScrollForm>(Application);
        form->Show();
        QWidget *window = FormPeerOf(form.get())->Widget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->frameGeometry().topLeft(), QPoint(100, 120));
        // The placement is done once the icon it hands on is set.
        QTRY_VERIFY(!window->windowIcon().isNull());
        form->SetBounds({300, 200, form->Width(), form->Height()});
        QTRY_COMPARE(window->frameGeometry().topLeft(), QPoint(300, 200));
        form->Hide();
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(100);
        QCOMPARE(window->frameGeometry().topLeft(), QPoint(300, 200));
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<FormWindowTest>(argc, argv);
}

#include "FormWindowTest.moc"
