// Reads the running phone book from another process, as a screen reader and a
// layout check would: finds its window, checks every size of the layout at the
// screen's density, presses "노드 추가" three times through MSAA and reads the
// rows back, moves the selection through MSAA and the keyboard and follows the
// events the list raises, in the order a reader needs them. Exits 0 when everything matched; prints what it
// read. The program is left running, with three rows and the second one selected. Usage: WindowProbe.exe <dpi
// the screen is set to> [move]
//   With "move", the window is last told that it moved to a screen of 1.5 times the density and checked
//   again.
#include "MsaaReading.h"
#include "SharedRect.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int failures = 0;

std::string Utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                          nullptr);
    return out;
}

void Check(bool ok, const std::string &what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

// A size of the layout (given at 96 dpi) at `dpi`, to within the one pixel
// that rounding the edges instead of the size may take.
void CheckScaled(const char *what, long actual, int layout, UINT dpi)
{
    const int expected = ::MulDiv(layout, static_cast<int>(dpi), 96);
    Check(std::labs(actual - expected) <= 1, std::string(what) + " " + std::to_string(actual) +
                                                 ", expected " + std::to_string(layout) + "·" +
                                                 std::to_string(dpi) + "/96 = " + std::to_string(expected));
}

// Outside the program's process the COM pointers are released on every path.
template <class T> struct Com
{
    T *p = nullptr;
    Com() = default;
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    ~Com()
    {
        if (p)
            p->Release();
    }
    T *operator->() const { return p; }
};

using msaa::Child;
using msaa::Integer;
using msaa::Text;

std::wstring Name(IAccessible *object, long id)
{
    return Text(object, &IAccessible::get_accName, id);
}

std::wstring Description(IAccessible *object, long id)
{
    return Text(object, &IAccessible::get_accDescription, id);
}

long Role(IAccessible *object, long id)
{
    return Integer(object, &IAccessible::get_accRole, id);
}

long State(IAccessible *object, long id)
{
    return Integer(object, &IAccessible::get_accState, id);
}

// The first window inside `top` whose client object has `role` (any if
// negative) and is named `name` (any if empty), the way a screen reader walks a window:
// object by object from AccessibleObjectFromWindow.
BOOL CALLBACK NoteWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND> *>(windows)->push_back(window);
    return TRUE;
}

bool FindObject(HWND top, long role, const std::wstring &name, Com<IAccessible> &found)
{
    std::vector<HWND> windows;
    ::EnumChildWindows(top, NoteWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        IAccessible *object = nullptr;
        if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                reinterpret_cast<void **>(&object))) ||
            !object)
            continue;
        if ((role < 0 || Role(object, CHILDID_SELF) == role) &&
            (name.empty() || Name(object, CHILDID_SELF) == name)) {
            found.p = object;
            return true;
        }
        object->Release();
    }
    return false;
}

struct Event
{
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
// What the list told its clients; the hook's callback has no room for a
// context of its own.
std::vector<Event> events;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    events.push_back({event, window, object, child});
}

// Lets the events of what was just done arrive.
void Pump(DWORD milliseconds)
{
    const DWORD end = ::GetTickCount() + milliseconds;
    while (static_cast<LONG>(end - ::GetTickCount()) > 0) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
        ::Sleep(10);
    }
}

bool Raised(DWORD event, HWND window, LONG child)
{
    for (const Event &e : events)
        if (e.event == event && e.window == window && e.object == OBJID_CLIENT && e.child == child)
            return true;
    return false;
}

// The focus events the list raised, in order: "list" for itself, the child id
// for a row.
std::string FocusEvents(HWND list)
{
    std::string seen;
    for (const Event &e : events)
        if (e.event == EVENT_OBJECT_FOCUS && e.window == list && e.object == OBJID_CLIENT)
            seen += (seen.empty() ? "" : ", ") +
                    (e.child == CHILDID_SELF ? "list" : "row " + std::to_string(e.child));
    return seen;
}

// A reader follows the last focus event: coming into the list, the list's own
// must come first and the focused row's after it, never the list's last.
void CheckFocusOrder(HWND list, LONG row, const std::string &after)
{
    long firstList = -1, lastList = -1, firstRow = -1;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event &e = events[i];
        if (e.event != EVENT_OBJECT_FOCUS || e.window != list || e.object != OBJID_CLIENT)
            continue;
        const auto at = static_cast<long>(i);
        if (e.child == CHILDID_SELF) {
            firstList = firstList < 0 ? at : firstList;
            lastList = at;
        } else if (e.child == row && firstRow < 0) {
            firstRow = at;
        }
    }
    std::printf("%s: focus events %s\n", after.c_str(), FocusEvents(list).c_str());
    Check(firstList >= 0 && firstRow > lastList, after + ": EVENT_OBJECT_FOCUS for the list, then for row " +
                                                     std::to_string(row) + ", not the list's after");
}

