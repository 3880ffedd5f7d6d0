// The vertex halos and lens flares write into the dynamic vertex buffer:
// a camera-space position, an 8-bit colour and one texture coordinate, in
// the shared single-stream format of those channels.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/GfxDevice/VertexFormat/VertexData.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector3.h"

struct EffectVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u;
    float v;
};
static_assert(sizeof(EffectVertex) == 24, "position, 8-bit colour, one UV");

inline constexpr uint32_t kEffectVertexChannels =
    MeshChannelBit(kMeshChannelPosition) | MeshChannelBit(kMeshChannelColor) | MeshChannelBit(kMeshChannelUV0);

inline VertexDeclaration* GetEffectVertexDeclaration()
{
    static const MeshVertexFormat* s_Format =
        GetMeshVertexFormatManager().GetVertexFormatForChannels(kEffectVertexChannels);
    return s_Format->GetVertexDeclaration(kEffectVertexChannels);
}
