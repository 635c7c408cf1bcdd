// The list's nested rows as an MSAA client reads them, in this process: the
// object the system hands out for the window, rows expanded and collapsed by
// key, and the focus events in the order a reader follows them.
#include "../MsaaReading.h"
#include "PhonebookWindow.h"
#include "behaviour/ViewBehaviourTable.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

using msaa::Child;

class AccessibleTree : public PhonebookWindow
{
protected:
    void SetUp() override
    {
        Rebuild([](TVirtualStringTree &tree) { behaviour::InstallFixture(tree); });
        FitRowsArea(behaviour::FixtureWidth, behaviour::FixtureHeight);
        ::SetFocus(Driver().Window());
        Driver().Settle();
        ASSERT_EQ(::AccessibleObjectFromWindow(Driver().Window(), static_cast<DWORD>(OBJID_CLIENT),
                                               IID_IAccessible, reinterpret_cast<void **>(&list_)),
                  S_OK);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override
    {
        if (list_)
            list_->Release();
        PhonebookWindow::TearDown();
    }

    long State(long id) const { return msaa::Integer(list_, &IAccessible::get_accState, id); }
    long Count() const
    {
        long count = -1;
        list_->get_accChildCount(&count);
        return count;
    }
    std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR *), long id) const
    {
        return msaa::Text(list_, get, id);
    }

    IAccessible *list_ = nullptr;
};

// Row 2 (child id 2) is the fixture's node with children: "Item 1".
TEST_F(AccessibleTree, RowsExpandedAndCollapsedByKeyReadBackTheirState)
{
    Driver().Key(VK_DOWN);
    Driver().Key(VK_DOWN);
    EXPECT_EQ(Text(&IAccessible::get_accName, 2), L"Item 1");
    const long collapsed = State(2);
    EXPECT_TRUE(collapsed & STATE_SYSTEM_COLLAPSED);
    EXPECT_FALSE(collapsed & STATE_SYSTEM_EXPANDED);
    EXPECT_TRUE((collapsed & STATE_SYSTEM_FOCUSED) && (collapsed & STATE_SYSTEM_SELECTED));
    EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, 2), L"Expand");
    const long leaf = State(1);
    EXPECT_FALSE(leaf & (STATE_SYSTEM_COLLAPSED | STATE_SYSTEM_EXPANDED));
    EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, 1), L"Select");

    Driver().Key(VK_RIGHT);
    const long expanded = State(2);
    EXPECT_TRUE(expanded & STATE_SYSTEM_EXPANDED);
    EXPECT_FALSE(expanded & STATE_SYSTEM_COLLAPSED);
    EXPECT_EQ(Count(), behaviour::FixtureRoots + 3);
    EXPECT_EQ(Text(&IAccessible::get_accName, 3), L"Item 2");
    EXPECT_EQ(Text(&IAccessible::get_accDescription, 3), L"전화번호: 02-555-2, 성별: G2");
    EXPECT_TRUE(State(3) & STATE_SYSTEM_COLLAPSED); // the child that has children of its own
    EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, 2), L"Collapse");

    Driver().Key(VK_LEFT);
    EXPECT_TRUE(State(2) & STATE_SYSTEM_COLLAPSED);
    EXPECT_FALSE(State(2) & STATE_SYSTEM_EXPANDED);
    EXPECT_EQ(Count(), behaviour::FixtureRoots);

    // A reader's default action toggles as the key does, and is drawn so.
    EXPECT_EQ(
        Driver().After([&] { EXPECT_EQ(list_->accDoDefaultAction(Child(2)), S_OK); }).repaintedRows.count(1),
        1u);
    EXPECT_TRUE(State(2) & STATE_SYSTEM_EXPANDED);
    EXPECT_EQ(Count(), behaviour::FixtureRoots + 3);
    EXPECT_TRUE(State(12) & STATE_SYSTEM_OFFSCREEN);
    EXPECT_FALSE(State(10) & STATE_SYSTEM_OFFSCREEN);
}

// What a reader hears as the list takes the focus, in order; and where the
// list's own WM_SETFOCUS ended, after which the system may announce the list.
struct Heard
{
    LONG child; // CHILDID_SELF for the list; -1: WM_SETFOCUS returned
};
std::vector<Heard> heard;
HWND heardList = nullptr;