HWND FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Presses Tab in the program, as the keyboard does, until `target` has the
// focus; whether it came there.
bool TabTo(HWND form, HWND target)
{
    for (int i = 0; i < 4 && FocusOf(form) != target; ++i) {
        HWND focus = FocusOf(form);
        ::PostMessageW(focus ? focus : form, WM_KEYDOWN, VK_TAB, 0);
        ::PostMessageW(focus ? focus : form, WM_KEYUP, VK_TAB, 0);
        Pump(200);
    }
    return FocusOf(form) == target;
}

// The widths of the header's items, read through memory of the program's own,
// as the header answers only into its own process.
std::vector<long> HeaderWidths(HWND header)
{
    std::vector<long> widths;
    DWORD process = 0;
    ::GetWindowThreadProcessId(header, &process);
    HANDLE target = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!target)
        return widths;
    void *remote = ::VirtualAllocEx(target, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    const auto count = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; remote && i < count; ++i) {
        RECT rect{};
        if (::SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(remote)) &&
            ::ReadProcessMemory(target, remote, &rect, sizeof rect, nullptr))
            widths.push_back(rect.right - rect.left);
    }
    if (remote)
        ::VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    ::CloseHandle(target);
    return widths;
}

// Asks the header to give item `item` the width `width`, as a drag would,
// through memory of the program's own.
void RequestWidth(HWND header, int item, int width)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(header, &process);
    HANDLE target = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
    void *remote =
        target ? ::VirtualAllocEx(target, nullptr, sizeof(HDITEMW), MEM_COMMIT, PAGE_READWRITE) : nullptr;
    HDITEMW request{};
    request.mask = HDI_WIDTH;
    request.cxy = width;
    if (remote && ::WriteProcessMemory(target, remote, &request, sizeof request, nullptr))
        ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote));
    if (remote)
        ::VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    if (target)
        ::CloseHandle(target);
}

// A column can be made no narrower than 10 and no wider than 10000 at 96 dpi.
void CheckColumnBounds(HWND header, UINT dpi)
{
    RequestWidth(header, 2, 1);
    CheckScaled("column 2 asked for 1 px", HeaderWidths(header).at(2), 10, dpi);
    RequestWidth(header, 2, 100000);
    CheckScaled("column 2 asked for 100000 px", HeaderWidths(header).at(2), 10000, dpi);
    RequestWidth(header, 2, ::MulDiv(70, static_cast<int>(dpi), 96));
    CheckScaled("column 2 given back its width", HeaderWidths(header).at(2), 70, dpi);
}

HWND ChildOfClass(HWND parent, const wchar_t *className, HWND after = nullptr)
{
    return ::FindWindowExW(parent, after, className, nullptr);
}

