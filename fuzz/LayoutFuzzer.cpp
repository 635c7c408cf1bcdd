// Arbitrary bytes through the layout reader and the loader, with no window
// system. Each input either builds a form or is refused with an EReadError
// that names the layout and the line; a built form is then used a little, as
// the program would, through whatever handlers the input bound.
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/FormClass.h"
#include "forms/Panel.h"
#include "text/AnsiCodePage.h"
#include "text/AnsiString.h"
#include "text/WideString.h"
#include "tree/Tree.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TFuzzEntry
{
    AnsiString Name;
    AnsiString Phone;
    AnsiString Gender;
};

// The phone book's form in shape and class name, so that the program's own
// layout is a valid input; its handlers stay safe under any binding a layout
// can make (a tree without a record size, a button without the tree).
class TFuzzForm : public TForm
{
public:
    TVirtualStringTree *VirtualStringTree1 = nullptr;
    TPanel *Panel1 = nullptr;
    TButton *Button1 = nullptr;

    TFuzzForm(TComponent *Owner, std::string_view layout) : TForm(Owner)
    {
        LoadLayout(Class(), layout, "FUZZ");
    }

    void VirtualStringTree1GetNodeDataSize(TBaseVirtualTree *, int &NodeDataSize)
    {
        NodeDataSize = sizeof(TFuzzEntry);
    }

    void VirtualStringTree1GetText(TBaseVirtualTree *Sender, PVirtualNode Node, TColumnIndex Column,
                                   TVSTTextType, WideString &CellText)
    {
        const TFuzzEntry *Entry = Sender->GetNodeData<TFuzzEntry>(Node);
        if (!Entry)
            return;
        switch (Column) {
        case 0:
            CellText = Entry->Name;
            break;
        case 1:
            CellText = Entry->Phone;
            break;
        case 2:
            CellText = Entry->Gender;
            break;
        default:
            break;
        }
    }

    void Button1Click(TObject *)
    {
        if (!VirtualStringTree1)
            return;
        PVirtualNode Node = VirtualStringTree1->AddChild(nullptr);
        TFuzzEntry *Entry = Node ? VirtualStringTree1->GetNodeData<TFuzzEntry>(Node) : nullptr;
        if (!Entry)
            return;
        Entry->Name = sample_.Name;
        Entry->Phone = sample_.Phone;
        Entry->Gender = sample_.Gender;
    }

    static const TFormClass &Class()
    {
        static const TFormClass formClass =
            TFormClass("TForm1")
                .Field("VirtualStringTree1", &TFuzzForm::VirtualStringTree1)
                .Field("Panel1", &TFuzzForm::Panel1)
                .Field("Button1", &TFuzzForm::Button1)
                .Method("VirtualStringTree1GetNodeDataSize", &TFuzzForm::VirtualStringTree1GetNodeDataSize)
                .Method("VirtualStringTree1GetText", &TFuzzForm::VirtualStringTree1GetText)
                .Method("Button1Click", &TFuzzForm::Button1Click);
        return formClass;
    }

private:
    // Through the code page, as the program's own texts are.
    const TFuzzEntry sample_{AnsiCodePage::Encode(u"퀴마토"), AnsiCodePage::Encode(u"02-1234-5678"),
                             AnsiCodePage::Encode(u"남자")};
};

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

void Exercise(TFuzzForm &form)
{
    for (TButton *button : ControlsOf<TButton>(form))
        for (int press = 0; press < 3; ++press)
            button->Click();
    for (TVirtualStringTree *tree : ControlsOf<TVirtualStringTree>(form))
        AskTexts(*tree);
    static_cast<void>(form.FirstTabStop());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    TApplication application;
    bool built = false;
    try {
        TFuzzForm form(&application, text);
        built = true;
        Exercise(form);
    } catch (const Exception &e) {
        CheckMessage(e.Message());
        // A refused layout is an EReadError that says where: "FUZZ, line N...".
        if (!built && (!dynamic_cast<const EReadError *>(&e) || !e.Message().starts_with("FUZZ, line ")))
            Finding("a refusal that is not a located EReadError", e.Message());
    }
    // The half-built form is gone with everything it owned.
    if (application.ComponentCount() != 0)
        Finding("components left behind", std::to_string(application.ComponentCount()));
    return 0;
}