void CALLBACK OnFocusEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (event == EVENT_OBJECT_FOCUS && window == heardList && object == OBJID_CLIENT)
        heard.push_back({child});
}

LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const auto &message = *reinterpret_cast<const CWPRETSTRUCT *>(lParam);
    if (code == HC_ACTION && message.hwnd == heardList && message.message == WM_SETFOCUS)
        heard.push_back({-1});
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string Sequence()
{
    std::string out;
    for (const Heard &h : heard)
        out += (out.empty() ? "" : ", ") + (h.child == -1             ? std::string("WM_SETFOCUS done")
                                            : h.child == CHILDID_SELF ? std::string("list")
                                                                      : "row " + std::to_string(h.child));
    return out;
}

// Coming into the list, a reader must land on the row: its focus event comes
// after the list's, wherever around WM_SETFOCUS the system raises that one.
TEST_F(AccessibleTree, TheRowIsAnnouncedAfterTheListTakesTheFocus)
{
    heardList = Driver().Window();
    HWINEVENTHOOK events =
        ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, ::GetModuleHandleW(nullptr), OnFocusEvent,
                          ::GetCurrentProcessId(), ::GetCurrentThreadId(), WINEVENT_INCONTEXT);
    HHOOK messages = ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(events && messages);
    const HWND button = WindowOf(*Form1->Button1);
    const struct
    {
        const char *what;
        std::function<void()> enter;
        LONG row; // the child id that ends up focused
    } ways[] = {
        // What Tab does: the next stop takes the focus.
        {"Tab into the list", [&] { ::SetFocus(Driver().Window()); }, 1},
        {"accSelect", [&] { list_->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(3)); }, 3},
    };
    Driver().Key(VK_DOWN);
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        ::SetFocus(button);
        Driver().Settle();
        heard.clear();
        Driver().After(way.enter);
        const LONG row = way.row;
        std::size_t done = heard.size(), rowAt = heard.size(), lastList = 0;
        bool list = false;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            if (heard[i].child == -1 && done == heard.size())
                done = i;
            if (heard[i].child == row && rowAt == heard.size())
                rowAt = i;
            if (heard[i].child == CHILDID_SELF) {
                list = true;
                lastList = i;
            }
        }
        EXPECT_TRUE(list) << Sequence();
        EXPECT_LT(done, rowAt) << Sequence();
        EXPECT_LT(lastList, rowAt) << Sequence();
        EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [&](const Heard &h) { return h.child == row; }),
                  1)
            << Sequence();
    }
    ::UnhookWindowsHookEx(messages);
    ::UnhookWinEvent(events);
    heardList = nullptr;
}

// The texts of the error boxes that open on this thread, each closed as it
// opens, as a person would.
std::vector<std::wstring> boxes;

LRESULT CALLBACK CloseErrorBox(int code, WPARAM wParam, LPARAM lParam)
{
    // Once the box is set up, its text is in place.
    const auto &message = *reinterpret_cast<const CWPRETSTRUCT *>(lParam);
    wchar_t kind[16] = {};
    if (code == HC_ACTION && message.message == WM_INITDIALOG && ::GetClassNameW(message.hwnd, kind, 16) &&
        std::wstring(kind) == L"#32770") {
        std::wstring said;
        for (HWND part = ::GetWindow(message.hwnd, GW_CHILD); part; part = ::GetWindow(part, GW_HWNDNEXT)) {
            wchar_t text[256] = {};
            if (::GetClassNameW(part, kind, 16) && ::lstrcmpiW(kind, L"Static") == 0 &&
                ::GetWindowTextW(part, text, 256) > 0)
                said += text;
        }
        boxes.push_back(said);
        ::PostMessageW(message.hwnd, WM_COMMAND, IDOK, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A reader's call must not open a box inside it: texts that fail read as
// nothing, and the failure is reported once, after the call, however many
// texts failed.
TEST_F(AccessibleTree, AFailingTextIsReportedOnceAfterTheReadersCalls)
{
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, CloseErrorBox, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    Driver().Settle();
    boxes.clear();
    const TVSTGetTextEvent original = Tree().OnGetText;
    Tree().OnGetText = [](TBaseVirtualTree *, PVirtualNode, TColumnIndex, TVSTTextType, WideString &) {
        throw Exception("no text");
    };
    EXPECT_EQ(Text(&IAccessible::get_accName, 1), L"<none>");
    EXPECT_EQ(Text(&IAccessible::get_accName, 2), L"<none>");
    EXPECT_EQ(Text(&IAccessible::get_accDescription, 2), L"<none>");
    EXPECT_TRUE(boxes.empty());
    Tree().OnGetText = original;
    Driver().Settle();
    Driver().Settle();
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"no text"});
    EXPECT_EQ(Text(&IAccessible::get_accName, 2), L"Item 1");
}

} // namespace

