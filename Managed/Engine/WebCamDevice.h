// MoxelEngine.WebCamDevice: a camera of the device as the engine lists it,
// its name and whether it faces the user.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct WebCamDevice
{
    // Bit of m_Flags.
    static constexpr int32_t kFrontFacing = 1;

    ostrac::Ref<ostrac::String> name() const { return m_Name; }
    bool isFrontFacing() const { return (m_Flags & kFrontFacing) != 0; }

    ostrac::Ref<ostrac::String> m_Name;
    int32_t m_Flags = 0;
};
}  // namespace MoxelEngine
