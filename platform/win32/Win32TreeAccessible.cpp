#include "win32/Win32TreeAccessible.h"

#include "forms/Application.h"
#include "tree/VirtualStringTree.h"
#include "win32/Win32Messages.h"
#include "win32/Win32Strings.h"
#include "win32/Win32TreeView.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace platform::win32 {

namespace {

BSTR MakeBstr(const wchar_t *text, std::size_t length) noexcept
{
    // The length is capped before the cast, as a larger one would wrap to a short string. The
    // result is null when memory runs out.
    return ::SysAllocStringLen(text, static_cast<UINT>(std::min<std::size_t>(length, UINT_MAX)));
}

HRESULT Integer(VARIANT *out, long value) noexcept
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// An empty variant with S_FALSE tells a client that there is no such item. Failing methods use
// this just to clear their output and return an error of their own.
HRESULT Nothing(VARIANT *out) noexcept
{
    out->vt = VT_EMPTY;
    return S_FALSE;
}

// Child ids are longs, and 0 is the list's own.
long RowCount(const view::AccessibleTreeModel &model) noexcept
{
    // The cap leaves room above the highest child id, which equals the count, so adding 1 to a row
    // index cannot overflow.
    return static_cast<long>(std::min<std::uint64_t>(model.RowCount(), LONG_MAX - 1));
}

// The row's child id, if it has one.
std::optional<long> ChildIdOf(const view::AccessibleTreeModel &model, PVirtualNode node) noexcept
{
    const std::optional<std::uint64_t> row = model.RowOf(node);
    // Row 0 gets id 1. A row past the cap gets none, so no id exceeds the count that clients are
    // told.
    if (!row || *row >= static_cast<std::uint64_t>(RowCount(model)))
        return std::nullopt;
    return static_cast<long>(*row + 1);
}

long StateFlags(const view::AccessibleState &state) noexcept
{
    long flags = 0;
    // Expanded and collapsed are reported just for a row that can expand, so a leaf carries
    // neither flag. A focusable, expandable row that is closed gives FOCUSABLE and COLLAPSED.
    const std::pair<bool, long> table[] = {
        {state.focusable, STATE_SYSTEM_FOCUSABLE},
        {state.selectable, STATE_SYSTEM_SELECTABLE},
        {state.selected, STATE_SYSTEM_SELECTED},
        {state.focused, STATE_SYSTEM_FOCUSED},
        {state.expandable && state.expanded, STATE_SYSTEM_EXPANDED},
        {state.expandable && !state.expanded, STATE_SYSTEM_COLLAPSED},
        {state.offscreen, STATE_SYSTEM_OFFSCREEN},
    };
    for (const auto &[set, flag] : table)
        if (set)
            flags |= flag;
    return flags;
}

} // namespace

// The caller holds the object and must give it up with Release, not delete, since clients may
// still have references.
Win32TreeAccessible *Win32TreeAccessible::Create(TVirtualStringTree &tree, Win32TreeView &view, HWND window)
{
    // The system's standard object is optional. Without it, the methods that pass questions on to
    // it return an error or an answer of their own.
    IAccessible *standard = nullptr;
    if (FAILED(::CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                           reinterpret_cast<void **>(&standard))))
        standard = nullptr;
    // COM's counting owns it from here: the last Release deletes it.
    return std::make_unique<Win32TreeAccessible>(Key{}, tree, view, window, standard).release();
}

// Takes over the reference to `standard`, which may be null. Disconnect or the destructor releases
// it.
Win32TreeAccessible::Win32TreeAccessible(Key, TVirtualStringTree &tree, Win32TreeView &view, HWND window,
                                         IAccessible *standard) noexcept
    : tree_(&tree), view_(&view), window_(window), standard_(standard)
{
}

Win32TreeAccessible::~Win32TreeAccessible()
{
    if (standard_)
        standard_->Release();
}

// Run when the tree's side goes away while clients may still hold the object. From then on Resolve
// rejects every child, and methods that need the tree return errors without touching it. The
// standard object's pointer is cleared too, so the destructor does not release it twice.
void Win32TreeAccessible::Disconnect() noexcept
{
    tree_ = nullptr;
    view_ = nullptr;
    window_ = nullptr;
    if (standard_)
        std::exchange(standard_, nullptr)->Release();
}

