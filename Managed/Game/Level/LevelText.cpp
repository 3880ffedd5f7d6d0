#include "Managed/Game/Level/LevelText.h"

#include <algorithm>

namespace bookstore
{
std::string LowerCase(const Ref<String>& text)
{
    std::string lower = ostrac::Utf8(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}
}  // namespace bookstore
