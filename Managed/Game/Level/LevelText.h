// Kind and dialog names as level play compares them: lower-cased (ASCII;
// the names are the game's own identifiers) and built from pieces.
#pragma once

#include <string>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
std::string LowerCase(const Ref<String>& text);
inline Ref<String> MakeText(const std::string& text) { return String::Create(text.c_str()); }
}  // namespace bookstore
