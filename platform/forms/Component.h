#pragma once

#include "forms/Persistent.h"

#include <string>
#include <string_view>
#include <vector>

// An object with an owner. The owner destroys what it owns, newest first, when
// it is destroyed itself; a component destroyed earlier leaves its owner.
class TComponent : public TPersistent
{
public:
    explicit TComponent(TComponent *Owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    TComponent *Owner() const noexcept { return owner_; }
    const std::string &Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    TComponent *Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
    TComponent *FindComponent(std::string_view name) const noexcept;

private:
    TComponent *owner_;
    std::string name_;
    std::vector<TComponent *> components_;
};
