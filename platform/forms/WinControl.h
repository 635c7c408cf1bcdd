#pragma once

#include "forms/Control.h"

#include <vector>

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl
{
public:
    explicit TWinControl(TComponent *Owner);
    ~TWinControl() override;

    int ControlCount() const noexcept { return static_cast<int>(controls_.size()); }
    TControl *Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

    // Position in the parent's Tab cycle, counted from 0.
    int TabOrder() const noexcept { return tabOrder_; }
    void SetTabOrder(int order);
    bool TabStop() const noexcept { return tabStop_; }
    void SetTabStop(bool tabStop);
    bool CanFocus() const noexcept;
    void SetFocus();
    bool Focused() const noexcept;

    // The area its children are aligned in, in its own coordinates.
    virtual TRect ClientRect() const;
    // Places the aligned children into the client area.
    void Realign();

    // The focusable controls inside this one, in Tab order.
    std::vector<TWinControl *> TabOrderList() const;

    bool ReadProperty(const PropertyReader &property) override;

protected:
    void BoundsChanged() override { Realign(); }
    void FontChanged() override;
    void ControlInserted(TControl &control) override;
    void ControlRemoved(TControl &control) noexcept override;
    // How much room the non-client-filling children need, for scrolling.
    TPoint AlignedExtent() const;

private:
    std::vector<TControl *> controls_;
    int tabOrder_ = -1;
    bool tabStop_ = true;
};
