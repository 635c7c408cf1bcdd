#pragma once

// What an MSAA client reads of an object, as a screen reader asks for it: by
// child id, the object itself being CHILDID_SELF.
#include <windows.h>

#include <oleacc.h>

#include <string>

namespace msaa {

inline VARIANT Child(long id)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A text such as the name or the description; "<none>" when there is none.
inline std::wstring Text(IAccessible *object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR *),
                         long id)
{
    BSTR text = nullptr;
    std::wstring out = L"<none>";
    if ((object->*get)(Child(id), &text) == S_OK && text)
        out.assign(text, ::SysStringLen(text));
    ::SysFreeString(text);
    return out;
}

// A number such as the role or the state; -1 when there is none.
inline long Integer(IAccessible *object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT *),
                    long id)
{
    VARIANT value;
    ::VariantInit(&value);
    const HRESULT result = (object->*get)(Child(id), &value);
    const long out = result == S_OK && value.vt == VT_I4 ? value.lVal : -1;
    ::VariantClear(&value);
    return out;
}

} // namespace msaa
