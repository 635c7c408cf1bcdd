#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/AccessibleTreeModel.h"
#include "win32/Win32Api.h"

#include <oleacc.h>

#include <memory>
#include <optional>

class TVirtualStringTree;

namespace platform::win32 {

class Win32TreeView;

// The list as screen readers see it through MSAA: the view's
// AccessibleTreeModel as an outline whose visible rows are its simple
// children (child id = row + 1), so a tree of any size costs this one object.
// Every text, state and action is the model's, asked when a client reads it;
// this class only translates. A reference-counted COM object: clients in other
// processes may hold it past the window, which is why the window's owner
// disconnects it when it goes, and every call after that fails.
class Win32TreeAccessible final : public IAccessible
{
    struct Key
    {
        explicit Key() = default;
    };

public:
    // With one reference, the caller's.
    // `view` tells where the rows are drawn.
    static Win32TreeAccessible *Create(TVirtualStringTree &tree, Win32TreeView &view, HWND window);
    // Made by Create only.
    Win32TreeAccessible(Key, TVirtualStringTree &tree, Win32TreeView &view, HWND window,
                        IAccessible *standard) noexcept;
    void Disconnect() noexcept;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: MSAA clients call the interface directly; no type library.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                                     UINT *) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

private:
    friend std::default_delete<Win32TreeAccessible>;
    ~Win32TreeAccessible();

    // The row a child id names; nothing for the list itself or a bad id.
    struct Target
    {
        bool valid = false;
        PVirtualNode node = nullptr;
    };
    view::AccessibleTreeModel Model() const noexcept;
    Target Resolve(const VARIANT &child) noexcept;
    long ChildId(PVirtualNode node) const noexcept;
    RECT RowRect(PVirtualNode node) const noexcept;
    void Focus(PVirtualNode node);
    // A text for a client; a failure becomes E_FAIL here and is reported
    // by the view once the client's call is over.
    template <class Producer> HRESULT Text(BSTR *out, Producer &&producer) noexcept;

    ULONG references_ = 1;
    TVirtualStringTree *tree_;
    Win32TreeView *view_;
    HWND window_;
    // The system's object for the window's client area: parent and siblings
    // are the system's to tell.
    IAccessible *standard_;
};

// The tree's side of MSAA, kept by the tree's peer: answers WM_GETOBJECT,
// raises the events clients follow, and disconnects what it handed out
// when the window goes.
class Win32TreeAccessibility
{
public:
    Win32TreeAccessibility(TVirtualStringTree &tree, Win32TreeView &view, HWND window) noexcept;
    ~Win32TreeAccessibility();
    Win32TreeAccessibility(const Win32TreeAccessibility &) = delete;
    Win32TreeAccessibility &operator=(const Win32TreeAccessibility &) = delete;

    // A result for the messages that are this class's.
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Rows were added or removed; readers hear of it once per turn of the loop.
    void RowsChanged() noexcept;
    // The turn of the loop ends: readers hear of the rows changed in it.
    void TurnEnded() noexcept;
    // The focused and selected row is now `node`.
    void FocusMoved(PVirtualNode node) const noexcept;

private:
    void RaiseRowFocus() const noexcept;

    TVirtualStringTree &tree_;
    Win32TreeView &view_;
    HWND window_;
    Win32TreeAccessible *object_ = nullptr;
    bool comInitialized_ = false;
    bool rowsChangedOwed_ = false;
    bool rowFocusPosted_ = false;
};

} // namespace platform::win32