HRESULT Win32TreeAccessible::QueryInterface(REFIID riid, void **object)
{
    if (!object)
        return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three.
    // The reference added here is the caller's to release.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
        *object = static_cast<IAccessible *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Win32TreeAccessible::AddRef()
{
    return ++references_;
}

ULONG Win32TreeAccessible::Release()
{
    // Kept in a local, because the member is gone once the object has been deleted.
    const ULONG left = --references_;
    if (left == 0)
        std::default_delete<Win32TreeAccessible>()(this);
    return left;
}

// Calls by name through IDispatch are not offered: there is no type information, and the other
// three IDispatch methods return E_NOTIMPL. Clients use the IAccessible methods directly.
HRESULT Win32TreeAccessible::GetTypeInfoCount(UINT *count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT Win32TreeAccessible::GetTypeInfo(UINT, LCID, ITypeInfo **info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Win32TreeAccessible::GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *)
{
    return E_NOTIMPL;
}

HRESULT Win32TreeAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *)
{
    return E_NOTIMPL;
}

// Dereferences both pointers, so a caller must know that the object is still connected, by a
// successful Resolve or a test of tree_.
view::AccessibleTreeModel Win32TreeAccessible::Model() const noexcept
{
    return {*tree_, view_->Core()};
}

// Turns a client's child id into a target: not valid, valid without a node for the list, or valid
// with a node for a row. Id 3 stands for row index 2. The test of tree_ comes first because Model
// needs the tree.
Win32TreeAccessible::Target Win32TreeAccessible::Resolve(const VARIANT &child) noexcept
{
    if (!tree_ || child.vt != VT_I4)
        return {};
    if (child.lVal == CHILDID_SELF)
        return {true, nullptr};
    if (child.lVal < 1 || child.lVal > RowCount(Model()))
        return {};
    PVirtualNode node = Model().NodeAt(static_cast<std::uint64_t>(child.lVal - 1));
    // A row the model cannot supply is invalid, as a valid target with a null node would be taken
    // for the list.
    return {node != nullptr, node};
}

long Win32TreeAccessible::ChildId(PVirtualNode node) const noexcept
{
    return ChildIdOf(Model(), node).value_or(CHILDID_SELF);
}

RECT Win32TreeAccessible::RowRect(PVirtualNode node) const noexcept
{
    // The view's own geometry: the rows area below the header, scrolled.
    const platform::view::ViewRect row = view_->Core().RowRect(tree_->GetRowOf(node));
    const int header = view_->HeaderHeight();
    RECT client;
    ::GetClientRect(window_, &client);
    // In client coordinates, across the full width. Under a header 24 pixels high, a row from 40
    // to 58 lies from 64 to 82.
    return {0, header + row.top, client.right, header + row.Bottom()};
}

template <class Producer> HRESULT Win32TreeAccessible::Text(BSTR *out, Producer &&producer) noexcept
{
    // An error box must not open inside a client's call: the view holds the
    // failure for the next turn of the loop, as a paint's.
    WideString text;
    if (!view_->Core().AskWhilePainting([&] { text = producer(); }))
        return E_FAIL;
    *out = MakeBstr(AsWide(text), static_cast<std::size_t>(text.Length()));
    // A null BSTR stands for an empty string, so it means a lack of memory only if there was text
    // to copy.
    return *out || text.IsEmpty() ? S_OK : E_OUTOFMEMORY;
}

HRESULT Win32TreeAccessible::get_accParent(IDispatch **parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    // What lies above the list is the window's affair, so the standard object answers.
    return standard_ ? standard_->get_accParent(parent) : RPC_E_DISCONNECTED;
}

HRESULT Win32TreeAccessible::get_accChildCount(long *count)
{
    if (!count)
        return E_POINTER;
    if (!tree_)
        return RPC_E_DISCONNECTED;
    *count = RowCount(Model());
    return S_OK;
}

HRESULT Win32TreeAccessible::get_accChild(VARIANT child, IDispatch **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Rows are simple children, with no object of their own.
    return Resolve(child).valid ? S_FALSE : E_INVALIDARG;
}

HRESULT Win32TreeAccessible::get_accName(VARIANT child, BSTR *name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    const Target target = Resolve(child);
    // A target is invalid for one of two reasons, and tree_ tells them apart: the client passed a
    // bad child id, or the object has been disconnected.
    if (!target.valid)
        return tree_ ? E_INVALIDARG : RPC_E_DISCONNECTED;
    if (!target.node)
        return Text(name, [&] { return Model().Name(); });
    return Text(name, [&] { return Model().RowName(target.node); });
}

HRESULT Win32TreeAccessible::get_accValue(VARIANT child, BSTR *value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    return Resolve(child).valid ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT Win32TreeAccessible::get_accDescription(VARIANT child, BSTR *description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    const Target target = Resolve(child);
    if (!target.valid)
        return tree_ ? E_INVALIDARG : RPC_E_DISCONNECTED;
    if (!target.node)
        return S_FALSE;
    return Text(description, [&] { return Model().RowDescription(target.node); });
}

HRESULT Win32TreeAccessible::get_accRole(VARIANT child, VARIANT *role)
{
    if (!role)
        return E_POINTER;
    const Target target = Resolve(child);
    if (!target.valid) {
        // The output is cleared on failure as well, so the client does not read a variant that was
        // left unset.
        Nothing(role);
        return E_INVALIDARG;
    }
    return Integer(role, target.node ? ROLE_SYSTEM_OUTLINEITEM : ROLE_SYSTEM_OUTLINE);
}

HRESULT Win32TreeAccessible::get_accState(VARIANT child, VARIANT *state)
{
    if (!state)
        return E_POINTER;
    const Target target = Resolve(child);
    if (!target.valid) {
        Nothing(state);
        return E_INVALIDARG;
    }
    // The keyboard focus decides the list's own focused flag, and is passed to the model for a
    // row's state.
    const bool hasFocus = ::GetFocus() == window_;
    if (!target.node) {
        // The list's own state is its window's.
        long flags = STATE_SYSTEM_FOCUSABLE;
        if (hasFocus)
            flags |= STATE_SYSTEM_FOCUSED;
        if (!::IsWindowVisible(window_))
            flags |= STATE_SYSTEM_INVISIBLE;
        return Integer(state, flags);
    }
    return Integer(state, StateFlags(Model().RowState(target.node, hasFocus)));
}

HRESULT Win32TreeAccessible::get_accHelp(VARIANT child, BSTR *help)
{
    if (!help)
        return E_POINTER;
    *help = nullptr;
    return Resolve(child).valid ? S_FALSE : E_INVALIDARG;
}

HRESULT Win32TreeAccessible::get_accHelpTopic(BSTR *file, VARIANT, long *topic)
{
    // Both outputs are optional here, unlike those of the other methods, so each is cleared if it
    // was given.
    if (file)
        *file = nullptr;
    if (topic)
        *topic = 0;
    return S_FALSE;
}

HRESULT Win32TreeAccessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    if (!shortcut)
        return E_POINTER;
    *shortcut = nullptr;
    return Resolve(child).valid ? S_FALSE : E_INVALIDARG;
}

HRESULT Win32TreeAccessible::get_accFocus(VARIANT *focus)
{
    if (!focus)
        return E_POINTER;
    if (!tree_) {
        Nothing(focus);
        return RPC_E_DISCONNECTED;
    }
    // The tree can have a focused row while the keyboard is elsewhere. Clients are then told that
    // nothing here has the focus.
    if (::GetFocus() != window_)
        return Nothing(focus);
    // With no focused row, or one without an id, the list itself is named.
    return Integer(focus, ChildId(tree_->FocusedNode()));
}

HRESULT Win32TreeAccessible::get_accSelection(VARIANT *selection)
{
    if (!selection)
        return E_POINTER;
    if (!tree_) {
        Nothing(selection);
        return RPC_E_DISCONNECTED;
    }
    // Selection and focus go together in this list, so the focused row is the one candidate. Its
    // id is checked before the model is asked for its state.
    PVirtualNode node = tree_->FocusedNode();
    const std::optional<long> id = ChildIdOf(Model(), node);
    if (!id || !Model().RowState(node, false).selected)
        return Nothing(selection);
    return Integer(selection, *id);
}

HRESULT Win32TreeAccessible::get_accDefaultAction(VARIANT child, BSTR *action)
{
    if (!action)
        return E_POINTER;
    *action = nullptr;
    const Target target = Resolve(child);
    if (!target.valid)
        return E_INVALIDARG;
    if (!target.node)
        return S_FALSE;
    const view::RowAction todo = Model().DefaultAction(target.node);
    // The name follows the model's choice, and accDoDefaultAction leaves the action to the same
    // model. Whatever is neither Select nor Collapse is called Expand.
    const wchar_t *name = todo == view::RowAction::Select     ? L"Select"
                          : todo == view::RowAction::Collapse ? L"Collapse"
                                                              : L"Expand";
    *action = ::SysAllocString(name);
    return *action ? S_OK : E_OUTOFMEMORY;
}

void Win32TreeAccessible::Focus(PVirtualNode node)
{
    // The tree tells its peer, which raises the events.
    if (node) {
        Model().Select(node);
        return;
    }
    // The lambda refers to the tree itself, so it does not depend on tree_ staying set while it
    // runs.
    TVirtualStringTree &tree = *tree_;
    DispatchMessage([&] { tree.SetFocusedNode(nullptr); });
}

HRESULT Win32TreeAccessible::accSelect(long flags, VARIANT child)
{
    const Target target = Resolve(child);
    if (!target.valid)
        return tree_ ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // One row is focused and selected at a time: adding to the selection
    // or extending it cannot be done.
    if (flags & (SELFLAG_ADDSELECTION | SELFLAG_EXTENDSELECTION))
        return E_INVALIDARG;
    if (!target.node) {
        if (flags & ~SELFLAG_TAKEFOCUS)
            return E_INVALIDARG;
        ::SetFocus(window_);
        return S_OK;
    }
    // The window takes the focus before the row does. If that brings WM_SETFOCUS, the row's focus
    // event is posted, and when it is raised it names the row focused by then, not the earlier
    // one.
    if (flags & SELFLAG_TAKEFOCUS)
        ::SetFocus(window_);
    // Taking the focus and taking the selection come to the same thing here. Removing the
    // selection clears the focused row, and does nothing if this row is not selected.
    if (flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))
        Focus(target.node);
    else if ((flags & SELFLAG_REMOVESELECTION) && tree_->Selected(target.node))
        Focus(nullptr);
    return S_OK;
}

