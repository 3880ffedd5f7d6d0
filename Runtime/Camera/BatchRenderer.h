// BatchRenderer: what a render loop draws through once it has set a shader
// pass. Consecutive draws of one pass binding and one renderer type, that
// the pass and the renderer both allow to batch, are queued and submitted
// together through the renderer's multi-object draw; any other draw is
// submitted at once, after the queued ones. Per-object shader values the
// loop sets meanwhile (the pending properties) reach the device right
// before the next draw.
#pragma once

#include <cstdint>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Memory/DynamicArray.h"

class GfxDevice;
struct VertexChannelMap;

// The build's switch for dynamic batching; the build settings set it when
// they load. On until then.
void SetBuildEnablesDynamicBatching(bool enabled);
bool GetBuildEnablesDynamicBatching();

class BatchRenderer
{
public:
    static constexpr size_t kInitialCapacity = 128;

    // Bound to the current graphics device; the pending properties' textures,
    // kept by instance ID, are found through resolveTexture (none when null).
    explicit BatchRenderer(ShaderPropertyBlock::TextureResolver resolveTexture = nullptr);
    // Hands the queue's storage to the next batch renderer; queued draws are dropped.
    ~BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // Queues the renderer's subset, or draws it at once when it cannot
    // batch; either way after the pending properties are applied.
    void Add(BaseRenderer* renderer, const TransformInfo& transformInfo, int subsetIndex,
             const VertexChannelMap& channels);
    // Submits the queued draws: one alone as a plain draw, more through the
    // first renderer's multi-object draw.
    void Flush();
    // Draws at once, after the pending properties are applied; queued draws stay queued.
    void RenderSingle(BaseRenderer* renderer, const TransformInfo& transformInfo, int subsetIndex,
                      const VertexChannelMap& channels);

    // Values for the device before the next draw.
    ShaderPropertyBlock& GetPendingProperties() { return m_PendingProperties; }
    void ApplyPendingProperties();

    void SetDynamicBatchingAllowed(bool allowed) { m_DynamicBatchingAllowed = allowed; }
    bool IsDynamicBatchingAllowed() const { return m_DynamicBatchingAllowed; }
    int GetQueuedCount() const { return static_cast<int>(m_Instances.size()); }

private:
    void DrawNow(BaseRenderer* renderer, const Matrix4x4f& worldMatrix, uint8_t transformType, int subsetIndex,
                 const VertexChannelMap& channels);

    ShaderPropertyBlock m_PendingProperties{kMemRendererId};
    ShaderPropertyBlock::TextureResolver m_ResolveTexture;
    GfxDevice& m_Device;
    DynamicArray<BatchInstanceData> m_Instances{kMemRendererId};
    const VertexChannelMap* m_CurrentChannels = nullptr;
    uint8_t m_CurrentRendererType = 0;
    bool m_DynamicBatchingAllowed = true;
};
