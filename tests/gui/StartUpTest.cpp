// The program's start-up: the normal run to the window's close, and every way
// it can fail before the loop runs.
#include "app/StartUp.h"
#include "GuiTestSupport.h"
#include "forms/FormClass.h"
#include "phonebook/phonebook.h"
#include "qt/QtApplicationPeer.h"
#include "qt/QtCommandLine.h"
#include "text/AnsiCodePage.h"

#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace testing_support;

namespace {

// Runs StartUp with forms that fail in their constructors, and once with the real form until its
// window closes. Each run gets a fresh application and a watcher that collects the texts of error
// boxes. A failed start must still return 0, leave the caller's reference null and no window
// visible, and show exactly one box. The normal run is driven from a timer, because StartUp does
// not return until its loop ends.
class TFailingForm : public TForm
{
public:
    explicit TFailingForm(TComponent *Owner) : TForm(Owner) { throw Exception("창을 만들 수 없습니다"); }
};

class TThrowingForm : public TForm
{
public:
    explicit TThrowingForm(TComponent *Owner) : TForm(Owner) { throw 42; }
};

// Loads a layout by class name alone, with no text supplied; the expected message names the
// resource in capitals.
class TNoLayoutForm : public TForm
{
public:
    explicit TNoLayoutForm(TComponent *Owner) : TForm(Owner)
    {
        static const TFormClass formClass("TNoLayoutForm");
        LoadLayout(formClass);
    }
};

class TBadLayoutForm : public TForm
{
public:
    TButton *Button1 = nullptr;
    explicit TBadLayoutForm(TComponent *Owner) : TForm(Owner)
    {
        static const TFormClass formClass =
            TFormClass("TBadLayoutForm").Field("Button1", &TBadLayoutForm::Button1);
        // The misspelt key sits on the sixth line of this text, counting the opening brace as the
        // first, and the test expects both that line number and that spelling. Adding or removing
        // a line above it changes the message.
        LoadLayout(formClass,
                   R"({
  "object": "BadForm",
  "class": "TBadLayoutForm",
  "children": [
    { "object": "Button1", "class": "TButton",
      "Widht": 97 }
  ]
})",
                   "TBADLAYOUTFORM");
    }
};

// Sees itself through the reference while it is being built.
class TSelfAwareForm;
// Global so that the constructor can look at the very reference StartUp was given.
TSelfAwareForm *SelfAware = nullptr;
bool sawItselfWhileBuilding = false;
class TSelfAwareForm : public TForm
{
public:
    explicit TSelfAwareForm(TComponent *Owner) : TForm(Owner)
    {
        // Recorded before the throw, since the failed start leaves the reference null and this
        // flag is then the only trace.
        sawItselfWhileBuilding = static_cast<void *>(SelfAware) == static_cast<void *>(this);
        throw Exception("stop here");
    }
};

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT

    template <class Form> int RunStartUp(Form *&reference, std::vector<std::string> &boxTexts)
    {
        TApplication application(std::make_unique<platform::qt::QtBackend>());
        ErrorBoxWatcher boxes;
        const int code = StartUp(reference);
        // The texts are copied out while the watcher still exists.
        boxTexts = boxes.Texts();
        return code;
    }

    template <class Form> void ExpectFailure(const std::string &expectedFragment, bool exact)
    {
        // For forms that never look at their own reference, a local one is enough.
        Form *reference = nullptr;
        ExpectFailure(reference, expectedFragment, exact);
    }

    template <class Form>
    void ExpectFailure(Form *&reference, const std::string &expectedFragment, bool exact)
    {
        std::vector<std::string> texts;
        QCOMPARE(RunStartUp(reference, texts), 0);
        QCOMPARE(reference, nullptr);
        QCOMPARE(VisibleWindows(), 0);
        // Exactly one box: none would hide the failure, and two would report it twice.
        QCOMPARE(texts.size(), std::size_t{1});
        if (exact)
            QCOMPARE(texts.front(), expectedFragment);
        else
            QVERIFY2(texts.front().find(expectedFragment) != std::string::npos, texts.front().c_str());
    }

