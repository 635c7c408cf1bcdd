#pragma once

#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/Panel.h"
#include "text/AnsiString.h"
#include "text/WideString.h"
#include "tree/Tree.h"

class TFormClass;

// The record behind each row of the list, kept in the node's data area.
struct TPhonebookEntry
{
    AnsiString Name;   // column 0
    AnsiString Phone;  // column 1
    AnsiString Gender; // column 2
};

// The phone book window: a list of entries and a button that adds one.
class TForm1 : public TForm
{
public:
    TVirtualStringTree *VirtualStringTree1 = nullptr;
    TPanel *Panel1 = nullptr;
    TButton *Button1 = nullptr;

    void VirtualStringTree1GetNodeDataSize(TBaseVirtualTree *Sender, int &NodeDataSize);
    void VirtualStringTree1GetText(TBaseVirtualTree *Sender, PVirtualNode Node, TColumnIndex Column,
                                   TVSTTextType TextType, WideString &CellText);
    void Button1Click(TObject *Sender);

    explicit TForm1(TComponent *Owner);

    // The fields and handlers the layout refers to by name.
    static const TFormClass &Class();
};

extern TForm1 *Form1;
