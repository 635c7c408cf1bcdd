#include "phonebook/phonebook.h"

#include "forms/FormClass.h"

TForm1 *Form1 = nullptr;

namespace {

// The entry every press adds, built once: each row shares its strings rather
// than copying them, so a row costs its node and three handles. The Korean
// texts are written as their code page 949 bytes, which is what an AnsiString
// of the program holds whatever compiler or code page setting is in use.
const TPhonebookEntry &SampleEntry()
{
    static const TPhonebookEntry entry{
        "\xC4\xFB\xB8\xB6\xC5\xE4", // 퀴마토
        "02-1234-5678",
        "\xB3\xB2\xC0\xDA", // 남자
    };
    return entry;
}

} // namespace

TForm1::TForm1(TComponent *Owner) : TForm(Owner)
{
    LoadLayout(Class());
}

const TFormClass &TForm1::Class()
{
    static const TFormClass formClass =
        TFormClass("TForm1")
            .Field("VirtualStringTree1", &TForm1::VirtualStringTree1)
            .Field("Panel1", &TForm1::Panel1)
            .Field("Button1", &TForm1::Button1)
            .Method("VirtualStringTree1GetNodeDataSize", &TForm1::VirtualStringTree1GetNodeDataSize)
            .Method("VirtualStringTree1GetText", &TForm1::VirtualStringTree1GetText)
            .Method("Button1Click", &TForm1::Button1Click);
    return formClass;
}

void TForm1::VirtualStringTree1GetNodeDataSize(TBaseVirtualTree *, int &NodeDataSize)
{
    NodeDataSize = sizeof(TPhonebookEntry);
}

void TForm1::VirtualStringTree1GetText(TBaseVirtualTree *Sender, PVirtualNode Node, TColumnIndex Column,
                                       TVSTTextType, WideString &CellText)
{
    if (!Node)
        return;
    const TPhonebookEntry *Entry = Sender->GetNodeData<TPhonebookEntry>(Node);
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

void TForm1::Button1Click(TObject *)
{
    // Taken first: should building it fail, no row has been added yet.
    const TPhonebookEntry &Sample = SampleEntry();
    PVirtualNode Node = VirtualStringTree1->AddChild(nullptr);
    if (!Node)
        return;
    TPhonebookEntry *Entry = VirtualStringTree1->GetNodeData<TPhonebookEntry>(Node);
    Entry->Name = Sample.Name;
    Entry->Phone = Sample.Phone;
    Entry->Gender = Sample.Gender;
}
