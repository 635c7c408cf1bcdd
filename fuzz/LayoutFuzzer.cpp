// Arbitrary bytes through the layout reader and the loader into the program's
// own window, with no window system. Each input is the layout of TForm1 as
// start-up builds it; it either builds the form or is refused with an
// EReadError that names the layout and the line. A built form is then used a
// little, as the program would, through whatever handlers the input bound.
#include "forms/Application.h"
#include "phonebook/phonebook.h"
#include "resources/Resources.h"
#include "text/AnsiCodePage.h"
#include "text/IconvTextConversion.h"
#include "text/WideString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The layout the form is built from: the current input, standing in for the
// program's own resource (this target links none).
std::string_view currentLayout;

[[noreturn]] void Finding(const char *what, const std::string &message)
{
    std::fprintf(stderr, "LayoutFuzzer: %s: \"%s\"\n", what, message.c_str());
    std::abort();
}

// What the user sees in the error box: never empty, always UTF-8.
void CheckMessage(const std::string &message)
{
    if (message.empty())
        Finding("an exception without a message", message);
    if (WideString::FromUtf8(message).ToUtf8() != message)
        Finding("a message that is not UTF-8", message);
}

// The controls of one class, in creation order.
template <class Control> std::vector<Control *> ControlsOf(const TComponent &owner)
{
    std::vector<Control *> found;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto *control = dynamic_cast<Control *>(owner.Components(i)))
            found.push_back(control);
    return found;
}

void AskTexts(TVirtualStringTree &tree)
{
    // A tree the button does not fill gets a node too, and so its own record size.
    tree.AddChild(nullptr);
    const TVTHeader &header = tree.Header();
    // The indices a layout can name, in range or not, and every declared column.
    std::vector<TColumnIndex> columns = {NoColumn, header.MainColumn, header.SortColumn, header.AutoSizeIndex,
                                         header.ColumnCount()};
    for (const TColumnIndex column : header.ColumnsInPositionOrder())
        columns.push_back(column);
    for (PVirtualNode node = tree.GetNodeAtRow(0); node; node = tree.GetNextVisible(node))
        for (const TColumnIndex column : columns) {
            static_cast<void>(tree.GetText(node, column));
            static_cast<void>(tree.GetText(node, column, ttStatic));
        }
    tree.Sort(nullptr, header.SortColumn, header.SortDirection);
}

void Exercise(TForm1 &form)
{
    for (TButton *button : ControlsOf<TButton>(form))
        for (int press = 0; press < 3; ++press)
            button->Click();
    for (TVirtualStringTree *tree : ControlsOf<TVirtualStringTree>(form))
        AskTexts(*tree);
    static_cast<void>(form.FirstTabStop());
}

} // namespace

std::span<const unsigned char> resources::Find(Type type, std::string_view name) noexcept
{
    if (type != Type::RCData || name != "TFORM1")
        return {};
    return {reinterpret_cast<const unsigned char *>(currentLayout.data()), currentLayout.size()};
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static const platform::text::IconvTextConversion conversion;
    AnsiCodePage::Use(&conversion);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An empty resource is no resource: start-up would report it missing.
    if (size == 0)
        return 0;
    currentLayout = std::string_view(reinterpret_cast<const char *>(data), size);
    {
        TApplication application;
        try {
            application.CreateForm(Form1);
        } catch (const Exception &e) {
            CheckMessage(e.Message());
            // A refused layout is an EReadError that says where: "TFORM1, line N...".
            if (!dynamic_cast<const EReadError *>(&e) || !e.Message().starts_with("TFORM1, line "))
                Finding("a refusal that is not a located EReadError", e.Message());
            if (Form1)
                Finding("a refused form left in Form1", e.Message());
            // The half-built form is gone with everything it owned.
            if (application.ComponentCount() != 0)
                Finding("components left behind", std::to_string(application.ComponentCount()));
        }
        if (Form1) {
            try {
                Exercise(*Form1);
            } catch (const Exception &e) {
                // What a handler raises, the platform reports to the user.
                CheckMessage(e.Message());
            }
        }
    }
    Form1 = nullptr;
    currentLayout = {};
    return 0;
}
