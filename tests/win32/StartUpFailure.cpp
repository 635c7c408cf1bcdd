// A program whose main form cannot be built: start-up must show the failure in
// an error box, show no main window, and still end with exit code 0.
#include "app/StartUp.h"
#include "forms/EntryPoint.h"
#include "forms/Form.h"

namespace {

class TFailingForm : public TForm
{
public:
    explicit TFailingForm(TComponent *Owner) : TForm(Owner) { throw Exception("창을 만들 수 없습니다"); }
};

TFailingForm *FailingForm = nullptr;

} // namespace

int GuiMain(const platform::EntryArguments &)
{
    return StartUp(FailingForm);
}
