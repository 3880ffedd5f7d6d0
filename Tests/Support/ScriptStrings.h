// A script string of a test's UTF-8 text, built from std::string so a test
// can join its pieces first; the text back comes from ostrac::Utf8.
#pragma once

#include <string>

#include "Platform/ScriptRuntime/String.h"

inline ostrac::Ref<ostrac::String> ScriptString(const std::string& text)
{
    return ostrac::String::Create(text.c_str(), text.size());
}
