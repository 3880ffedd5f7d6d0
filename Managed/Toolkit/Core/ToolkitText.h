// The script-string tests and conversions the toolkit's scripts share: a
// missing string counts as empty, and two strings are the same text when
// their UTF-16 units are (two missing strings included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace toolkit
{
inline bool IsEmpty(const ostrac::Ref<ostrac::String>& text) { return !text || text->GetLength() == 0; }

inline bool SameText(const ostrac::Ref<ostrac::String>& a, const ostrac::Ref<ostrac::String>& b)
{
    if (!a || !b)
        return !a && !b;
    return std::u16string_view(a->GetChars(), static_cast<size_t>(a->GetLength())) ==
           std::u16string_view(b->GetChars(), static_cast<size_t>(b->GetLength()));
}

inline ostrac::Ref<ostrac::String> ToScriptString(const std::u16string& text)
{
    return ostrac::String::CreateUtf16(text.data(), static_cast<int32_t>(text.size()));
}
}  // namespace toolkit