namespace {

// A reader asked to remove the focused row from the selection leaves no row
// selected; asked for a row that is not selected, it changes nothing.
TEST_F(AccessibleTree, RemovingTheSelectionLeavesNoRowSelected)
{
    Driver().Key(VK_DOWN);
    ASSERT_TRUE(State(1) & STATE_SYSTEM_SELECTED);
    EXPECT_EQ(list_->accSelect(SELFLAG_REMOVESELECTION, Child(2)), S_OK);
    EXPECT_TRUE(State(1) & STATE_SYSTEM_SELECTED);
    EXPECT_EQ(list_->accSelect(SELFLAG_REMOVESELECTION, Child(1)), S_OK);
    Driver().Settle();
    EXPECT_FALSE(State(1) & STATE_SYSTEM_SELECTED);
    VARIANT selection{};
    EXPECT_EQ(list_->get_accSelection(&selection), S_FALSE);
    EXPECT_EQ(selection.vt, VT_EMPTY);
}

// A client that passes no place for one of the four figures is refused, and
// nothing is written through it.
TEST_F(AccessibleTree, ARowsLocationWithoutAPlaceForAFigureIsRefused)
{
    for (int missing = 0; missing < 4; ++missing) {
        SCOPED_TRACE(missing);
        long figures[4] = {-1, -1, -1, -1};
        long *places[4] = {&figures[0], &figures[1], &figures[2], &figures[3]};
        places[missing] = nullptr;
        EXPECT_EQ(list_->accLocation(places[0], places[1], places[2], places[3], Child(1)), E_POINTER);
    }
}

// A client that asks for type information is told there is none; one that gives no place for the count is
// refused.
TEST_F(AccessibleTree, ItOffersNoTypeInformation)
{
    UINT count = 7;
    EXPECT_EQ(list_->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(list_->GetTypeInfoCount(nullptr), E_POINTER);
}

std::vector<HWND> reordered;

void CALLBACK OnReorder(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (event == EVENT_OBJECT_REORDER && object == OBJID_CLIENT && child == CHILDID_SELF)
        reordered.push_back(window);
}

// Whatever changes the rows a reader counts, it hears of once.
TEST_F(AccessibleTree, EveryChangeOfTheRowsTellsAReaderOnce)
{
    HWINEVENTHOOK hook =
        ::SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, ::GetModuleHandleW(nullptr), OnReorder,
                          ::GetCurrentProcessId(), ::GetCurrentThreadId(), WINEVENT_INCONTEXT);
    ASSERT_TRUE(hook);
    const struct
    {
        const char *what;
        std::function<void()> change;
        long rows;
    } changes[] = {
        {"a row expanded", [&] { Driver().Key(VK_DOWN), Driver().Key(VK_DOWN), Driver().Key(VK_RIGHT); },
         behaviour::FixtureRoots + 3},
        {"a row collapsed", [&] { Driver().Key(VK_LEFT); }, behaviour::FixtureRoots},
        {"a row added", [&] { Tree().AddChild(nullptr); }, behaviour::FixtureRoots + 1},
        {"the rows sorted",
         [&] {
             Tree().OnCompareNodes = [](TBaseVirtualTree *, PVirtualNode a, PVirtualNode b, TColumnIndex,
                                        int &result) { result = a->Index < b->Index ? -1 : 1; };
             Tree().Sort(nullptr, 0, sdDescending);
         },
         behaviour::FixtureRoots + 1},
        {"the list cleared", [&] { Tree().Clear(); }, 0},
        // A refill: the clear's notice waits for the rows that follow it.
        {"the list cleared and filled again",
         [&] {
             Tree().Clear();
             Tree().AddChild(nullptr), Tree().AddChild(nullptr);
         },
         2},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        Driver().Settle();
        reordered.clear();
        Driver().After(c.change);
        EXPECT_EQ(std::count(reordered.begin(), reordered.end(), Driver().Window()), 1);
        EXPECT_EQ(Count(), c.rows);
    }
    ::UnhookWinEvent(hook);
}

// A client may give no place for an answer, which is refused, or a place still
// holding an earlier answer: one with no text or object finds none there after.
TEST_F(AccessibleTree, AnAnswerWithoutAPlaceIsRefusedAndNoAnswerLeavesNothingBehind)
{
    using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR *);
    const struct
    {
        const char *what;
        Getter get;
        long id;
        HRESULT result;
    } texts[] = {
        {"value", &IAccessible::get_accValue, 1, DISP_E_MEMBERNOTFOUND},
        {"shortcut", &IAccessible::get_accKeyboardShortcut, 1, S_FALSE},
        {"help", &IAccessible::get_accHelp, 1, S_FALSE},
        {"the list's description", &IAccessible::get_accDescription, CHILDID_SELF, S_FALSE},
    };
    wchar_t earlier[] = L"earlier";
    for (const auto &t : texts) {
        SCOPED_TRACE(t.what);
        BSTR text = earlier;
        EXPECT_EQ((list_->*t.get)(Child(t.id), &text), t.result);
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ((list_->*t.get)(Child(t.id), nullptr), E_POINTER);
    }
    IDispatch *object = reinterpret_cast<IDispatch *>(earlier);
    EXPECT_EQ(list_->get_accChild(Child(1), &object), S_FALSE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(list_->get_accChild(Child(1), nullptr), E_POINTER);

    // A row past the last has neither role nor state.
    using Number = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, VARIANT *);
    for (const Number get : {&IAccessible::get_accRole, &IAccessible::get_accState}) {
        VARIANT number;
        number.vt = VT_I4;
        number.lVal = ROLE_SYSTEM_OUTLINEITEM;
        EXPECT_EQ((list_->*get)(Child(Count() + 1), &number), E_INVALIDARG);
        EXPECT_EQ(number.vt, VT_EMPTY);
    }

