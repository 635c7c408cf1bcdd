#include "text/WideString.h"

#include "text/AnsiCodePage.h"
#include "text/AnsiString.h"

WideString::WideString(const AnsiString &text)
{
    if (!text.IsEmpty())
        AnsiCodePage::Decode(text.view(), *this);
}

WideString &WideString::operator=(const AnsiString &text)
{
    text_.clear();
    if (!text.IsEmpty())
        AnsiCodePage::Decode(text.view(), *this);
    return *this;
}