HRESULT Win32TreeAccessible::accLocation(long *left, long *top, long *width, long *height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    const Target target = Resolve(child);
    if (!target.valid)
        return tree_ ? E_INVALIDARG : RPC_E_DISCONNECTED;
    // For the list the child id is CHILDID_SELF, which the standard object understands too, so it
    // can be passed on as it is.
    if (!target.node)
        return standard_ ? standard_->accLocation(left, top, width, height, child) : E_FAIL;
    // Both corners are moved to screen coordinates before the size is taken. With the client area
    // at 100, 200, a row from 0, 64 to 300, 82 gives left 100, top 264, width 300 and height 18.
    RECT row = RowRect(target.node);
    ::MapWindowPoints(window_, nullptr, reinterpret_cast<POINT *>(&row), 2);
    *left = row.left;
    *top = row.top;
    *width = row.right - row.left;
    *height = row.bottom - row.top;
    return S_OK;
}

HRESULT Win32TreeAccessible::accNavigate(long direction, VARIANT start, VARIANT *end)
{
    if (!end)
        return E_POINTER;
    // Cleared before anything else, so a return of S_FALSE further down leaves no stale value in
    // the output.
    Nothing(end);
    const Target target = Resolve(start);
    if (!target.valid)
        return tree_ ? E_INVALIDARG : RPC_E_DISCONNECTED;
    const long count = RowCount(Model());
    if (!target.node) {
        // The ends of the list are the first and last ids: with five rows, 1 and 5. An empty list
        // has neither.
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)
            return count == 0 ? S_FALSE : Integer(end, direction == NAVDIR_FIRSTCHILD ? 1 : count);
        // The list's own neighbours are windows: the system knows them.
        return standard_ ? standard_->accNavigate(direction, start, end) : S_FALSE;
    }
    // Resolve has accepted this id, so it lies between 1 and the row count.
    const long id = start.lVal;
    switch (direction) {
    case NAVDIR_NEXT:
    case NAVDIR_DOWN:
        return id < count ? Integer(end, id + 1) : S_FALSE;
    case NAVDIR_PREVIOUS:
    case NAVDIR_UP:
        return id > 1 ? Integer(end, id - 1) : S_FALSE;
    // To clients the rows are one flat run of siblings, whatever their depth in the tree, so a row
    // has no children and nothing to its left or right.
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
    case NAVDIR_LEFT:
    case NAVDIR_RIGHT:
        return S_FALSE;
    default:
        return E_INVALIDARG;
    }
}

