// A script string of a test's UTF-8 text, built from std::string so a test
// can join its pieces first, and the text of a script string back for
// comparing ("(null)" for none, so a missing string fails a test readably).
#pragma once

#include <string>

#include "Platform/ScriptRuntime/String.h"

inline ostrac::Ref<ostrac::String> ScriptString(const std::string& text)
{
    return ostrac::String::Create(text.c_str(), text.size());
}

inline std::string Utf8Text(const ostrac::String* text) { return text ? ostrac::StringToUtf8(text).c_str() : "(null)"; }

inline std::string Utf8Text(const ostrac::Ref<ostrac::String>& text) { return Utf8Text(text.Get()); }
