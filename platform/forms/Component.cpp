#include "forms/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent *Owner) : owner_(Owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Ownership works like a widget parent's: the list holds what this
    // component must destroy, and each component unlinks itself on the way.
    while (!components_.empty())
        delete components_.back();
    if (owner_)
        std::erase(owner_->components_, this);
}

TComponent *TComponent::FindComponent(std::string_view name) const noexcept
{
    const auto it = std::find_if(components_.begin(), components_.end(),
                                 [&](const TComponent *c) { return c->Name() == name; });
    return it == components_.end() ? nullptr : *it;
}
