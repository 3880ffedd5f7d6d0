// MoxelEngine.RenderTexture: a texture cameras draw into; its size is its
// own stored one.
#pragma once

#include <cstdint>

#include "Managed/Engine/Texture.h"

namespace MoxelEngine
{
class RenderTexture : public Texture
{
public:
    int32_t width() const override;
    int32_t height() const override;

    static int32_t Internal_GetWidth(RenderTexture* texture);
    static int32_t Internal_GetHeight(RenderTexture* texture);
};
}  // namespace MoxelEngine
