// A dynamic vertex buffer that keeps what was asked of it and, at each
// draw, the committed vertices as camera-space effect vertices (position,
// 8-bit colour, one UV), the channels and the device's view and world
// matrices.
#pragma once

#include <cstring>
#include <vector>

#include "Runtime/Camera/EffectVertex.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"

class RecordingVBO : public DynamicVBO
{
public:
    bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                      void** outVertices, void** outIndices) override
    {
        acquired.push_back(Acquired{stride, maxVertices, maxIndices, topology});
        if (refuse)
            return false;
        m_Memory.assign(static_cast<size_t>(stride) * maxVertices, 0);
        *outVertices = m_Memory.data();
        *outIndices = nullptr;
        return true;
    }
    void CommitChunk(uint32_t vertexCount, uint32_t) override { m_Committed = vertexCount; }
    void DrawCommittedChunk(const VertexChannelMap& channels, VertexDeclaration*) override
    {
        std::vector<EffectVertex> drawn(m_Committed);
        std::memcpy(drawn.data(), m_Memory.data(), m_Committed * sizeof(EffectVertex));
        draws.push_back(drawn);
        drawnChannels = &channels;
        viewAtDraw = GetGfxDevice().GetViewMatrix();
        worldAtDraw = GetGfxDevice().GetWorldMatrix();
    }

    struct Acquired
    {
        uint32_t stride, maxVertices, maxIndices;
        GfxPrimitiveType topology;
    };
    std::vector<Acquired> acquired;
    std::vector<std::vector<EffectVertex>> draws;
    const VertexChannelMap* drawnChannels = nullptr;
    Matrix4x4f viewAtDraw;
    Matrix4x4f worldAtDraw;
    bool refuse = false;

private:
    std::vector<uint8_t> m_Memory;
    uint32_t m_Committed = 0;
};