HRESULT Win32TreeAccessible::accHitTest(long x, long y, VARIANT *child)
{
    if (!child)
        return E_POINTER;
    Nothing(child);
    if (!tree_)
        return RPC_E_DISCONNECTED;
    POINT point{x, y};
    ::ScreenToClient(window_, &point);
    RECT client;
    ::GetClientRect(window_, &client);
    if (!::PtInRect(&client, point))
        return S_FALSE;
    const int header = view_->HeaderHeight();
    if (point.y < header)
        // The header is a window of its own, which the system finds.
        return standard_ ? standard_->accHitTest(x, y, child) : Integer(child, CHILDID_SELF);
    PVirtualNode node = view_->Core().NodeAt({point.x, point.y - header});
    return Integer(child, node ? ChildId(node) : CHILDID_SELF);
}

HRESULT Win32TreeAccessible::accDoDefaultAction(VARIANT child)
{
    const Target target = Resolve(child);
    if (!target.valid)
        return tree_ ? E_INVALIDARG : RPC_E_DISCONNECTED;
    if (!target.node)
        return DISP_E_MEMBERNOTFOUND;
    Model().DoDefaultAction(target.node);
    return S_OK;
}

HRESULT Win32TreeAccessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT Win32TreeAccessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

Win32TreeAccessibility::Win32TreeAccessibility(TVirtualStringTree &tree, Win32TreeView &view,
                                               HWND window) noexcept
    : tree_(tree), view_(view), window_(window)
{
}

