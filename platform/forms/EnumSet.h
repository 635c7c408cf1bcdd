#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

// A set of members of an enumeration with at most 64 members, like the option
// sets that controls are configured with.
template <class E> class EnumSet
{
    static_assert(std::is_enum_v<E>);

public:
    constexpr EnumSet() noexcept = default;
    constexpr EnumSet(std::initializer_list<E> members) noexcept
    {
        for (E m : members)
            bits_ |= bit(m);
    }

    constexpr bool Contains(E m) const noexcept { return (bits_ & bit(m)) != 0; }
    constexpr EnumSet &Include(E m) noexcept
    {
        bits_ |= bit(m);
        return *this;
    }
    constexpr EnumSet &Exclude(E m) noexcept
    {
        bits_ &= ~bit(m);
        return *this;
    }
    constexpr bool Empty() const noexcept { return bits_ == 0; }
    friend constexpr bool operator==(EnumSet, EnumSet) noexcept = default;

private:
    static constexpr std::uint64_t bit(E m) noexcept { return std::uint64_t{1} << static_cast<unsigned>(m); }
    std::uint64_t bits_ = 0;
};
