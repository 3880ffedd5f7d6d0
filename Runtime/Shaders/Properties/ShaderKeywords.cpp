// The keyword registry with its built-in seeds and limit, keyword-set text
// forms, and the global pass context registered with the start-up registry.
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
// A keyword's position here is its index, and so its bit in a keyword set: Create registers SPOT
// as 0, DIRECTIONAL as 1 and so on. Inserting or moving an entry shifts the bits of the entries
// after it.
const char* const kBuiltinKeywords[kBuiltinKeywordCount] = {
    "SPOT",
    "DIRECTIONAL",
    "DIRECTIONAL_COOKIE",
    "POINT",
    "POINT_COOKIE",
    "SHADOWS_OFF",
    "SHADOWS_DEPTH",
    "SHADOWS_SCREEN",
    "SHADOWS_CUBE",
    "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES",
    "SHADOWS_NATIVE",
    "SHADOWS_SINGLE_CASCADE",
    "LIGHTMAP_OFF",
    "LIGHTMAP_ON",
    "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_COMBINED",
    "DIRLIGHTMAP_SEPARATE",
    "DYNAMICLIGHTMAP_OFF",
    "DYNAMICLIGHTMAP_ON",
    "FOG_LINEAR",
    "FOG_EXP",
    "FOG_EXP2",
    "_EMISSION",
    "VERTEXLIGHT_ON",
    "SOFTPARTICLES_ON",
    "HDR_LIGHT_PREPASS_ON",
    "ENABLE_LOD_FADE",
    "MOXEL_HDR_ON",
    "LOD_FADE_PERCENTAGE",
    "LOD_FADE_CROSSFADE",
};
static_assert(sizeof(kBuiltinKeywords) / sizeof(kBuiltinKeywords[0]) == kBuiltinKeywordCount);

// Texts up to this length are split on the stack.
constexpr size_t kStackScratchBytes = 2048;
// Index handed out for a new name once the registry is full; it is the index the last registered
// keyword already holds, so the two share one bit.
constexpr int kLastKeywordIndex = ShaderKeywordSet::kMaxKeywords - 1;

// The map's keys are bare pointers. Without this comparison it would order them by address, and a
// lookup with the same text in another buffer would miss.
struct ByteOrder
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
using KeywordMap = std::map<const char*, int, ByteOrder>;
KeywordMap* g_Keywords = nullptr;

// The map keeps its own copy of the name, so the caller's buffer may go away afterwards;
// FromString relies on this with its scratch text. Pass only names that are not registered yet:
// emplace leaves an existing entry alone, and the new copy would then belong to nobody.
void Register(const char* name, int index)
{
    const size_t length = std::strlen(name) + 1;
    char* copy = static_cast<char*>(LabelAlloc(length, 16, kMemShaderId));
    std::memcpy(copy, name, length);
    g_Keywords->emplace(copy, index);
}

RuntimeStaticSlot<ShaderPassContext> g_DefaultPassContext(kMemShaderId);
const RuntimeStaticSlotRegistration g_DefaultPassContextRegistration(g_DefaultPassContext, "", "",
                                                                     kRuntimeStaticCreateAtInit, -1);
}  // namespace