// The order matters. Disconnect comes first, so a late call finds no tree. Then remote clients are
// cut off and this side's reference is released, which deletes the object unless someone still
// holds it. COM is closed last, because the steps before it use it.
Win32TreeAccessibility::~Win32TreeAccessibility()
{
    if (object_) {
        object_->Disconnect();
        // Clients in other processes let go of it now, not when they next
        // call.
        ::CoDisconnectObject(object_, 0);
        object_->Release();
    }
    // CoInitializeEx also succeeds when COM was already running on this thread, and that call
    // needs its own CoUninitialize. A failed one must not be balanced.
    if (comInitialized_)
        ::CoUninitialize();
}

std::optional<LRESULT> Win32TreeAccessibility::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == RowsChangedMessage) {
        TurnEnded();
        return 0;
    }
    if (message == RowFocusMessage) {
        rowFocusPosted_ = false;
        RaiseRowFocus();
        return 0;
    }
    if (message == WM_SETFOCUS && !rowFocusPosted_) {
        // Coming to the list, a reader announces its focused row, after the
        // list itself, which the system may announce only once this message
        // is handled. The view handles the message as well.
        rowFocusPosted_ = ::PostMessageW(window_, RowFocusMessage, 0, 0) != 0;
        if (!rowFocusPosted_)
            RaiseRowFocus();
    }
    if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT)
        return std::nullopt;
    if (!object_) {
        // Handing the object to another process takes COM on this thread.
        if (!comInitialized_)
            comInitialized_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        object_ = Win32TreeAccessible::Create(tree_, view_, window_);
    }
    return ::LresultFromObject(IID_IAccessible, wParam, object_);
}

void Win32TreeAccessibility::RowsChanged() noexcept
{
    // A fill of many rows tells a listening reader once, not once a row: each
    // event is a cross-process call to every hook. The notice goes with the
    // view's end of turn when that is on its way (an append's is): a message
    // posted is a round trip to the window system's server under Wine.
    if (std::exchange(rowsChangedOwed_, true) || view_.TurnEndPosted())
        return;
    if (!::PostMessageW(window_, RowsChangedMessage, 0, 0))
        TurnEnded();
}

void Win32TreeAccessibility::TurnEnded() noexcept
{
    if (std::exchange(rowsChangedOwed_, false))
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, window_, OBJID_CLIENT, CHILDID_SELF);
}

void Win32TreeAccessibility::FocusMoved(PVirtualNode node) const noexcept
{
    const std::optional<long> id = ChildIdOf(view::AccessibleTreeModel(tree_, view_.Core()), node);
    // A row without an id cannot be named in an event. For the others the selection event goes out
    // even when the list lacks the keyboard focus, while the focus event needs it.
    if (!id)
        return;
    // While the list's own focus event is still to come, the row's waits.
    if (!rowFocusPosted_ && ::GetFocus() == window_)
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, OBJID_CLIENT, *id);
    ::NotifyWinEvent(EVENT_OBJECT_SELECTION, window_, OBJID_CLIENT, *id);
}

void Win32TreeAccessibility::RaiseRowFocus() const noexcept
{
    // Looks up the focused row now, not when the message was posted, since it may have moved
    // meanwhile. The window's focus is checked again for the same reason.
    const std::optional<long> id =
        ChildIdOf(view::AccessibleTreeModel(tree_, view_.Core()), tree_.FocusedNode());
    if (id && ::GetFocus() == window_)
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, OBJID_CLIENT, *id);
}

} // namespace platform::win32
