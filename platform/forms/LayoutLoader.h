#pragma once

#include "errors/Exception.h"
#include "forms/PropertyReader.h"
#include "layout/LayoutValue.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>

class TCustomForm;
class TFormClass;
class TWinControl;

// Builds a form from its layout description: the form's own settings first,
// then each control in the order written, children after their parent. Every
// failure is an EReadError that names the layout, the line and the property.
class LayoutLoader
{
public:
    LayoutLoader(TCustomForm &form, const TFormClass &formClass, std::string source);

    // Reads the layout resource named after the form class, in capitals.
    void LoadResource();
    void Load(std::string_view text);
    void Load(const layout::Value &root);

    const std::string &Source() const noexcept { return source_; }

    // The handler that `property` names, as an event of type Event.
    template <class Event> Event Handler(const PropertyReader &property)
    {
        const std::string name = property.Utf8();
        std::any bound = BindMethod(property, name);
        if (auto *event = std::any_cast<Event>(&bound))
            return std::move(*event);
        property.Fail("the handler " + name + " does not fit the event " + property.Name());
    }

    [[noreturn]] void Fail(int line, const std::string &what) const;

private:
    std::any BindMethod(const PropertyReader &property, const std::string &name);
    void ReadObject(TWinControl &target, const layout::Value &object, bool isForm);

    TCustomForm &form_;
    const TFormClass &class_;
    std::string source_;
};
