#pragma once

#include "forms/Component.h"
#include "errors/Exception.h"

#include <memory>
#include <new>
#include <string>
#include <type_traits>

class TCustomForm;
namespace platform::backend {
class ApplicationPeer;
class Backend;
} // namespace platform::backend
namespace platform::text {
class TextConversion;
}

// The program's application object: it owns the forms, runs the message loop
// and reports the exceptions that escape the handling of a message.
class TApplication : public TComponent
{
public:
    // The first application object becomes the global `Application`. The
    // backend, handed in by the program's entry, makes the native side of
    // every control and converts text while this object lives; without one
    // controls have no native side and errors go to the standard error.
    TApplication();
    explicit TApplication(std::unique_ptr<platform::backend::Backend> backend);
    ~TApplication() override;

    void Initialize();

    // Stores the new form in `reference`, then constructs it, so that the
    // reference is set while the form is being built. If construction fails,
    // the reference is null again and the exception goes on. The first form
    // created becomes the main form.
    template <class Form> void CreateForm(Form *&reference);

    // Shows the main form and processes messages until it closes.
    void Run();
    void Terminate();
    bool Terminated() const noexcept { return terminated_; }

    // A modal error box with the exception's message.
    void ShowException(const Exception *E);
    // Reports the exception being handled; call it only inside a catch block.
    // Never throws.
    void HandleException() noexcept;

    platform::backend::Backend *Backend() const noexcept { return backend_.get(); }
    TCustomForm *MainForm() const noexcept { return mainForm_; }
    const std::string &Title() const noexcept { return title_; }

    // Called by a form's destructor.
    void FormDestroyed(TCustomForm *form) noexcept;

private:
    void FormCreated(TCustomForm *form);

    // First: the peers it made go before it.
    std::unique_ptr<platform::backend::Backend> backend_;
    const platform::text::TextConversion *previousConversion_ = nullptr;
    bool convertsText_ = false;
    std::unique_ptr<platform::backend::ApplicationPeer> peer_;
    TCustomForm *mainForm_ = nullptr;
    std::string title_;
    bool terminated_ = false;
};

// The application object, while one exists.
extern TApplication *Application;

// The backend of the application object; null without either.
inline platform::backend::Backend *CurrentBackend() noexcept
{
    return Application ? Application->Backend() : nullptr;
}

// Runs `handler` as the handling of one message: whatever escapes it is
// reported by the application object, and processing goes on.
template <class Handler> void DispatchMessage(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        if (Application)
            Application->HandleException();
    }
}

template <class Form> void TApplication::CreateForm(Form *&reference)
{
    static_assert(std::is_base_of_v<TCustomForm, Form>);
    static_assert(alignof(Form) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void *memory = ::operator new(sizeof(Form));
    reference = static_cast<Form *>(memory);
    try {
        reference = ::new (memory) Form(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    FormCreated(reference);
}
