/*
 * Sorts a tree's switches into six enums, one for each group, and gathers a set of each into one
 * struct whose initialisers are the starting configuration. The enums are unscoped, so an option's
 * name must be unique across all the groups, not just within its own.
 */
#pragma once

#include "forms/EnumSet.h"

enum TVTPaintOption
{
    toHideFocusRect,
    toHideSelection,
    toHotTrack,
    toPopupMode,
    toShowBackground,
    toShowButtons,
    toShowDropmark,
    toShowHorzGridLines,
    toShowRoot,
    toShowTreeLines,
    toShowVertGridLines,
    toThemeAware,
    toUseBlendedImages,
    toShowStaticText,
};

enum TVTMiscOption
{
    toAcceptOLEDrop,
    toCheckSupport,
    toEditable,
    toFullRepaintOnResize,
    toGridExtensions,
    toInitOnSave,
    toReportMode,
    toToggleOnDblClick,
    toWheelPanning,
    toReadOnly,
};

enum TVTAutoOption
{
    toAutoDropExpand,
    toAutoExpand,
    toAutoScroll,
    toAutoScrollOnExpand,
    toAutoSort,
    toAutoSpanColumns,
    toAutoTristateTracking,
    toAutoHideButtons,
    toAutoDeleteMovedNodes,
    toDisableAutoscrollOnFocus,
};

enum TVTSelectionOption
{
    toDisableDrawSelection,
    toExtendedFocus,
    toFullRowSelect,
    toLevelSelectConstraint,
    toMiddleClickSelect,
    toMultiSelect,
    toRightClickSelect,
    toSiblingSelectConstraint,
    toCenterScrollIntoView,
};

enum TVTStringOption
{
    toSaveCaptions,
    toAutoAcceptEditChange,
};

enum TVTAnimationOption
{
    toAnimatedToggle,
};

// The option sets of a string tree, with the values a new tree starts with.
struct TStringTreeOptions
{
    EnumSet<TVTPaintOption> PaintOptions{toShowButtons,   toShowDropmark, toShowRoot,
                                         toShowTreeLines, toThemeAware,   toUseBlendedImages};
    // An option not listed starts off, toEditable and toReadOnly among them.
    EnumSet<TVTMiscOption> MiscOptions{toAcceptOLEDrop, toFullRepaintOnResize, toInitOnSave,
                                       toToggleOnDblClick, toWheelPanning};
    EnumSet<TVTAutoOption> AutoOptions{toAutoDropExpand, toAutoScrollOnExpand, toAutoTristateTracking,
                                       toAutoDeleteMovedNodes};
    // Starts empty, so toMultiSelect and toFullRowSelect, for example, have to be switched on.
    EnumSet<TVTSelectionOption> SelectionOptions;
    EnumSet<TVTStringOption> StringOptions{toSaveCaptions, toAutoAcceptEditChange};
    EnumSet<TVTAnimationOption> AnimationOptions;
};
