// MoxelEngine.Resolution: a display mode as the engine reports it: width and
// height in pixels and the refresh rate in hertz.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct Resolution
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RefreshRate = 0;

    int32_t width() const { return m_Width; }
    void set_width(int32_t value) { m_Width = value; }
    int32_t height() const { return m_Height; }
    void set_height(int32_t value) { m_Height = value; }
    int32_t refreshRate() const { return m_RefreshRate; }
    void set_refreshRate(int32_t value) { m_RefreshRate = value; }

    // "1024 x 768 @ 60Hz".
    ostrac::Ref<ostrac::String> ToString() const;
};
}  // namespace MoxelEngine
