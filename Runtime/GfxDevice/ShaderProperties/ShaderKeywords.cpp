// The keyword registry with its built-in seeds and limit, keyword-set text
// forms, and the global pass context registered with the start-up registry.
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
// Gives each distinct keyword name a small fixed number and converts between space-separated names
// and 128-bit sets of those numbers. Parsing a text passes each name through GetOrCreate, which
// finds its index by hash or registers a copy under the next free index. Writing a set goes the
// other way, from bits through GetName to a sorted list. The registry builds itself on first use
// and lasts until Destroy. It shares one value with the global pass context, the number of 64-bit
// words that registered keywords reach, which is updated only while that context exists.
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
// The position in the array is the keyword's index, so the order must agree with
// BuiltinShaderKeyword: FOG_EXP2 is entry 22, as kKeywordFogExp2 says. This check catches a wrong
// count but not a swapped pair.
static_assert(sizeof(kBuiltinKeywords) / sizeof(kBuiltinKeywords[0]) == kBuiltinKeywordCount);

// Texts up to this length are split on the stack.
constexpr size_t kStackScratchBytes = 2048;
constexpr int kLastKeywordIndex = ShaderKeywordSet::kMaxKeywords - 1;

// Names by index, and an open-addressed index of them by FNV-1a hash: a
// lookup hashes the name once and compares it with the few names in its
// probe run.
struct KeywordTable
{
    static constexpr size_t kSlotCount = 256;
    // A probe run ends only at the name or at an empty slot, so free slots guarantee that SlotOf
    // terminates. With 128 names in 256 slots, half stay empty.
    static_assert(kSlotCount >= 2 * ShaderKeywordSet::kMaxKeywords, "the index keeps at least half its slots free");
    static constexpr int16_t kEmptySlot = -1;

    // Zero is a valid index (SPOT), so a zeroed table would look full; empty slots need the
    // explicit -1.
    KeywordTable() { std::fill(std::begin(slots), std::end(slots), kEmptySlot); }

    static size_t Hash(std::string_view name)
    {
        uint32_t hash = 2166136261u;
        for (const char c : name)
            hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
        // Masking replaces a modulo and works only while kSlotCount is a power of two.
        return hash & (kSlotCount - 1);
    }
    // The slot holding the name, or the empty slot where it would go.
    size_t SlotOf(std::string_view name) const
    {
        size_t slot = Hash(name);
        // Collisions step to the next slot and wrap from 255 to 0. Names are never removed one by
        // one, so no run is broken by a gap.
        while (slots[slot] != kEmptySlot && names[slots[slot]] != name)
            slot = (slot + 1) & (kSlotCount - 1);
        return slot;
    }

    std::string_view names[ShaderKeywordSet::kMaxKeywords];
    int16_t slots[kSlotCount];
    int count = 0;
};
KeywordTable* g_Keywords = nullptr;

// The slot must come from SlotOf for this same name with no registration in between, since another
// name could have taken it.
void Register(std::string_view name, size_t slot)
{
    MOXEL_ASSERT(g_Keywords->count < ShaderKeywordSet::kMaxKeywords &&
                 g_Keywords->slots[slot] == KeywordTable::kEmptySlot);
    // The registry owns a copy because callers may pass short-lived text; FromString reuses one
    // buffer for all its names. The extra byte holds the terminator GetName relies on.
    char* copy = static_cast<char*>(LabelAlloc(name.size() + 1, 16, kMemShaderId));
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = 0;
    const int index = g_Keywords->count++;
    g_Keywords->names[index] = std::string_view(copy, name.size());
    g_Keywords->slots[slot] = static_cast<int16_t>(index);
}

RuntimeStaticSlot<ShaderPassContext> g_DefaultPassContext(kMemShaderId);
const RuntimeStaticSlotRegistration g_DefaultPassContextRegistration(g_DefaultPassContext, "", "",
                                                                     kRuntimeStaticCreateAtInit, -1);
}  // namespace