RECT RectIn(HWND window, HWND parent)
{
    RECT rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

void MakeDpiAware()
{
    // Coordinates as the screen has them, not scaled for a 96-dpi client.
    using SetContext = BOOL(WINAPI *)(HANDLE);
    auto *user32 = ::GetModuleHandleW(L"user32.dll");
    auto setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void *>(::GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    if (!setContext || !setContext(reinterpret_cast<HANDLE>(-4))) // per monitor, version 2
        ::SetProcessDPIAware();
}

struct Windows
{
    HWND form, content, panel, button, tree, header;
};

// Every size at `dpi`; the client area's only as the layout gave it, not
// after the window took a size of the system's.
void CheckLayout(const Windows &w, UINT dpi, bool clientAsLaidOut = true)
{
    RECT client;
    ::GetClientRect(w.form, &client);
    if (clientAsLaidOut) {
        CheckScaled("client width", client.right, 862, dpi);
        CheckScaled("client height", client.bottom, 606, dpi);
    }
    const RECT panel = RectIn(w.panel, w.content);
    Check(panel.left == 0 && panel.top == 0, "strip at the top left");
    CheckScaled("strip height", panel.bottom - panel.top, 41, dpi);
    const RECT button = RectIn(w.button, w.panel);
    CheckScaled("button left", button.left, 32, dpi);
    CheckScaled("button top", button.top, 8, dpi);
    CheckScaled("button width", button.right - button.left, 97, dpi);
    CheckScaled("button height", button.bottom - button.top, 25, dpi);
    const RECT tree = RectIn(w.tree, w.content);
    Check(panel.right == client.right && tree.top == panel.bottom && tree.bottom == client.bottom &&
              tree.left == 0 && tree.right == client.right,
          "the strip spans the client area, the list fills it below the strip");
    const RECT header = RectIn(w.header, w.tree);
    CheckScaled("header height", header.bottom - header.top, 17, dpi);
    const std::vector<long> widths = HeaderWidths(w.header);
    Check(widths.size() == 3, "three header items (" + std::to_string(widths.size()) + ")");
    const int layout[] = {200, 200, 70};
    for (std::size_t i = 0; i < widths.size() && i < 3; ++i)
        CheckScaled(("column " + std::to_string(i) + " width").c_str(), widths[i], layout[i], dpi);
    if (widths.size() == 3)
        CheckColumnBounds(w.header, dpi);
}

// The three rows, of which `selected` (if not 0) is the selected one.
void CheckRows(IAccessible *list, const Windows &w, UINT dpi, long selected = 0)
{
    long count = -1;
    list->get_accChildCount(&count);
    Check(count == 3, "the list has 3 rows (" + std::to_string(count) + ")");
    RECT client;
    ::GetClientRect(w.tree, &client);
    ::MapWindowPoints(w.tree, nullptr, reinterpret_cast<POINT *>(&client), 2);
    for (long id = 1; id <= 3; ++id) {
        const std::string row = "row " + std::to_string(id);
        const std::wstring name = Name(list, id);
        const std::wstring description = Description(list, id);
        std::printf("%s: name '%s', description '%s'\n", row.c_str(), Utf8(name).c_str(),
                    Utf8(description).c_str());
        Check(name == L"퀴마토", row + " is named by its column 0");
        Check(description == L"전화번호: 02-1234-5678, 성별: 남자", row + " describes its other columns");
        Check(Role(list, id) == ROLE_SYSTEM_OUTLINEITEM, row + " is an outline item");
        const long state = State(list, id);
        Check(state >= 0 && (state & STATE_SYSTEM_FOCUSABLE) && (state & STATE_SYSTEM_SELECTABLE) &&
                  ((state & STATE_SYSTEM_SELECTED) != 0) == (id == selected),
              row + " is focusable and selectable, " + (id == selected ? "selected" : "not selected"));
        long left = 0, top = 0, width = 0, height = 0;
        list->accLocation(&left, &top, &width, &height, Child(id));
        CheckScaled((row + " top below the header").c_str(), top - client.top,
                    17 + 18 * static_cast<int>(id - 1), dpi);
        CheckScaled((row + " height").c_str(), height, 18, dpi);
        Check(left == client.left && width == client.right - client.left, row + " spans the list");
    }
    Check(Name(list, 4) == L"<none>", "no row 4");
}

void CheckNavigation(IAccessible *list)
{
    const auto navigate = [&](long direction, long from) {
        VARIANT end;
        ::VariantInit(&end);
        const HRESULT result = list->accNavigate(direction, Child(from), &end);
        return result == S_OK && end.vt == VT_I4 ? end.lVal : -1;
    };
    Check(navigate(NAVDIR_FIRSTCHILD, CHILDID_SELF) == 1, "first child: row 1");
    Check(navigate(NAVDIR_LASTCHILD, CHILDID_SELF) == 3, "last child: row 3");
    Check(navigate(NAVDIR_NEXT, 1) == 2 && navigate(NAVDIR_PREVIOUS, 2) == 1, "next and previous rows");
    Check(navigate(NAVDIR_NEXT, 3) == -1, "nothing after the last row");
    long left = 0, top = 0, width = 0, height = 0;
    list->accLocation(&left, &top, &width, &height, Child(2));
    VARIANT hit;
    ::VariantInit(&hit);
    list->accHitTest(left + width / 4, top + height / 2, &hit);
    Check(hit.vt == VT_I4 && hit.lVal == 2, "the middle of row 2 hits row 2");
}

void CheckSelection(IAccessible *list, const Windows &w)
{
    // From outside the list, so that it takes the focus as well.
    Check(TabTo(w.form, w.button), "Tab moves the focus to the button");
    events.clear();
    Check(list->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(2)) == S_OK, "accSelect row 2");
    Pump(300);
    CheckFocusOrder(w.tree, 2, "accSelect");
    long state = State(list, 2);
    Check((state & STATE_SYSTEM_SELECTED) && (state & STATE_SYSTEM_FOCUSED), "row 2 is selected and focused");
    Check(!(State(list, 1) & STATE_SYSTEM_SELECTED), "row 1 is not selected");
    VARIANT value;
    ::VariantInit(&value);
    list->get_accSelection(&value);
    Check(value.vt == VT_I4 && value.lVal == 2, "the selection is row 2");
    ::VariantInit(&value);
    list->get_accFocus(&value);
    Check(value.vt == VT_I4 && value.lVal == 2, "the focus is on row 2");
    Check(Raised(EVENT_OBJECT_SELECTION, w.tree, 2), "EVENT_OBJECT_SELECTION for row 2");
    Check(Raised(EVENT_OBJECT_FOCUS, w.tree, 2), "EVENT_OBJECT_FOCUS for row 2");

    events.clear();
    Check(list->accDoDefaultAction(Child(3)) == S_OK, "default action of row 3");
    Pump(300);
    Check(State(list, 3) & STATE_SYSTEM_SELECTED, "row 3 is selected after its default action");
    Check(Raised(EVENT_OBJECT_SELECTION, w.tree, 3), "EVENT_OBJECT_SELECTION for row 3");

    // The user's way: the up arrow in the list.
    events.clear();
    ::PostMessageW(w.tree, WM_KEYDOWN, VK_UP, 0);
    Pump(300);
    Check(State(list, 2) & STATE_SYSTEM_SELECTED, "up arrow selects row 2");
    Check(Raised(EVENT_OBJECT_FOCUS, w.tree, 2) && Raised(EVENT_OBJECT_SELECTION, w.tree, 2),
          "the up arrow raises focus and selection for row 2");

    Check(TabTo(w.form, w.button), "Tab leaves the list for the button");
    events.clear();
    Check(TabTo(w.form, w.tree), "Tab comes back into the list");
    Pump(300);
    CheckFocusOrder(w.tree, 2, "Tab into the list");
}

// The window is told that it moved to a screen of another density, as the
// system tells it: the new density and the place it suggests, a RECT in
// lParam.
void MoveToDpi(const Windows &w, UINT from, UINT to)
{
    RECT window;
    ::GetWindowRect(w.form, &window);
    RECT client;
    ::GetClientRect(w.form, &client);
    const long width = (window.right - window.left) - client.right + ::MulDiv(client.right, to, from);
    const long height = (window.bottom - window.top) - client.bottom + ::MulDiv(client.bottom, to, from);
    const RECT suggested{window.left, window.top, window.left + width, window.top + height};

    const SharedRect shared(w.form, suggested);
    Check(shared.Valid(), "a RECT at one address in both processes");
    if (shared.Valid()) {
        ::SendMessageW(w.form, WM_DPICHANGED, MAKEWPARAM(to, to), shared.Param());
        RECT now;
        ::GetWindowRect(w.form, &now);
        Check(::EqualRect(&now, &suggested) != 0, "the window took the suggested rectangle");
    }
}

// What a UI Automation client sees through the system's bridge from MSAA:
// the list as a tree, its rows as tree items.
void CheckBridge(IAccessible *list)
{
    // The identifiers of UI Automation's client header, which MinGW lacks.
    constexpr PROPERTYID controlTypeProperty = 30003;
    constexpr long treeControlType = 50023;
    constexpr long treeItemControlType = 50024;
    using FromAccessible = HRESULT(WINAPI *)(IAccessible *, long, DWORD, IRawElementProviderSimple **);
    HMODULE core = ::LoadLibraryW(L"uiautomationcore.dll");
    auto fromAccessible = core ? reinterpret_cast<FromAccessible>(reinterpret_cast<void *>(
                                     ::GetProcAddress(core, "UiaProviderFromIAccessible")))
                               : nullptr;
    Check(fromAccessible != nullptr, "the system bridges MSAA to UI Automation");
    const struct
    {
        long child;
        long type;
        const char *what;
    } cases[] = {{CHILDID_SELF, treeControlType, "the list is a tree"},
                 {2, treeItemControlType, "row 2 is a tree item"}};
    for (const auto &k : cases) {
        IRawElementProviderSimple *provider = nullptr;
        if (!fromAccessible || FAILED(fromAccessible(list, k.child, 0, &provider)) || !provider) {
            Check(false, std::string("UI Automation: ") + k.what + " (no provider)");
            continue;
        }
        VARIANT type;
        ::VariantInit(&type);
        provider->GetPropertyValue(controlTypeProperty, &type);
        Check(type.vt == VT_I4 && type.lVal == k.type, std::string("UI Automation: ") + k.what + " (" +
                                                           std::to_string(type.vt == VT_I4 ? type.lVal : -1) +
                                                           ")");
        ::VariantClear(&type);
        provider->Release();
    }
    if (core)
        ::FreeLibrary(core);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::wcscmp(argv[2], L"move") != 0)) {
        std::fprintf(stderr, "usage: WindowProbe.exe <dpi> [move]\n");
        return 2;
    }
    const bool move = argc == 3;
    const auto dpi = static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10));
    MakeDpiAware();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    Windows w{};
    for (int i = 0; i < 300 && !(w.form && ::IsWindowVisible(w.form)); ++i, ::Sleep(100))
        w.form = ::FindWindowW(L"PhonebookForm", L"Form1");
    if (!w.form) {
        std::printf("FAIL: no window Form1\n");
        return 1;
    }
    w.content = ChildOfClass(w.form, L"PhonebookContainer");
    w.panel = ChildOfClass(w.content, L"PhonebookContainer");
    w.button = ChildOfClass(w.panel, L"Button");
    w.tree = ChildOfClass(w.content, L"PhonebookTree");
    w.header = ChildOfClass(w.tree, WC_HEADERW);
    Check(w.content && w.panel && w.button && w.tree && w.header,
          "the window holds strip, button, list and header");
    if (failures)
        return 1;
    CheckLayout(w, dpi);

    DWORD process = 0;
    ::GetWindowThreadProcessId(w.form, &process);
    HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SELECTION, nullptr, OnEvent,
                                           process, 0, WINEVENT_OUTOFCONTEXT);
    Check(hook != nullptr, "listening to the program's events");

    Com<IAccessible> button, list;
    // By name: Wine's generic proxy gives the system's button the role of a client area.
    Check(FindObject(w.form, -1, L"노드 추가", button), "an object \"노드 추가\"");
    Check(FindObject(w.form, ROLE_SYSTEM_OUTLINE, L"", list), "an outline");
    if (!button.p || !list.p)
        return 1;
    const long buttonRole = Role(button.p, CHILDID_SELF);
    Check(buttonRole == ROLE_SYSTEM_PUSHBUTTON || buttonRole == ROLE_SYSTEM_CLIENT,
          "the button's role is the system's (" + std::to_string(buttonRole) + ")");
    const std::wstring listName = Name(list.p, CHILDID_SELF);
    std::printf("list: name '%s'\n", Utf8(listName).c_str());
    Check(listName == L"이름, 전화번호, 성별", "the list is named by its column captions");
    long count = -1;
    list->get_accChildCount(&count);
    Check(count == 0, "no rows before a press (" + std::to_string(count) + ")");

    events.clear();
    int fallback = 0;
    for (int press = 0; press < 3; ++press) {
        const HRESULT result = button->accDoDefaultAction(Child(CHILDID_SELF));
        if (result == E_NOTIMPL) {
            // Wine's proxy for the system's button has no default action.
            HWND pressed = nullptr;
            ::WindowFromAccessibleObject(button.p, &pressed);
            ::SendMessageW(pressed, BM_CLICK, 0, 0);
            ++fallback;
        } else {
            Check(result == S_OK, "the button's default action");
        }
    }
    std::printf("presses: %d through accDoDefaultAction, %d with BM_CLICK after E_NOTIMPL\n", 3 - fallback,
                fallback);
    Pump(300);
    Check(Raised(EVENT_OBJECT_REORDER, w.tree, CHILDID_SELF), "EVENT_OBJECT_REORDER for the appended rows");
    CheckRows(list.p, w, dpi);
    CheckBridge(list.p);
    CheckNavigation(list.p);
    CheckSelection(list.p, w);

    if (move) {
        // Everything is laid out anew at the new density.
        const UINT to = dpi * 3 / 2;
        std::printf("moving the window to a screen of %u dpi\n", to);
        MoveToDpi(w, dpi, to);
        CheckLayout(w, to, false);
        CheckRows(list.p, w, to, 2);
    }

    if (hook)
        ::UnhookWinEvent(hook);
    std::printf("%s\n", failures ? "FAILED" : "all checks passed");
    return failures ? 1 : 0;
}
