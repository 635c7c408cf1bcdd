/*
 * Turns a layout tree into a live form. Text and resources both end up in Load(root), which checks
 * the class, has ReadObject fill the form and its controls depth first, then asks the form class
 * for a field still empty. An object's properties are applied before its children are created, and
 * a child is named, stored in its field and given a parent before its own properties are read.
 */
#include "forms/LayoutLoader.h"

#include "forms/CustomForm.h"
#include "forms/FormClass.h"
#include "layout/LayoutReader.h"
#include "resources/Resources.h"

namespace {

constexpr std::string_view objectKey = "object";
constexpr std::string_view classKey = "class";
constexpr std::string_view childrenKey = "children";

// The result points into the object's own list, so it holds only while the tree stays unchanged.
// Null means the member is absent.
const layout::Member *FindMember(const layout::Value &object, std::string_view name)
{
    for (const auto &m : object.members)
        if (m.name == name)
            return &m;
    return nullptr;
}

} // namespace

LayoutLoader::LayoutLoader(TCustomForm &form, const TFormClass &formClass, std::string source)
    : form_(form), class_(formClass), source_(std::move(source))
{
}

void LayoutLoader::LoadResource()
{
    const auto bytes = resources::Find(resources::Type::RCData, source_);
    // An empty resource counts as a missing one.
    if (bytes.empty())
        throw EResNotFound("Resource " + source_ + " not found");
    Load(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

void LayoutLoader::Load(std::string_view text)
{
    Load(layout::Parse(text, source_));
}

void LayoutLoader::Fail(int line, const std::string &what) const
{
    throw EReadError(source_ + ", line " + std::to_string(line) + ": " + what);
}

void LayoutLoader::Load(const layout::Value &root)
{
    if (root.kind != layout::Value::Kind::Object)
        Fail(root.line, "a layout is an object");
    const layout::Member *cls = FindMember(root, classKey);
    if (!cls || cls->value.kind != layout::Value::Kind::String)
        Fail(root.line, "the form has no \"class\"");
    // Compared before ReadObject runs, so a layout for another class leaves the form untouched.
    if (cls->value.string != class_.ClassName())
        Fail(cls->line, "the layout is for " + cls->value.string + ", not for " + class_.ClassName());
    ReadObject(form_, root, true);
    // The form's code relies on its fields as it relies on its class: a
    // layout that leaves one empty is refused, not left to a null to trip on.
    if (const std::string *field = class_.UnboundField(form_))
        Fail(root.line, "the layout has no control for the field " + *field + " of " + class_.ClassName());
}

std::any LayoutLoader::BindMethod(const PropertyReader &property, const std::string &name)
{
    // The any holds a std::function with the method's exact parameter types. Handler casts it to
    // the event type, so a near match is refused there.
    std::any bound = class_.BindMethod(form_, name);
    if (!bound.has_value())
        property.Fail("the handler " + name + " does not exist in " + class_.ClassName());
    return bound;
}

void LayoutLoader::ReadObject(TWinControl &target, const layout::Value &object, bool isForm)
{
    // A child comes here with its name already checked and set by the call for its parent, so only
    // the form can lack one.
    if (const layout::Member *name = FindMember(object, objectKey)) {
        if (name->value.kind != layout::Value::Kind::String || name->value.string.empty())
            Fail(name->line, "\"object\" is a non-empty name");
        target.SetName(name->value.string);
    } else if (isForm) {
        Fail(object.line, "the form has no \"object\" name");
    }

    const layout::Member *children = nullptr;
    for (const auto &member : object.members) {
        if (member.name == objectKey || member.name == classKey)
            continue;
        if (member.name == childrenKey) {
            if (member.value.kind != layout::Value::Kind::Array)
                Fail(member.line, "\"children\" is a list of objects");
            // Only remembered here, so that properties written after "children" still apply before
            // any child is created.
            children = &member;
            continue;
        }
        const PropertyReader property(*this, member, member.name);
        if (!target.ReadProperty(property))
            property.Fail("unknown property of " + std::string(isForm ? class_.ClassName() : target.Name()));
    }
    if (!children)
        return;

    for (const auto &child : children->value.items) {
        if (child.kind != layout::Value::Kind::Object)
            Fail(child.line, "a child is an object");
        const layout::Member *childClass = FindMember(child, classKey);
        const layout::Member *childName = FindMember(child, objectKey);
        if (!childClass || childClass->value.kind != layout::Value::Kind::String)
            Fail(child.line, "a child has no \"class\"");
        if (!childName || childName->value.kind != layout::Value::Kind::String ||
            childName->value.string.empty())
            Fail(child.line, "a child has no \"object\" name");
        const auto *controlClass = class_.FindClass(childClass->value.string);
        if (!controlClass)
            Fail(childClass->line, "unknown control class " + childClass->value.string);
        // Names are unique across the whole form, not just among siblings, since each control gets
        // the form as its owner.
        if (form_.FindComponent(childName->value.string))
            Fail(childName->line, "a second control named " + childName->value.string);

        // The form owns the control from here on, so a throw further down does not leak it.
        TControl *control = controlClass->create(&form_);
        control->SetName(childName->value.string);
        try {
            class_.AssignField(form_, control->Name(), control, controlClass->name);
        } catch (const EReadError &e) {
            // AssignField does not know the place in the text, so its error is thrown again with
            // the line of the name.
            Fail(childName->line, e.Message());
        }
        // Joining the parent gives a default tab order that follows the order written; a TabOrder
        // read below replaces it.
        control->SetParent(&target);
        if (auto *container = dynamic_cast<TWinControl *>(control)) {
            ReadObject(*container, child, false);
        } else {
            Fail(childClass->line, "the class " + childClass->value.string + " cannot be declared here");
        }
    }
    // Done last, because the children's alignment and sizes are settled only once their properties
    // have been read.
    target.Realign();
}
