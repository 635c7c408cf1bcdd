/*
 * Answers, for the loading of a layout, which control classes, fields and handlers a form class
 * has, by searching its tables for exact names. A name not found gives null, false or an empty
 * value, which the caller has to judge.
 */
#include "forms/FormClass.h"

#include "forms/CustomForm.h"
#include "errors/Exception.h"

const TFormClass::ControlClass *TFormClass::FindClass(std::string_view name) const noexcept
{
    for (const auto &c : classes_)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool TFormClass::AssignField(TCustomForm &form, const std::string &name, TControl *control,
                             std::string_view className) const
{
    for (const auto &f : fields_) {
        if (f.name != name)
            continue;
        // The names must be equal, so even a descendant of the field's class is refused.
        if (f.className != className)
            throw EReadError("the field " + name + " of " + className_ + " holds a " +
                             std::string(f.className) + ", not a " + std::string(className));
        f.assign(form, control);
        return true;
    }
    return false;
}

const std::string *TFormClass::UnboundField(const TCustomForm &form) const
{
    // Returns the first field without a component of its name; the pointer leads into fields_.
    for (const auto &f : fields_)
        if (!form.FindComponent(f.name))
            return &f.name;
    return nullptr;
}

std::any TFormClass::BindMethod(TCustomForm &form, const std::string &name) const
{
    for (const auto &m : methods_)
        if (m.name == name)
            return m.bind(form);
    // An empty std::any means there is no such handler.
    return {};
}
