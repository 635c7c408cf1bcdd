/*
 * Holds what a tree's header is made of: its options, sorting state, font and columns. Settings
 * are public fields that can be written directly, which notifies nobody; the callback given to the
 * constructor is for properties that are read in. Column indices stay fixed while Position
 * changes, so MainColumn, SortColumn and AutoSizeIndex keep naming the same column after a drag.
 */
#pragma once

#include "forms/EnumSet.h"
#include "forms/Font.h"
#include "forms/Persistent.h"
#include "text/WideString.h"
#include "tree/VirtualNode.h"

#include <functional>
#include <memory>
#include <vector>

enum THeaderOption
{
    hoAutoResize,
    hoColumnResize,
    hoDblClickResize,
    hoDrag,
    hoHotTrack,
    hoOwnerDraw,
    hoRestrictDrag,
    hoShowHint,
    hoShowImages,
    hoShowSortGlyphs,
    hoVisible,
};
using TVTHeaderOptions = EnumSet<THeaderOption>;

enum TSortDirection
{
    sdAscending,
    sdDescending
};

// One header column. Its index is fixed by declaration order; Position is
// where it stands on screen, which the user changes by dragging.
class TVirtualTreeColumn : public TPersistent
{
public:
    // These limits bind widths that come through ColumnResized; Width itself can be set to other
    // values.
    static constexpr int DefaultMinWidth = 10;
    static constexpr int DefaultMaxWidth = 10000;

    WideString Text;
    int Width = 50;
    int Position = 0;
    int MinWidth = DefaultMinWidth;
    int MaxWidth = DefaultMaxWidth;

    bool ReadProperty(const PropertyReader &property) override;
};

class TVTHeader : public TPersistent
{
public:
    // An empty function is accepted and means no notification.
    explicit TVTHeader(std::function<void()> changed);

    TVTHeaderOptions Options{hoColumnResize, hoDrag, hoShowSortGlyphs};
    int Height = 17;
    // NoColumn is -1, so test for it before passing this or SortColumn to Column.
    TColumnIndex AutoSizeIndex = NoColumn;
    TColumnIndex MainColumn = 0;
    TColumnIndex SortColumn = NoColumn;
    TSortDirection SortDirection = sdAscending;
    TFont Font;

    int ColumnCount() const noexcept { return static_cast<int>(columns_.size()); }
    // The cast turns a negative index into a huge one, so at() throws std::out_of_range for it as
    // it does for one past the end.
    TVirtualTreeColumn &Column(TColumnIndex index) { return *columns_.at(static_cast<std::size_t>(index)); }
    const TVirtualTreeColumn &Column(TColumnIndex index) const
    {
        return *columns_.at(static_cast<std::size_t>(index));
    }
    TVirtualTreeColumn &AddColumn();
    // Column indices in on-screen order.
    std::vector<TColumnIndex> ColumnsInPositionOrder() const;

    // The view reports what the user did to the header.
    void ColumnResized(TColumnIndex index, int width);
    void ColumnMoved(const std::vector<TColumnIndex> &onScreenOrder);

    bool ReadProperty(const PropertyReader &property) override;

private:
    std::function<void()> changed_;
    // Each column is allocated on its own, so a reference from AddColumn stays valid as more are
    // added, until the list is read anew.
    std::vector<std::unique_ptr<TVirtualTreeColumn>> columns_;
};
