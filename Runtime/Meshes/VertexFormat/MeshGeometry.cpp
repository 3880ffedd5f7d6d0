/*
 * Looks up shared vertex formats and hands a draw the streams and submesh records of a mesh.
 * Formats live in one manager for the whole program, while MeshDrawData only points at geometry
 * held elsewhere.
 */
#include "Runtime/Meshes/VertexFormat/MeshGeometry.h"

#include "Runtime/GfxDevice/GfxDevice.h"

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(GfxDevice& device, uint32_t channelMask) const
{
    // Channels outside the mask keep the default entry of a new layout.
    VertexChannelsLayout masked;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel))
            masked.channels[channel] = m_Layout.channels[channel];
    return device.GetVertexDeclaration(masked);
}

const MeshVertexFormat* MeshVertexFormatManager::GetVertexFormat(const VertexChannelsLayout& layout)
{
    // Builds a format only if the layout is new. Map entries do not move when others are added, so
    // the returned pointer stays valid.
    return &m_Formats.try_emplace(layout, layout).first->second;
}

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    static MeshVertexFormatManager manager;
    return manager;
}

bool MeshDrawData::GetVertexStreams(uint32_t channelMask, const VertexStreamSource*& streamsOut, int& countOut) const
{
    // Positions are required; the draw stands in for other missing channels.
    const uint32_t position = 1u << kShaderChannelVertex;
    if (streamCount <= 0 || ((channelMask & position) != 0 && (vertices.GetChannelMask() & position) == 0))
        return false;
    streamsOut = streams;
    countOut = streamCount;
    return true;
}

const SubMesh* MeshDrawData::GetSubMesh(int submesh) const
{
    return submesh >= 0 && submesh < submeshCount ? &submeshes[submesh] : nullptr;
}

const uint16_t* MeshDrawData::GetSubMeshIndexData(int submesh) const
{
    const SubMesh* record = GetSubMesh(submesh);
    if (record == nullptr || indices == nullptr || record->firstByte / 2 + record->indexCount > indexCount)
        return nullptr;
    // Offsets are in bytes and an index takes two: byte 12 is index 6.
    return indices + record->firstByte / 2;
}
