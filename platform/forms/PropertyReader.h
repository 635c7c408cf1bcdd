#pragma once

#include "forms/EnumSet.h"
#include "errors/Exception.h"
#include "layout/LayoutValue.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class AnsiString;
class TPersistent;
class WideString;
class LayoutLoader;

template <class E> using EnumNames = std::span<const std::pair<E, std::string_view>>;

// One property of a layout description on its way into an object: typed
// access to its value, and errors that say where it was written.
class PropertyReader
{
public:
    PropertyReader(LayoutLoader &loader, const layout::Member &member, std::string path);

    const std::string &Name() const noexcept { return member_.name; }
    // Dotted path from the object, e.g. "Header.Font.Height".
    const std::string &Path() const noexcept { return path_; }
    const layout::Value &Value() const noexcept { return member_.value; }
    LayoutLoader &Loader() const noexcept { return loader_; }

    int Integer(int min, int max) const;
    bool Boolean() const;
    std::string Utf8() const;
    WideString Wide() const;
    // The text converted to the ANSI code page.
    AnsiString Ansi() const;

    template <class E> E Enum(EnumNames<E> names) const
    {
        const std::string name = Utf8();
        for (const auto &[value, n] : names)
            if (n == name)
                return value;
        Fail("unknown value '" + name + "'");
    }

    template <class E> EnumSet<E> Set(EnumNames<E> names) const
    {
        EnumSet<E> set;
        for (const auto &item : Items(layout::Value::Kind::String))
            set.Include(PropertyReader(loader_, {member_.name, item.line, item}, path_).Enum(names));
        return set;
    }

    // Reads the members of an object value into `target`.
    void ReadObject(TPersistent &target) const;
    // The elements of an array value, each checked to be of `kind`.
    std::span<const layout::Value> Items(layout::Value::Kind kind) const;
    // Calls `read` with a reader for each member of one object element.
    void ForEachMember(const layout::Value &object,
                       const std::function<void(const PropertyReader &)> &read) const;

    [[noreturn]] void Fail(const std::string &what) const;

private:
    void Expect(const layout::Value &value, layout::Value::Kind kind) const;

    LayoutLoader &loader_;
    const layout::Member &member_;
    std::string path_;
};
