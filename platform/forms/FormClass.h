#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class TComponent;
class TControl;
class TCustomForm;

// What a form class makes known to its layout: its name, the fields that the
// layout's controls are stored in, the handler methods that events can be
// bound to by name, and so the control classes it may create.
class TFormClass
{
public:
    struct ControlClass
    {
        std::string_view name;
        TControl *(*create)(TComponent *owner);
    };

    explicit TFormClass(std::string className) : className_(std::move(className)) {}

    const std::string &ClassName() const noexcept { return className_; }

    template <class Form, class Control> TFormClass &Field(std::string name, Control *Form::*field)
    {
        static_assert(std::is_base_of_v<TCustomForm, Form> && std::is_base_of_v<TControl, Control>);
        Class<Control>();
        fields_.push_back(
            {std::move(name), Control::StaticClassName, [field](TCustomForm &form, TControl *c) {
                 static_cast<Form &>(form).*field = static_cast<Control *>(c);
             }});
        return *this;
    }

    template <class Form, class... Args> TFormClass &Method(std::string name, void (Form::*method)(Args...))
    {
        static_assert(std::is_base_of_v<TCustomForm, Form>);
        methods_.push_back({std::move(name), [method](TCustomForm &form) {
                                Form *self = &static_cast<Form &>(form);
                                return std::any(std::function<void(Args...)>([self, method](Args... args) {
                                    (self->*method)(std::forward<Args>(args)...);
                                }));
                            }});
        return *this;
    }

    // A control class the layout may create without a field to store it in.
    template <class Control> TFormClass &Class()
    {
        for (const auto &c : classes_)
            if (c.name == Control::StaticClassName)
                return *this;
        classes_.push_back({Control::StaticClassName, [](TComponent *owner) -> TControl * {
                                // The owner frees it, like a widget's parent.
                                return new Control(owner);
                            }});
        return *this;
    }

    const ControlClass *FindClass(std::string_view name) const noexcept;
    // Stores `control` in the field `name`; false if the form has no such field.
    // Throws EReadError if the field is of another class.
    bool AssignField(TCustomForm &form, const std::string &name, TControl *control,
                     std::string_view className) const;
    // The first field that no control of `form` is stored in; null if none.
    const std::string *UnboundField(const TCustomForm &form) const;
    // The handler `name` bound to `form` as a std::function, or an empty any.
    std::any BindMethod(TCustomForm &form, const std::string &name) const;

private:
    struct FieldEntry
    {
        std::string name;
        std::string_view className;
        std::function<void(TCustomForm &, TControl *)> assign;
    };
    struct MethodEntry
    {
        std::string name;
        std::function<std::any(TCustomForm &)> bind;
    };

    std::string className_;
    std::vector<ControlClass> classes_;
    std::vector<FieldEntry> fields_;
    std::vector<MethodEntry> methods_;
};
