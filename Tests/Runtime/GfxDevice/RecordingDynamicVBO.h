// A dynamic vertex buffer that keeps what was asked of it and, at each
// draw, the committed vertices as camera-space effect vertices (position,
// 8-bit colour, one UV) and indices, the channels and the device's view,
// world and projection matrices.
#pragma once

#include <cstring>
#include <vector>

#include "Runtime/Camera/EffectVertex.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"

// Expects the order acquire, commit, draw. The caller writes into m_Memory and m_Indices through
// the pointers from AcquireChunk, and the draw copies out as much as the last commit declared.
class RecordingVBO : public DynamicVBO
{
public:
    bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                      void** outVertices, void** outIndices) override
    {
        // Noted before the refusal, so tests can also see the requests that were turned down.
        acquired.push_back(Acquired{stride, maxVertices, maxIndices, topology});
        if (refuse)
            return false;
        // Each acquire clears and may reallocate the storage, so pointers from an earlier chunk
        // must not be used after it.
        m_Memory.assign(static_cast<size_t>(stride) * maxVertices, 0);
        m_Indices.assign(maxIndices, 0);
        *outVertices = m_Memory.data();
        *outIndices = maxIndices != 0 ? m_Indices.data() : nullptr;
        return true;
    }
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        m_Committed = vertexCount;
        m_CommittedIndices = indexCount;
    }
    void DrawCommittedChunk(const VertexChannelMap& channels, VertexDeclaration*) override
    {
        std::vector<EffectVertex> drawn(m_Committed);
        // Reads the chunk as tightly packed EffectVertex records, so it must have been acquired
        // with that stride and with room for the committed count.
        std::memcpy(drawn.data(), m_Memory.data(), m_Committed * sizeof(EffectVertex));
        draws.push_back(drawn);
        drawnIndices.emplace_back(m_Indices.begin(), m_Indices.begin() + m_CommittedIndices);
        // Keeps the address and not a copy, so the caller's map must still exist when a test looks
        // at it.
        drawnChannels = &channels;
        // The matrices are copied at the moment of the draw, so changes made to the device
        // afterwards do not alter what a test sees.
        viewAtDraw = GetGfxDevice().GetViewMatrix();
        worldAtDraw = GetGfxDevice().GetWorldMatrix();
        projectionAtDraw = GetGfxDevice().GetProjectionMatrix();
    }

    struct Acquired
    {
        uint32_t stride, maxVertices, maxIndices;
        GfxPrimitiveType topology;
    };
    std::vector<Acquired> acquired;
    std::vector<std::vector<EffectVertex>> draws;
    std::vector<std::vector<uint16_t>> drawnIndices;
    const VertexChannelMap* drawnChannels = nullptr;
    Matrix4x4f viewAtDraw;
    Matrix4x4f worldAtDraw;
    Matrix4x4f projectionAtDraw;
    bool refuse = false;

private:
    std::vector<uint8_t> m_Memory;
    std::vector<uint16_t> m_Indices;
    uint32_t m_Committed = 0;
    uint32_t m_CommittedIndices = 0;
};
