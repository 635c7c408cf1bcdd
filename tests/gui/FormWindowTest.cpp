// The form's own window, in-process: it survives being closed, shows its
// colour where no control covers it, and shows again as it did first.
#include "GuiTestSupport.h"
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "forms/Panel.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string_view>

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

    explicit TScrollForm(TComponent *owner) : TForm(owner) { LoadLayout(Class(), kLayout, "TSCROLLFORM"); }

    static const TFormClass &Class()
    {
        static const TFormClass formClass = TFormClass("TScrollForm")
                                                .Field("Big", &TScrollForm::Big)
                                                .Field("First", &TScrollForm::First)
                                                .Field("Second", &TScrollForm::Second);
        return formClass;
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

    void showingAShownFormBringsItToTheFront()
    {
        if (QGuiApplication::platformName() != "offscreen")
            QSKIP("read from the offscreen platform's answer to a raise");
        // The offscreen platform keeps no stacking order: it says so when the window is asked to the front.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        form->Show();
    }

    void showsItsColourWhereNoControlCoversIt()
    {
        // Scrolled to the far right and bottom, right of and below the panel is the form's own area.
        window->resize(700, 600);
        QTRY_COMPARE(window->size(), QSize(700, 600));
        const QImage picture = window->grab().toImage();
        QCOMPARE(picture.pixelColor(650, 550), QColor(Qt::black));
        QVERIFY(picture.pixelColor(300, 300) != QColor(Qt::black)); // the panel's own colour
    }

    // A control moved to another parent shows there as it did before: hidden stays hidden, shown stays shown.
    void aControlMovedToAnotherParentKeepsWhetherItShows()
    {
        form->Second->SetVisible(false);
        form->Second->SetParent(form.get());
        QCOMPARE(WidgetOf(form->Second)->parentWidget(), FormPeerOf(form.get())->Container());
        QVERIFY(!WidgetOf(form->Second)->isVisible());
        form->First->SetParent(form.get());
        QVERIFY(WidgetOf(form->First)->isVisible());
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
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<FormWindowTest>(argc, argv);
}

#include "FormWindowTest.moc"