namespace ShaderKeywordRegistry
{
// Does nothing when the registry exists, so the lazy calls from GetOrCreate and GetName can't seed
// it twice. Seeding comes before any other name, which is what gives the built-ins the indices of
// their table positions.
void Create()
{
    if (g_Keywords != nullptr)
        return;
    g_Keywords = LabelNewObject<KeywordMap>(kMemShaderId);
    for (int i = 0; i < kBuiltinKeywordCount; ++i)
        Register(kBuiltinKeywords[i], i);
}

void Destroy()
{
    if (g_Keywords == nullptr)
        return;
    // Deleting the map would not free the name copies, since it holds only pointers to them. They
    // go first; tearing the map down compares no keys, so the dangling pointers are not read.
    for (const auto& [name, index] : *g_Keywords)
        LabelFree(const_cast<char*>(name), kMemShaderId);
    LabelDeleteObject(g_Keywords, kMemShaderId);
    g_Keywords = nullptr;
}

// Entries are never removed one by one, so the indices in use are 0 to size - 1 and the current
// size is the next free index.
int GetOrCreate(const char* name)
{
    if (g_Keywords == nullptr)
        Create();
    auto found = g_Keywords->find(name);
    if (found != g_Keywords->end())
        return found->second;
    const int count = static_cast<int>(g_Keywords->size());
    if (count < ShaderKeywordSet::kMaxKeywords)
    {
        Register(name, count);
        // Keeps the context's word count large enough for the new index: index 63 gives 63 / 64 +
        // 1 = 1 word, index 64 gives 2. Before the context exists there is nothing to update.
        if (HasDefaultPassContext())
            GetDefaultPassContext().keywordWordCount = count / 64 + 1;
        return count;
    }
    std::string message = FormatString(
        "Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\nYou will have to delete some "
        "shaders or make them use less keywords.\nKeywords used in project now:",
        ShaderKeywordSet::kMaxKeywords, name);
    for (const auto& [registered, index] : *g_Keywords)
    {
        message += ' ';
        message += registered;
    }
    LogMessageOnce(message, 256, 0);
    return kLastKeywordIndex;
}

// The map is keyed by name, so finding an index takes a walk over all entries. The returned text
// is the registry's own copy and lasts until Destroy; an index nobody registered gives an empty
// string.
const char* GetName(int index)
{
    if (g_Keywords == nullptr)
        Create();
    for (const auto& [name, registered] : *g_Keywords)
        if (registered == index)
            return name;
    return "";
}

int GetCount() { return g_Keywords != nullptr ? static_cast<int>(g_Keywords->size()) : 0; }
}  // namespace ShaderKeywordRegistry

// Only the space character separates keywords, and runs of spaces count as one. Names not seen
// before are registered on the way, so parsing can grow the registry. "SPOT  FOG_EXP" enables bits
// 0 and 21.
ShaderKeywordSet ShaderKeywordSet::FromString(const char* text)
{
    ShaderKeywordSet set;
    const size_t length = std::strlen(text);
    char stackScratch[kStackScratchBytes];
    char* scratch = stackScratch;
    // One buffer serves every word, so it is sized for the worst case, a text that is a single
    // word plus its terminator. A text of 2047 characters still fits on the stack; 2048 goes to
    // the heap.
    if (length + 1 > kStackScratchBytes)
        scratch = static_cast<char*>(LabelAlloc(length + 1, 16, kMemTempAllocId));
    size_t start = 0;
    while (start < length)
    {
        if (text[start] == ' ')
        {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < length && text[end] != ' ')
            ++end;
        std::memcpy(scratch, text + start, end - start);
        scratch[end - start] = '\0';
        set.Enable(ShaderKeywordRegistry::GetOrCreate(scratch));
        start = end;
    }
    if (scratch != stackScratch)
        LabelFree(scratch, kMemTempAllocId);
    return set;
}

void ShaderKeywordSet::ToNames(const ShaderKeywordSet& set, std::vector<std::string>& names)
{
    names.clear();
    // The word count only sizes the reservation. The loop below tests every possible index, so a
    // count that is too low costs a reallocation, not a missing name.
    const int wordCount = HasDefaultPassContext() ? GetDefaultPassContext().keywordWordCount : kWordCount;
    int bits = 0;
    for (int word = 0; word < wordCount && word < kWordCount; ++word)
        bits += std::popcount(set.words[word]);
    names.reserve(static_cast<size_t>(bits));
    for (int i = 0; i < kMaxKeywords; ++i)
        if (set.IsEnabled(i))
            names.emplace_back(ShaderKeywordRegistry::GetName(i));
    // Indices follow registration order, which can differ between runs; sorting by text makes the
    // list independent of it.
    std::sort(names.begin(), names.end());
}

std::string ShaderKeywordSet::ToString(const ShaderKeywordSet& set)
{
    std::vector<std::string> names;
    ToNames(set, names);
    size_t length = 0;
    for (const std::string& name : names)
        length += name.size() + 1;
    std::string text;
    text.reserve(length);
    for (const std::string& name : names)
    {
        // An enabled bit without a registered name yields an empty string, which sorts to the
        // front. It adds neither text nor a separator, so "", "FOG_EXP", "SPOT" becomes "FOG_EXP
        // SPOT".
        if (!text.empty() && !name.empty())
            text += ' ';
        text += name;
    }
    return text;
}

ShaderPassContext& GetDefaultPassContext()
{
    MOXEL_ASSERT_MSG(g_DefaultPassContext.Get() != nullptr, "the global pass context exists from start-up");
    return *g_DefaultPassContext.Get();
}

bool HasDefaultPassContext() { return g_DefaultPassContext.Get() != nullptr; }
