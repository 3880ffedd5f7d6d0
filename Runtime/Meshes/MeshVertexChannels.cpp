// Resizing and clearing the channels of a mesh's vertex data together.
#include "Runtime/Meshes/MeshVertexChannels.h"

#include <type_traits>

namespace
{
constexpr ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

// Swapping with an empty array of the same memory label hands the storage to the local, which
// frees it on return.
template <class T>
void Release(DynamicArray<T>& values)
{
    DynamicArray<T> empty(values.get_memory_label());
    values.swap(empty);
}
}  // namespace

// The arrays differ in element type, so visitors take them as auto&. Channel numbers must match
// the mask bits: UV set 3 is channel 6, and the tangents follow at 7.
template <class Visit>
void MeshVertexChannels::ForEachChannel(Visit&& visit)
{
    visit(kMeshChannelPosition, m_Positions);
    visit(kMeshChannelNormal, m_Normals);
    visit(kMeshChannelColor, m_Colors);
    for (int set = 0; set < kMeshUVSetCount; ++set)
        visit(kMeshChannelUV0 + set, m_Uv[set]);
    visit(kMeshChannelTangent, m_Tangents);
}

void MeshVertexChannels::Resize(int count, uint32_t addMask)
{
    const size_t newCount = count > 0 ? static_cast<size_t>(count) : 0;
    // Read before m_VertexCount changes below. A colour channel added to a mesh of 3 vertices
    // resized to 5 gets five white entries; in a mesh without vertices they start as zero.
    const bool hadVertices = m_VertexCount > 0;
    m_ChannelMask |= addMask;
    ForEachChannel([&](int channel, auto& values) {
        if (!HasChannel(channel))
            return;
        using Value = std::remove_reference_t<decltype(values[0])>;
        if constexpr (std::is_same_v<Value, ColorRGBA32>)
            values.resize_initialized(newCount, hadVertices ? kOpaqueWhite : ColorRGBA32());
        else
            values.resize_initialized(newCount, Value{});
    });
    m_VertexCount = static_cast<int>(newCount);
}

// The vertex count stays as it is, even when the last channel goes.
void MeshVertexChannels::RemoveChannel(int channel)
{
    ForEachChannel([&](int each, auto& values) {
        if (each == channel)
            Release(values);
    });
    m_ChannelMask &= ~MeshChannelBit(channel);
}

// With the layout kept, a later Resize(n, 0) brings the same channels back.
void MeshVertexChannels::Clear(bool keepLayout)
{
    ForEachChannel([](int, auto& values) { Release(values); });
    m_VertexCount = 0;
    if (!keepLayout)
        m_ChannelMask = 0;
}
