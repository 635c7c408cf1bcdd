/*
 * Ties the program's lifetime together: construction claims the global pointer, the native peer
 * and the text conversion, and destruction gives them up. Forms report in and out through
 * FormCreated and FormDestroyed, which keep mainForm_ from dangling. Run shows that form and hands
 * control to the peer's loop, which Terminate asks to quit. Exceptions that escape a message
 * handler reach HandleException, which turns foreign kinds into an Exception for ShowException.
 */
#include "forms/Application.h"

#include "forms/CustomForm.h"
#include "forms/backend/Backend.h"
#include "forms/backend/FormPeer.h"
#include "text/AnsiCodePage.h"

#include <cstdio>

TApplication *Application = nullptr;

TApplication::TApplication() : TApplication(nullptr)
{
}

TApplication::TApplication(std::unique_ptr<platform::backend::Backend> backend)
    : TComponent(nullptr), backend_(std::move(backend))
{
    // A second application object leaves the global alone, so its backend is not used to convert
    // text.
    if (!::Application)
        ::Application = this;
    if (backend_)
        peer_ = backend_->CreateApplicationPeer(*this);
    // Texts are the process's: only the global application object's backend
    // converts them.
    if (backend_ && ::Application == this) {
        previousConversion_ = AnsiCodePage::Use(&backend_->Text());
        convertsText_ = true;
    }
    title_ = peer_ ? peer_->ProgramName() : std::string("Error");
}

TApplication::~TApplication()
{
    // Forms go first, while `Application` still answers their destructors.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    // The installed conversion came from backend_, which is destroyed after this body, so the
    // earlier one is put back first.
    if (convertsText_)
        AnsiCodePage::Use(previousConversion_);
    if (::Application == this)
        ::Application = nullptr;
}

void TApplication::Initialize()
{
    terminated_ = false;
}

void TApplication::FormCreated(TCustomForm *form)
{
    // If the main form is destroyed, the next form created takes the role.
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::FormDestroyed(TCustomForm *form) noexcept
{
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->Show();
    // Showing the form can run code that already calls Terminate; the loop is then not entered.
    if (peer_ && !terminated_)
        peer_->RunLoop();
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (peer_)
        peer_->Quit();
}

void TApplication::ShowException(const Exception *E)
{
    const std::string message = E ? E->Message() : std::string();
    if (peer_)
        peer_->ShowErrorBox(title_, message);
    else
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), message.c_str());
}

void TApplication::HandleException() noexcept
{
    try {
        try {
            // Rethrows the current exception to sort it by type. The handlers for Exception and
            // bad_alloc must stand before std::exception, their common base, or it would catch
            // both.
            throw;
        } catch (const Exception &e) {
            ShowException(&e);
        } catch (const std::bad_alloc &) {
            const EOutOfMemory e("Out of memory");
            ShowException(&e);
        } catch (const std::exception &e) {
            const Exception wrapped(e.what());
            ShowException(&wrapped);
        } catch (...) {
            const Exception unknown("");
            ShowException(&unknown);
        }
    } catch (...) {
        // Reporting failed too (memory is gone): nothing more can be shown.
        std::fputs("unreported exception\n", stderr);
    }
}
