// Shader keywords: the process-wide registry that numbers every keyword
// name ever seen (at most 128, the first 31 at fixed indices), the 128-bit
// keyword set, its text forms, and the pass context that every pass
// application receives: the keyword words in use, the enabled global
// keywords and the global property sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"

struct ShaderKeywordSet
{
    static constexpr int kWordCount = 2;
    static constexpr int kMaxKeywords = 128;

    uint64_t words[kWordCount] = {0, 0};

    void Enable(int index) { words[index / 64] |= uint64_t(1) << (index % 64); }
    void Disable(int index) { words[index / 64] &= ~(uint64_t(1) << (index % 64)); }
    bool IsEnabled(int index) const { return (words[index / 64] >> (index % 64)) & 1u; }
    bool operator==(const ShaderKeywordSet& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1];
    }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }

    // Registers names it has not seen.
    static ShaderKeywordSet FromString(const char* text);
    // Sorted byte-wise; an index without a name gives an empty name.
    static void ToNames(const ShaderKeywordSet& set, std::vector<std::string>& names);
    static std::string ToString(const ShaderKeywordSet& set);
};

// Indices of the built-in keywords other code tests.
enum BuiltinShaderKeyword : int
{
    kKeywordSpot = 0,
    kKeywordDirectional = 1,
    kKeywordShadowsDepth = 6,
    kKeywordShadowsScreen = 7,
    kKeywordShadowsCube = 8,
    kKeywordFogExp2 = 22,
    kBuiltinKeywordCount = 31,
};
// SHADOWS_DEPTH, SHADOWS_SCREEN and SHADOWS_CUBE in word 0.
constexpr uint64_t kShadowKeywordMask = 0x1C0;

namespace ShaderKeywordRegistry
{
// Makes the registry with the built-in keywords; nothing when it exists.
void Create();
void Destroy();
int GetOrCreate(std::string_view name);
// The empty string for an index without a name.
const char* GetName(int index);
int GetCount();
}  // namespace ShaderKeywordRegistry

struct ShaderPassContext
{
    int32_t keywordWordCount = 1;
    ShaderKeywordSet keywords;
    Shadrix::PropertySheet properties;
};

// The global pass context; exists from the start-up pass (order -1) to the
// clean-up pass.
ShaderPassContext& GetDefaultPassContext();
bool HasDefaultPassContext();
