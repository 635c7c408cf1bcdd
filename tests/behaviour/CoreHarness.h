#pragma once

// A tree with a view core and no window: a host that records what the core
// asks of a window, and a tree peer that forwards the tree's notifications
// as a backend's would.
#include "ViewBehaviourRun.h"
#include "tree/Tree.h"
#include "tree/TreePeer.h"
#include "tree/view/TreeViewCore.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace behaviour {

using namespace platform::view;

class RecordingHost final : public ViewHost
{
public:
    void Invalidate(const ViewRect &rect) override
    {
        if (failInvalidate)
            throw std::runtime_error("the window cannot draw");
        dirty.push_back(rect);
    }
    void Scrolled(int dx, int dy) override
    {
        // As a window does: the pixels move, the strip that came into sight
        // is drawn, and pending areas move with the pixels.
        for (ViewRect &r : dirty) {
            r.left += dx;
            r.top += dy;
        }
        if (dy > 0)
            dirty.push_back({0, 0, width, dy});
        else if (dy < 0)
            dirty.push_back({0, height + dy, width, -dy});
        if (dx > 0)
            dirty.push_back({0, 0, dx, height});
        else if (dx < 0)
            dirty.push_back({width + dx, 0, -dx, height});
        ++scrolls;
    }
    void ShowScrollBars() override { ++scrollBarUpdates; }
    void PanningChanged(bool active) override { panning = active; }
    void TakeFocus() override { ++focusTaken; }
    void ReportError(std::exception_ptr error) override { errors.push_back(std::move(error)); }
    void RequestTurnEnd() override { ++turnEndsRequested; }

    std::vector<ViewRect> dirty;
    int width = 0;
    int height = 0;
    int scrolls = 0;
    int scrollBarUpdates = 0;
    int focusTaken = 0;
    int turnEndsRequested = 0;
    bool panning = false;
    bool failInvalidate = false;
    std::vector<std::exception_ptr> errors;
};

// Forwards what the tree tells its view to the core.
class CorePeer : public platform::backend::TreePeer
{
public:
    explicit CorePeer(TreeViewCore *&core) : core_(core) {}

    void SetParent(ControlPeer *) override {}
    void SetBounds(const TRect &) override {}
    void SetVisible(bool) override {}
    void SetCaption(const WideString &) override {}
    void SetFont(const TFont &) override {}
    void SetColor(TColor) override {}
    void SetFocusable(bool) override {}
    void SetFocus() override {}
    bool Focused() const override { return true; }

    void NodesInserted(PVirtualNode parent, unsigned first, unsigned count) override
    {
        if (core_)
            core_->NodesInserted(parent, first, count);
    }
    void ChildrenReordered(PVirtualNode) override { Structure(); }
    void ExpansionChanged(PVirtualNode node) override
    {
        if (core_)
            core_->ExpansionChanged(node);
    }
    void Cleared() override { Structure(); }
    void HeaderChanged() override { Structure(); }
    void OptionsChanged() override { Structure(); }
    void FocusChanged(PVirtualNode from, PVirtualNode to) override
    {
        if (core_)
            core_->FocusChanged(from, to);
    }

private:
    void Structure()
    {
        if (core_)
            core_->StructureChanged();
    }

    TreeViewCore *&core_;
};

class CoreTree final : public TVirtualStringTree
{
public:
    explicit CoreTree(TreeViewCore *&core) : TVirtualStringTree(nullptr)
    {
        SetPeer(std::make_unique<CorePeer>(core));
    }
};

// A tree of `columns` columns (200, 200, 70 wide, as the phone book's) whose
// cells read "<row path> c<column>", and its core on a rows area of the given size.
struct CoreHarness
{
    explicit CoreHarness(int width = 480, int height = 180, int columns = 3) : tree(corePointer)
    {
        tree.OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = sizeof(int); };
        const int widths[] = {200, 200, 70};
        for (int c = 0; c < columns; ++c)
            tree.Header().AddColumn().Width = widths[c % 3];
        host.width = width;
        host.height = height;
        core = std::make_unique<TreeViewCore>(tree, host);
        corePointer = core.get();
        core->SetViewportSize(width, height);
        host.dirty.clear();
    }
    ~CoreHarness() { corePointer = nullptr; }

    // The rows the pending areas cover, cleared.
    std::set<std::uint64_t> TakeDirtyRows()
    {
        RowSet rows;
        for (const ViewRect &r : host.dirty)
            if (!r.Empty())
                InsertRowsCrossed(rows, r.top, r.Bottom(), host.height,
                                  core->Scroll(ScrollAxis::Vertical).Offset(), tree.DefaultNodeHeight(),
                                  tree.VisibleCount());
        host.dirty.clear();
        return rows;
    }

    TreeViewCore *corePointer = nullptr;
    CoreTree tree;
    RecordingHost host;
    std::unique_ptr<TreeViewCore> core;
};

} // namespace behaviour
