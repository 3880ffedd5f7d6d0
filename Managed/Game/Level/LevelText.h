// Kind and dialog names as level play compares them: lower-cased (ASCII;
// the names are the game's own identifiers) and built from pieces; and the
// rules by which the HUD reads the text tables' dialog texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
std::string LowerCase(const Ref<String>& text);
inline Ref<String> MakeText(const std::string& text) { return String::Create(text.c_str()); }

// A dialog's count text read as its number of lines: a decimal integer with
// nothing around it; none for any other text.
std::optional<int32_t> ParseDialogLineCount(const std::string& text);
// The line with every "[money]" replaced by the amount in decimal.
std::string FillMoneyMark(std::string line, int32_t amount);

// Which dialog picture a portrait name shows: the guide's (zidiPic) or
// Jill's (jillPic), and its place in that list.
struct PortraitPicture
{
    bool jill;
    int32_t index;
};
// None for a name the dialog pictures do not have.
std::optional<PortraitPicture> FindPortrait(const std::string& name);
}  // namespace bookstore
