// MoxelEngine.RenderBuffer: a colour or depth buffer of a render target, as
// the engine hands it out (a display's buffers carry only the pointer).
#pragma once

#include <cstdint>

namespace MoxelEngine
{
struct RenderBuffer
{
    int32_t m_RenderTextureInstanceID = 0;
    void* m_BufferPtr = nullptr;
};
static_assert(sizeof(RenderBuffer) == 16, "the engine writes the record as an ID and a pointer");
}  // namespace MoxelEngine
