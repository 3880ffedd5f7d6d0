// The tag registry and the platform filter of named sub-programs.
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"

#include <cstring>
#include <map>
#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/StringCompare.h"

namespace
{
// Maps tag texts to dense IDs through one lazily created map, and separately decides from the
// renderer code whether a platform-named sub-program is left out. The position of a text in this
// table becomes its ID, so the order must match the FixedTag enum, and two entries differing only
// in case would shift the later IDs.
const char* const kFixedTags[ShaderTagRegistry::kFixedTagCount] = {
    "LIGHTMODE", "SHADOWCASTER",   "SHADOWCOLLECTOR",      "Vertex",          "VertexLM",      "VertexLMRGBM", "true",
    "QUEUE",     "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT",
};
static_assert(sizeof(kFixedTags) / sizeof(kFixedTags[0]) == ShaderTagRegistry::kFixedTagCount);

struct CaseInsensitiveOrder
{
    bool operator()(const std::string& a, const std::string& b) const { return StrICmp(a.c_str(), b.c_str()) < 0; }
};
using TagMap = std::map<std::string, int, CaseInsensitiveOrder>;
TagMap* g_Tags = nullptr;

constexpr char kUnknownTag[] = "<unknown tag>";

struct PlatformName
{
    int rendererCode;
    const char* name;
};
// Platforms whose sub-programs name them; no device of this platform is one.
const PlatformName kOtherPlatforms[] = {{0, "opengl"},  {1, "d3d9"},  {2, "d3d11"}, {3, "ps3"},
                                        {6, "xbox360"}, {12, "psp2"}, {13, "ps4"},  {14, "xboxone"}};
}  // namespace

namespace ShaderTagRegistry
{
void Init()
{
    if (g_Tags != nullptr)
        return;
    // The map is assigned before the loop because GetID calls Init while the pointer is null.
    g_Tags = LabelNewObject<TagMap>(kMemShaderId);
    for (const char* text : kFixedTags)
        GetID(text);
}

void Shutdown()
{
    // Names returned by GetName point into the map and end with it. A later GetID seeds a new map,
    // where texts beyond the fixed ones may get other IDs.
    LabelDeleteObject(g_Tags, kMemShaderId);
    g_Tags = nullptr;
}

int GetID(const char* text)
{
    if (g_Tags == nullptr)
        Init();
    // The size before insertion is the next free ID: the first text added after the twelve fixed
    // ones gets 12. A text already present keeps its ID and its first spelling.
    const int next = static_cast<int>(g_Tags->size());
    return g_Tags->try_emplace(text, next).first->second;
}

const char* GetName(int id)
{
    // The map is ordered by text, so finding an ID is a linear walk.
    if (g_Tags != nullptr)
        for (const auto& [text, tag] : *g_Tags)
            if (tag == id)
                return text.c_str();
    return kUnknownTag;
}
}  // namespace ShaderTagRegistry

namespace Shadrix
{
bool IsSubProgramPlatformSkipped(int rendererCode, const char* text)
{
    if (text == nullptr)
        return false;
    // A listed renderer is decided here alone, by a case-sensitive substring search: code 2 keeps
    // a text containing "d3d11" and skips one that names only "ps4".
    for (const PlatformName& platform : kOtherPlatforms)
        if (platform.rendererCode == rendererCode)
            return std::strstr(text, platform.name) == nullptr;
    if (rendererCode != kGfxRendererOpenGLES2 && rendererCode != kGfxRendererOpenGLES3 &&
        rendererCode != kGfxRendererOpenGLCore)
        return false;
    const DeviceCapsGLES& gles = GetDeviceCaps().gles;
    // One matching device tag is enough to keep the sub-program; with a tag count of zero every
    // text that reaches this loop is skipped.
    for (int i = 0; i < gles.programTagCount; ++i)
        if (std::strstr(text, gles.programTags[i]) != nullptr)
            return false;
    return true;
}
}  // namespace Shadrix