private slots:
    void runsUntilTheMainWindowCloses()
    {
        std::vector<std::string> texts;
        bool shown = false;
        bool sawWindow = false;
        bool ended = false;
        // Inside the loop only outcomes are recorded: a failed check there would
        // return before the loop is told to end, and the test would hang. What
        // cannot close the window ends the loop instead, and the checks below fail.
        QTimer::singleShot(0, [&] {
            // The timer fires once StartUp's loop is running; qWaitFor keeps handling events while
            // it waits and gives up after its time limit.
            shown = QTest::qWaitFor([] { return Form1 && Form1->Showing(); });
            if (!shown) {
                Application->Terminate();
                return;
            }
            sawWindow = VisibleWindows() == 1;
            Form1->Button1->Click();
            FormPeerOf(Form1)->Widget()->close();
            // Closing the main window must end the application by itself; Terminate() below only
            // keeps the test from hanging.
            ended = QTest::qWaitFor([] { return Application->Terminated(); });
            if (!ended)
                Application->Terminate();
        });
        QCOMPARE(RunStartUp(Form1, texts), 0);
        QVERIFY(shown);
        QVERIFY(sawWindow);
        QVERIFY2(ended, "closing the main window did not end the application");
        QVERIFY(texts.empty());
        // The application is already gone here, so the global must not keep pointing at its form.
        Form1 = nullptr;
    }

    // The program's application object converts its texts while it lives, and gives back the conversion it
    // found when it goes: none is left pointing at its backend.
    void theApplicationGivesTheTextConversionBack()
    {
        const auto inUse = [] {
            const platform::text::TextConversion *conversion = AnsiCodePage::Use(nullptr);
            AnsiCodePage::Use(conversion);
            return conversion;
        };
        const platform::text::TextConversion *before = inUse();
        {
            const auto application = QtApplication();
            QVERIFY(inUse() != nullptr);
            QVERIFY(inUse() != before);
        }
        QCOMPARE(inUse(), before);
    }

    // Qt's standard options as Qt documents them: those with a value take the next argument, with one dash
    // or two; those without leave the next argument to be an unexpected one; -style and -stylesheet also
    // take it after '=', and -qmljsdebugger only so.
    void qtsOptionsTakeTheirValuesAsQtDoes()
    {
        using platform::qt::CommandLine;
        using platform::qt::ReadCommandLine;
        const auto read = [](std::initializer_list<const char *> arguments) {
            std::vector<const char *> argv{"phonebook"};
            argv.insert(argv.end(), arguments);
            return ReadCommandLine(static_cast<int>(argv.size()), argv.data(), "1.0").action;
        };
        for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                                 "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style",
                                 "stylesheet", "display", "geometry", "title", "icon", "name"}) {
            const std::string one = std::string("-") + name, two = "-" + one;
            // A place is read by the program too, so it must be one.
            const std::string_view option(name);
            const char *value =
                option == "geometry" || option == "qwindowgeometry" ? "640x480+10+10" : "value";
            QVERIFY2(read({one.c_str(), value}) == CommandLine::Action::Run, name);
            QVERIFY2(read({two.c_str(), value}) == CommandLine::Action::Run, name);
            QVERIFY2(read({one.c_str()}) == CommandLine::Action::Error, name);
            // After '=' the value is refused as Qt would leave it, saying how the option takes it.
            const std::string joined = one + "=" + value;
            const std::vector<const char *> argv{"phonebook", joined.c_str()};
            const CommandLine withEquals = ReadCommandLine(2, argv.data(), "1.0");
            if (option == "style" || option == "stylesheet")
                QVERIFY2(withEquals.action == CommandLine::Action::Run, name);
            else
                QCOMPARE(withEquals.text,
                         "phonebook: '" + joined +
                             "' takes its value as the next argument (try 'phonebook --help')\n");
        }
        for (const char *name : {"widgetcount", "nograb", "dograb"}) {
            const std::string one = std::string("-") + name;
            QVERIFY2(read({one.c_str()}) == CommandLine::Action::Run, name);
            QVERIFY2(read({one.c_str(), "value"}) == CommandLine::Action::Error, name);
        }
        QVERIFY(read({"-style=fusion"}) == CommandLine::Action::Run);
        QVERIFY(read({"-stylesheet=a.qss"}) == CommandLine::Action::Run);
        QVERIFY(read({"-qmljsdebugger=port:1234"}) == CommandLine::Action::Run);
        QVERIFY(read({"-qmljsdebugger"}) == CommandLine::Action::Error);
        QVERIFY(read({"-qmljsdebugger", "port:1234"}) == CommandLine::Action::Error);
        QVERIFY(read({"-platform=xcb"}) == CommandLine::Action::Error);
    }

    // An end asked for before the loop runs ends that run alone: the next one runs until it is told to end.
    void anEndAskedBeforeTheLoopEndsOneRunOnly()
    {
        platform::qt::QtApplicationPeer peer;
        peer.Quit();
        peer.RunLoop();
        QObject context;
        bool ran = false;
        QTimer::singleShot(0, &context, [&] {
            ran = true;
            peer.Quit();
        });
        peer.RunLoop();
        QVERIFY(ran);
    }

    void aFormThatFailsToBuildShowsItsMessage()
    {
        ExpectFailure<TFailingForm>("창을 만들 수 없습니다", true);
    }
    // The form throws an int, which carries no message, yet a box must still appear.
    void aThrownValueThatIsNoExceptionShowsAnEmptyBox() { ExpectFailure<TThrowingForm>("", true); }
    void aMissingLayoutIsNamed() { ExpectFailure<TNoLayoutForm>("Resource TNOLAYOUTFORM not found", true); }
    void aBadLayoutNamesTheLineAndProperty()
    {
        ExpectFailure<TBadLayoutForm>("TBADLAYOUTFORM, line 6: property Widht: unknown property", false);
    }

    void theReferenceIsSetWhileTheFormIsBuilt()
    {
        // Passes the global itself, so this picks the overload that takes a reference.
        ExpectFailure(SelfAware, "stop here", true);
        QVERIFY(sawItselfWhileBuilding);
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<StartUpTest>(argc, argv);
}

#include "StartUpTest.moc"
