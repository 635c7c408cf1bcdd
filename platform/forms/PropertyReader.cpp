/*
 * Gives typed access to one layout member and turns a wrong kind or range into an error with its
 * path and line. The value getters check through Expect, and failures leave through Fail to the
 * loader, which throws. Nested objects are read by making a new reader for each member, with a
 * longer path.
 */
#include "forms/PropertyReader.h"

#include "forms/LayoutLoader.h"
#include "forms/Persistent.h"
#include "text/AnsiCodePage.h"
#include "text/AnsiString.h"
#include "text/WideString.h"

// Loader and member are kept by reference, so both must outlive the reader.
PropertyReader::PropertyReader(LayoutLoader &loader, const layout::Member &member, std::string path)
    : loader_(loader), member_(member), path_(std::move(path))
{
}

void PropertyReader::Fail(const std::string &what) const
{
    loader_.Fail(member_.line, "property " + path_ + ": " + what);
}

void PropertyReader::Expect(const layout::Value &value, layout::Value::Kind kind) const
{
    if (value.kind != kind)
        Fail(std::string("expected ") + layout::KindName(kind) + ", found " + layout::KindName(value.kind));
}

int PropertyReader::Integer(int min, int max) const
{
    Expect(member_.value, layout::Value::Kind::Integer);
    // Compared before the cast, so narrowing cannot change the value: with a range of 0..INT_MAX,
    // 3000000000 is refused.
    if (member_.value.integer < min || member_.value.integer > max)
        Fail(std::to_string(member_.value.integer) + " is outside " + std::to_string(min) + ".." +
             std::to_string(max));
    return static_cast<int>(member_.value.integer);
}

bool PropertyReader::Boolean() const
{
    Expect(member_.value, layout::Value::Kind::Boolean);
    return member_.value.boolean;
}

std::string PropertyReader::Utf8() const
{
    Expect(member_.value, layout::Value::Kind::String);
    return member_.value.string;
}

WideString PropertyReader::Wide() const
{
    return WideString::FromUtf8(Utf8());
}

AnsiString PropertyReader::Ansi() const
{
    return AnsiCodePage::Encode(Wide());
}

std::span<const layout::Value> PropertyReader::Items(layout::Value::Kind kind) const
{
    Expect(member_.value, layout::Value::Kind::Array);
    // A reader made for the element reports the element's own line, not that of the array. Its
    // member is a temporary, gone at the end of the statement.
    for (const auto &item : member_.value.items)
        if (item.kind != kind)
            PropertyReader(loader_, {member_.name, item.line, item}, path_).Expect(item, kind);
    return member_.value.items;
}

void PropertyReader::ForEachMember(const layout::Value &object,
                                   const std::function<void(const PropertyReader &)> &read) const
{
    if (object.kind != layout::Value::Kind::Object)
        PropertyReader(loader_, {member_.name, object.line, object}, path_)
            .Expect(object, layout::Value::Kind::Object);
    // Under the path "Header", the member "Font" is read as "Header.Font". The reader lives only
    // for the call, so the callback must not keep it.
    for (const auto &m : object.members)
        read(PropertyReader(loader_, m, path_ + "." + m.name));
}

void PropertyReader::ReadObject(TPersistent &target) const
{
    ForEachMember(member_.value, [&](const PropertyReader &p) {
        if (!target.ReadProperty(p))
            p.Fail("unknown property");
    });
}
