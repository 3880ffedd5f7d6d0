// The engine's fixed vertex-attribute locations: binding a program's inputs
// to them before linking, and the location each vertex component draws from.
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
// One engine input under its two possible spellings. Both spellings lead to the same location, so
// meshes need not know which one a shader text uses.
struct AttributeRow
{
    const char* glesName;
    const char* crossCompiledName;
    // -1: never bound.
    int location;
    // Null when no engine channel carries it.
    const char* channelName;
};

// One row per component 0 to 11.
const AttributeRow kAttributeRows[] = {
    {"_glesVertex", "in_POSITION0", 0, "Vertex"},
    {"_glesColor", "in_COLOR0", 1, "Color"},
    {"_glesNormal", "in_NORMAL0", 2, "Normal"},
    {"_gles_unused__", "_gles_unused__", -1, nullptr},
    {"_glesMultiTexCoord0", "in_TEXCOORD0", 3, "TexCoord"},
    {"_glesMultiTexCoord1", "in_TEXCOORD1", 4, "TexCoord1"},
    {"_glesMultiTexCoord2", "in_TEXCOORD2", 5, "TexCoord2"},
    {"_glesMultiTexCoord3", "in_TEXCOORD3", 6, "TexCoord3"},
    {"_glesMultiTexCoord4", "in_TEXCOORD4", 7, "TexCoord4"},
    {"_glesMultiTexCoord5", "in_TEXCOORD5", 8, "TexCoord5"},
    {"_glesMultiTexCoord6", "in_TEXCOORD6", 9, "TexCoord6"},
    {"_glesMultiTexCoord7", "in_TEXCOORD7", 10, "TexCoord7"},
};

// From this component on, the location is the component less one, because component 3 takes no
// location: component 4 draws from 3 and component 11 from 10.
constexpr int kFirstTexCoordComponent = 4;
// The tangent takes the first free component from here on.
constexpr int kFirstTangentComponent = 6;
constexpr int kLastTangentComponent = 26;

// A plain substring search, so a name inside a comment or inside a longer identifier counts as
// well.
bool VertexTextHas(const std::string& text, const char* name) { return text.find(name) != std::string::npos; }

// At least two occurrences: a declaration and a use.
bool ContainsTwice(const std::string& text, const char* name)
{
    // The second search starts one character after the first hit, so it cannot find the same
    // occurrence again.
    const size_t first = text.find(name);
    return first != std::string::npos && text.find(name, first + 1) != std::string::npos;
}
}  // namespace

int GetVertexComponentLocation(int component)
{
    // The explicit test for component 3 is needed because the last return would otherwise hand it
    // location 3, which belongs to the first texture coordinate.
    if (component < 0 || component >= kVertexComponentCount || component == kVertexComponentUnspecifiedTexCoord)
        return -1;
    // Must be tested before the texture coordinates, since 12 and above also pass that test.
    // Component 12 gives 0 and component 27 gives 15, so generic attributes share their numbers
    // with the named inputs.
    if (component >= kVertexComponentFirstGeneric)
        return component - kVertexComponentFirstGeneric;
    if (component >= kFirstTexCoordComponent)
        return component - 1;
    return component;
}

// GL applies glBindAttribLocation at the next link, so this has to run before the program is
// linked. The channel map is optional: with null, the locations are still bound but nothing is
// recorded.
bool BindVertexAttributes(GLDispatchGLES& api, uint32_t program, const std::string& vertexText,
                          VertexChannelMap* channels)
{
    const int maxAttributes = GetDeviceCaps().gles.maxVertexAttribs;
    for (int component = 0; component < static_cast<int>(std::size(kAttributeRows)); ++component)
    {
        const AttributeRow& row = kAttributeRows[component];
        if (row.location < 0)
            continue;
        for (const char* name : {row.glesName, row.crossCompiledName})
        {
            if (!VertexTextHas(vertexText, name))
                continue;
            // The limit matters only for inputs the text really names. With 8 attributes, location
            // 7 still fits and location 8 fails. The early return keeps the bindings made so far
            // and skips the tessellation position and the tangent.
            if (row.location >= maxAttributes)
            {
                LogError("Shader uses too many vertex attributes for this platform");
                return false;
            }
            api.gl.glBindAttribLocation(program, static_cast<GLuint>(row.location), name);
            const int channel = GetShaderChannelFromName(row.channelName);
            // The map is keyed by component, not by location: the first texture coordinate is
            // recorded as component 4 although GL reads it at location 3.
            if (channel != kShaderChannelNone && channels != nullptr)
                channels->Bind(static_cast<ShaderChannel>(channel), component);
        }
    }
    // The tessellation position stands in for the vertex position: it is fed by the same channel,
    // as component 0 at location 0.
    if (ContainsTwice(vertexText, "INTERNALTESSPOS"))
    {
        if (channels != nullptr)
            channels->Bind(kShaderChannelVertex, 0);
        api.gl.glBindAttribLocation(program, 0,
                                    VertexTextHas(vertexText, "in_INTERNALTESSPOS0") ? "in_INTERNALTESSPOS0"
                                                                                : "_glesInternalTessPos");
    }
    if (ContainsTwice(vertexText, "TANGENT"))
    {
        // The tangent has no row in the table. It looks for a component whose bit in slotMask is
        // clear, which is why it comes after the loop that records the other inputs. If components
        // 6 and 7 are taken, it gets 8.
        int component = kFirstTangentComponent;
        while (component <= kLastTangentComponent && channels != nullptr &&
               (channels->slotMask & (1u << component)) != 0)
            ++component;
        if (component <= kLastTangentComponent)
        {
            if (channels != nullptr)
                channels->Bind(kShaderChannelTangent, component);
            // Same shift by one as for texture coordinates: component 6 is bound at location 5,
            // component 8 at 7.
            api.gl.glBindAttribLocation(program, static_cast<GLuint>(component - 1),
                                        VertexTextHas(vertexText, "in_TANGENT0") ? "in_TANGENT0" : "_glesTANGENT");
        }
    }
    return true;
}
