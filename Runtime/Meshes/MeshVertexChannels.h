// MeshVertexChannels: a mesh's vertex data as one array per channel the
// layout holds, each as long as the vertex count, channels numbered as the
// device numbers them (bit n of a channel mask is channel n), so a mesh
// cleared but keeping its layout keeps it with no vertices.
#pragma once

#include <cstdint>
#include <span>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"

enum MeshVertexChannel : int
{
    kMeshChannelPosition = 0,
    kMeshChannelNormal = 1,
    kMeshChannelColor = 2,
    kMeshChannelUV0 = 3,
    kMeshChannelTangent = 7,
};
inline constexpr int kMeshUVSetCount = 4;
inline constexpr uint32_t MeshChannelBit(int channel) { return 1u << channel; }

class MeshVertexChannels
{
public:
    int GetVertexCount() const { return m_VertexCount; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    bool HasChannel(int channel) const { return (m_ChannelMask & MeshChannelBit(channel)) != 0; }

    // Every channel of the layout and of addMask gets `count` vertices. Added
    // vertices are zero, except that colours of vertices added to a mesh
    // that had vertices are opaque white.
    void Resize(int count, uint32_t addMask);
    // The channel leaves the layout and its data is freed.
    void RemoveChannel(int channel);
    // No vertices; the layout stays or goes.
    void Clear(bool keepLayout);

    std::span<Vector3f> GetPositions() { return m_Positions; }
    std::span<const Vector3f> GetPositions() const { return m_Positions; }
    std::span<Vector3f> GetNormals() { return m_Normals; }
    std::span<const Vector3f> GetNormals() const { return m_Normals; }
    std::span<Vector4f> GetTangents() { return m_Tangents; }
    std::span<const Vector4f> GetTangents() const { return m_Tangents; }
    // Set 0 to 3.
    std::span<Vector2f> GetUv(int set) { return m_Uv[set]; }
    std::span<const Vector2f> GetUv(int set) const { return m_Uv[set]; }
    std::span<ColorRGBA32> GetColors() { return m_Colors; }
    std::span<const ColorRGBA32> GetColors() const { return m_Colors; }

private:
    // Calls visit(channel, array) for every channel's array.
    template <class Visit>
    void ForEachChannel(Visit&& visit);

    int m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    DynamicArray<Vector3f> m_Positions;
    DynamicArray<Vector3f> m_Normals;
    DynamicArray<Vector4f> m_Tangents;
    DynamicArray<Vector2f> m_Uv[kMeshUVSetCount];
    DynamicArray<ColorRGBA32> m_Colors;
};
