// The key-name table and the two lookups over it.
#include "Runtime/Input/KeyNames.h"

#include <cstdio>
#include <map>

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
using CodeToNameMap =
    std::map<int32_t, CoreString, std::less<int32_t>, stl_allocator<std::pair<const int32_t, CoreString>, kMemResourceId>>;
// Looked up by plain text, without making a string.
using NameToCodeMap =
    std::map<CoreString, int32_t, std::less<>, stl_allocator<std::pair<const CoreString, int32_t>, kMemResourceId>>;

// Translates key codes to names and back through two maps on the heap. CreateKeyNameMaps makes
// them empty, BuildKeyNameTable fills the first from the tables below and inverts it into the
// second, and DestroyKeyNameMaps frees both. Default axes and stored axis settings refer to keys
// by these names, so a changed spelling no longer matches settings already stored. A lookup that
// finds no map or no entry answers with an empty string or 0.
CodeToNameMap* g_KeyToName = nullptr;
NameToCodeMap* g_NameToKey = nullptr;

// Codes whose names are spelt out, in ascending code order.
struct NamedRun
{
    // The name at index i belongs to firstCode + i, so inserting a name in the middle shifts the
    // codes of all names after it.
    int32_t firstCode;
    const char* const* names;
    int count;
};

const char* const kControlKeys[] = {"backspace", "tab"};
const char* const kClearReturn[] = {"clear", "return"};
const char* const kPause[] = {"pause"};
const char* const kEscape[] = {"escape"};
const char* const kDelete[] = {"delete"};
// Starts at 256, which puts "enter" at 271, "f1" at 282 and "f15" at 296.
const char* const kKeypadDigits[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
                                     "[.]", "[/]", "[*]", "[-]", "[+]",
                                     "enter", "equals", "up", "down", "right", "left", "insert", "home", "end",
                                     "page up", "page down",
                                     "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
                                     "f13", "f14", "f15"};
// Starts at 300, which puts "right shift" at 303, "left shift" at 304 and "undo" at 322.
const char* const kModifierKeys[] = {"numlock", "caps lock", "scroll lock", "right shift", "left shift",
                                     "right ctrl", "left ctrl", "right alt", "left alt", "right cmd", "left cmd",
                                     "left super", "right super", "alt gr", "compose", "help", "print screen",
                                     "sys req", "break", "menu", "power", "euro", "undo"};

// The count is deduced from the array, so it cannot disagree with the list of names.
template <size_t N>
constexpr NamedRun Run(int32_t firstCode, const char* const (&names)[N])
{
    return NamedRun{firstCode, names, static_cast<int>(N)};
}

const NamedRun kNamedRuns[] = {
    Run(8, kControlKeys), Run(12, kClearReturn), Run(19, kPause), Run(27, kEscape), Run(127, kDelete),
    Run(256, kKeypadDigits), Run(300, kModifierKeys),
};

// Printable characters named by themselves: space is spelt out.
struct CharacterRange
{
    int32_t first;
    int32_t last;
};
// The gaps leave out 37, the percent sign, and 65 to 90, the capital letters; letter keys are
// named by the small letters at 97 to 122.
constexpr CharacterRange kCharacterRanges[] = {{33, 36}, {38, 64}, {91, 122}};
constexpr int32_t kSpaceCode = 32;
constexpr int32_t kWorldKeyBase = 160;
constexpr int32_t kWorldKeyCount = 96;
constexpr size_t kFormattedNameSize = 100;

// Both numbers are always passed; a format with a single placeholder ignores the second.
void InsertFormatted(int32_t code, const char* format, int first, int second)
{
    char name[kFormattedNameSize];
    std::snprintf(name, sizeof(name), format, first, second);
    (*g_KeyToName)[code] = name;
}

void FillCodeToName()
{
    CodeToNameMap& map = *g_KeyToName;
    map[kSpaceCode] = "space";
    for (const CharacterRange& range : kCharacterRanges)
    {
        for (int32_t code = range.first; code <= range.last; ++code)
            map[code] = CoreString(1, static_cast<char>(code));
    }
    for (const NamedRun& run : kNamedRuns)
    {
        for (int i = 0; i < run.count; ++i)
            map[run.firstCode + i] = run.names[i];
    }
    // Covers 160 to 255, "world 0" to "world 95", ending just below the keypad run at 256.
    for (int32_t n = 0; n < kWorldKeyCount; ++n)
        InsertFormatted(kWorldKeyBase + n, "world %d", n, 0);
    for (int32_t i = 0; i < kMouseButtonCount; ++i)
        InsertFormatted(kMouseButtonKeyBase + i, "mouse %d", i, 0);
    // The bound is inclusive because block 0 holds the names without a joystick number. Each
    // numbered joystick follows with its own block of kJoystickButtonCount codes.
    for (int32_t joystick = 0; joystick <= kJoystickCount; ++joystick)
    {
        for (int32_t button = 0; button < kJoystickButtonCount; ++button)
        {
            const int32_t code = kJoystickButtonKeyBase + kJoystickButtonCount * joystick + button;
            if (joystick == 0)
                InsertFormatted(code, "joystick button %d", button, 0);
            else
                InsertFormatted(code, "joystick %d button %d", joystick, button);
        }
    }
}
}  // namespace

void CreateKeyNameMaps()
{
    // Each map is made only when missing, so a repeated call keeps the existing maps and their
    // contents.
    if (g_KeyToName == nullptr)
        g_KeyToName = LabelNewObject<CodeToNameMap>(kMemResourceId);
    if (g_NameToKey == nullptr)
        g_NameToKey = LabelNewObject<NameToCodeMap>(kMemResourceId);
}

void DestroyKeyNameMaps()
{
    LabelDeleteObject(g_KeyToName, kMemResourceId);
    LabelDeleteObject(g_NameToKey, kMemResourceId);
    // With null pointers, later lookups give their empty answers instead of reading freed memory,
    // and the maps can be created again.
    g_KeyToName = nullptr;
    g_NameToKey = nullptr;
}

void BuildKeyNameTable()
{
    if (g_KeyToName == nullptr || g_NameToKey == nullptr)
        return;
    g_KeyToName->clear();
    FillCodeToName();
    // Walking in ascending code order lets a repeated name keep its larger code.
    g_NameToKey->clear();
    // Assigning overwrites an earlier entry; an insert would keep the smaller code instead.
    for (const auto& [code, name] : *g_KeyToName)
        (*g_NameToKey)[name] = code;
}

CoreString KeyToString(int32_t code)
{
    if (g_KeyToName == nullptr)
        return CoreString();
    const auto found = g_KeyToName->find(code);
    // The name is returned as a copy, so it outlives a rebuild or destruction of the map.
    return found != g_KeyToName->end() ? found->second : CoreString();
}

int32_t StringToKey(const char* name)
{
    if (g_NameToKey == nullptr || name == nullptr)
        return 0;
    const auto found = g_NameToKey->find(name);
    // An unknown name gives 0, the code for no key, so callers cannot tell a misspelt name from an
    // unassigned button.
    return found != g_NameToKey->end() ? found->second : 0;
}