namespace ShaderKeywordRegistry
{
void Create()
{
    if (g_Keywords != nullptr)
        return;
    g_Keywords = LabelNewObject<KeywordTable>(kMemShaderId);
    // Each slot is looked up after the previous name went in, so colliding seeds land in different
    // slots. The 31 seeds fit in word 0, which the context's initial keywordWordCount of 1 already
    // covers.
    for (const char* name : kBuiltinKeywords)
        Register(name, g_Keywords->SlotOf(name));
}

void Destroy()
{
    if (g_Keywords == nullptr)
        return;
    // The name copies are separate allocations and are reached only through the table, so they go
    // first. Pointers from GetName end here.
    for (int i = 0; i < g_Keywords->count; ++i)
        LabelFree(const_cast<char*>(g_Keywords->names[i].data()), kMemShaderId);
    LabelDeleteObject(g_Keywords, kMemShaderId);
    g_Keywords = nullptr;
}

int GetOrCreate(std::string_view name)
{
    if (g_Keywords == nullptr)
        Create();
    const size_t slot = g_Keywords->SlotOf(name);
    if (g_Keywords->slots[slot] != KeywordTable::kEmptySlot)
        return g_Keywords->slots[slot];
    const int count = g_Keywords->count;
    if (count < ShaderKeywordSet::kMaxKeywords)
    {
        Register(name, slot);
        // The new keyword's index is the old count, so index 63 still needs one word and index 64
        // gives 64 / 64 + 1 = 2.
        if (HasDefaultPassContext())
            GetDefaultPassContext().keywordWordCount = count / 64 + 1;
        return count;
    }
    std::string message = FormatString(
        "Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\nYou will have to delete some "
        "shaders or make them use less keywords.\nKeywords used in project now:",
        ShaderKeywordSet::kMaxKeywords, std::string(name).c_str());
    // Listed in byte order.
    std::vector<std::string_view> registered(g_Keywords->names, g_Keywords->names + count);
    std::sort(registered.begin(), registered.end());
    for (const std::string_view known : registered)
    {
        message += ' ';
        message += known;
    }
    // Reached only when a new name meets a full table; names already registered return earlier and
    // log nothing.
    LogMessageOnce(message, 256, 0);
    return kLastKeywordIndex;
}

const char* GetName(int index)
{
    if (g_Keywords == nullptr)
        Create();
    // Every name is a zero-terminated copy.
    return index >= 0 && index < g_Keywords->count ? g_Keywords->names[index].data() : "";
}

int GetCount() { return g_Keywords != nullptr ? g_Keywords->count : 0; }
}  // namespace ShaderKeywordRegistry

ShaderKeywordSet ShaderKeywordSet::FromString(const char* text)
{
    ShaderKeywordSet set;
    const size_t length = std::strlen(text);
    char stackScratch[kStackScratchBytes];
    char* scratch = stackScratch;
    // One name can fill the whole text, so the buffer takes its full length plus a terminator. A
    // text of 2047 characters still fits on the stack; 2048 goes to the heap.
    if (length + 1 > kStackScratchBytes)
        scratch = static_cast<char*>(LabelAlloc(length + 1, 16, kMemTempAllocId));
    size_t start = 0;
    while (start < length)
    {
        // Only the space character separates names. Runs of spaces are skipped, and a tab would
        // become part of a name.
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
    // The word count serves only to size the reservation; the loop below still tests all 128
    // indices, so a low count costs a reallocation and loses no name.
    const int wordCount = HasDefaultPassContext() ? GetDefaultPassContext().keywordWordCount : kWordCount;
    int bits = 0;
    for (int word = 0; word < wordCount && word < kWordCount; ++word)
        bits += std::popcount(set.words[word]);
    names.reserve(static_cast<size_t>(bits));
    for (int i = 0; i < kMaxKeywords; ++i)
        if (set.IsEnabled(i))
            names.emplace_back(ShaderKeywordRegistry::GetName(i));
    // Sorting makes the result independent of the order in which keywords were registered.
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
        // Names without text sort first and add no separator, so the result has no leading or
        // doubled spaces.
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

// Code that can run before start-up or after clean-up asks this first, as GetOrCreate and ToNames
// do, because GetDefaultPassContext dereferences the slot.
bool HasDefaultPassContext() { return g_DefaultPassContext.Get() != nullptr; }
