// Color32's conversions, text and registration.
#include "Managed/Engine/Color32.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
uint8_t ChannelToByte(float channel)
{
    const float clamped = Mathf::Clamp01(channel);
    // A NaN survives the clamp and has no byte value.
    if (clamped != clamped)
        return 0;
    return static_cast<uint8_t>(clamped * 255.0f);
}
}  // namespace

Color32::Color32(const Color& c) : r(ChannelToByte(c.r)), g(ChannelToByte(c.g)), b(ChannelToByte(c.b)), a(ChannelToByte(c.a)) {}

Color32::operator Color() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

ostrac::Ref<ostrac::String> Color32::ToString() const { return MoxelString::Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a); }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Color32) { OSTRAC_FIELDS(r, g, b, a); }