    // A move that goes nowhere leaves no row where the client looks for one.
    const struct
    {
        const char *what;
        long direction;
        long from;
        HRESULT result;
    } moves[] = {
        {"past the last row", NAVDIR_NEXT, Count(), S_FALSE},
        {"before the first row", NAVDIR_PREVIOUS, 1, S_FALSE},
        {"into a row", NAVDIR_FIRSTCHILD, 1, S_FALSE},
        {"from a row past the last", NAVDIR_NEXT, Count() + 1, E_INVALIDARG},
        {"in no direction", NAVDIR_MAX, 1, E_INVALIDARG},
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.what);
        VARIANT end = Child(2);
        EXPECT_EQ(list_->accNavigate(m.direction, Child(m.from), &end), m.result);
        EXPECT_EQ(end.vt, VT_EMPTY);
    }
}

// A client still holding the object after the list is gone is told so, and
// finds no earlier focus or selection left in its place.
TEST_F(AccessibleTree, AnObjectOutlivingItsListAnswersNothing)
{
    Driver().Key(VK_DOWN);
    PhonebookWindow::TearDown();
    using Reading = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT *);
    for (const Reading get : {&IAccessible::get_accFocus, &IAccessible::get_accSelection}) {
        VARIANT answer;
        answer.vt = VT_I4;
        answer.lVal = 1;
        EXPECT_EQ((list_->*get)(&answer), RPC_E_DISCONNECTED);
        EXPECT_EQ(answer.vt, VT_EMPTY);
    }
    VARIANT end = Child(1);
    EXPECT_EQ(list_->accNavigate(NAVDIR_NEXT, Child(1), &end), RPC_E_DISCONNECTED);
    EXPECT_EQ(end.vt, VT_EMPTY);
}

} // namespace
