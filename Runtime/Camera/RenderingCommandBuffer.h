// RenderingCommandBuffer: a recorded list of rendering commands that cameras
// and lights replay at fixed points of their renders. The buffer holds the
// command stream (the byte format of RenderCommandStream.h), the temporary
// render textures its commands took, and a name for its messages; event
// lists hold counted references to buffers. The recorder here is the only
// writer of the stream; the executor, which needs materials, meshes and
// render textures, is installed by an area above (CameraServices).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/RenderCommandStream.h"

class RenderTexture;
class ShaderPropertyBlock;
struct Matrix4x4f;
struct ShaderPassContext;

// The points of a light's shadow rendering at which its buffers run.
enum LightCommandEvent : int
{
    kLightEventBeforeShadowMap,
    kLightEventAfterShadowMap,
    kLightEventBeforeScreenspaceMask,
    kLightEventAfterScreenspaceMask,
    kLightCommandEventCount,
};
static_assert(kLightCommandEventCount == 4, "one command-buffer list per light event");

class RenderingCommandBuffer
{
public:
    using Temporary = std::pair<int32_t, RenderTexture*>;

    // Made with one reference, held by the caller.
    static RenderingCommandBuffer* Create(const char* name = "");
    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The release that drops the last reference destroys the buffer.
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }

    const std::vector<uint8_t>& GetStream() const { return m_Stream; }
    // Empties the stream; temporaries already taken stay until released.
    void Clear() { m_Stream.clear(); }

    // ---- Recording: each appends one record of the stream format ----
    void DrawRenderer(int32_t renderer, int32_t material, int subsetIndex, int pass);
    // A null or empty block records no inline property block.
    void DrawMesh(const Matrix4x4f& matrix, int32_t mesh, int32_t material, int subsetIndex, int pass,
                  const ShaderPropertyBlock* properties);
    void DrawProcedural(const Matrix4x4f& matrix, int32_t material, int pass, int topology, int vertexCount,
                        int instanceCount, const ShaderPropertyBlock* properties);
    void DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t material, int pass, int topology,
                                uint64_t argumentBuffer, int argumentOffset, const ShaderPropertyBlock* properties);
    void SetRenderTarget(const RenderTargetRef& target);
    // Up to kMaxColorTargets colours are stored; the count as given (the
    // executor refuses one outside 1..8).
    void SetRenderTargetMulti(int colorCount, const RenderTargetRef* colors, const RenderTargetRef& depth);
    void Blit(const RenderTargetRef& source, const RenderTargetRef& destination, int32_t material, int pass);
    void ClearRenderTarget(uint32_t flags, const float color[4], float depth, int stencil);
    void GetTemporaryRT(int32_t nameID, int width, int height, int format, int depthBits, int filterMode, int readWrite,
                        int antiAliasing);
    void ReleaseTemporaryRT(int32_t nameID);
    void SetGlobalFloat(int32_t nameID, float value);
    void SetGlobalVector(int32_t nameID, const float value[4]);
    void SetGlobalMatrix(int32_t nameID, const Matrix4x4f& value);
    void SetGlobalTexture(int32_t nameID, const RenderTargetRef& texture);
    // Appends raw bytes, as a stream of another recorder would hold them.
    void AppendBytes(const void* bytes, size_t count);

    // ---- Temporaries: the pairs GetTemporaryRT added, oldest first ----
    std::vector<Temporary>& GetTemporaries() { return m_Temporaries; }
    const std::vector<Temporary>& GetTemporaries() const { return m_Temporaries; }
    // The first pair of that name; null when there is none.
    Temporary* FindTemporary(int32_t nameID);
    // Returns each texture to the temporary pool and empties the list.
    void ReleaseTemporaries();

private:
    explicit RenderingCommandBuffer(const char* name) { SetName(name); }
    ~RenderingCommandBuffer();
    RenderingCommandBuffer(const RenderingCommandBuffer&) = delete;
    RenderingCommandBuffer& operator=(const RenderingCommandBuffer&) = delete;

    // Pads to the record's alignment, writes the code and the payload.
    void AppendRecord(RenderCommandCode code, const void* payload, size_t size);
    void AppendPropertyBlock(const ShaderPropertyBlock* properties, int32_t& valueCount, int32_t& descriptorCount,
                             std::vector<uint8_t>& block) const;
    // A draw's record followed by its inline property block, whose counts it carries.
    template <class Command>
    void AppendWithPropertyBlock(RenderCommandCode code, Command& command, const ShaderPropertyBlock* properties)
    {
        std::vector<uint8_t> block;
        AppendPropertyBlock(properties, command.valueCount, command.descriptorCount, block);
        AppendRecord(code, &command, sizeof(command));
        AppendBytes(block.data(), block.size());
    }
    void AlignTo(size_t alignment);

    std::vector<uint8_t> m_Stream;
    std::vector<Temporary> m_Temporaries;
    std::string m_Name;
    std::atomic<int32_t> m_RefCount{1};
};

// A fixed number of lists of buffer references, one per event of the owner.
class CommandBufferEventLists
{
public:
    using List = std::vector<RenderingCommandBuffer*>;

    explicit CommandBufferEventLists(int listCount);
    ~CommandBufferEventLists();
    CommandBufferEventLists(const CommandBufferEventLists&) = delete;
    CommandBufferEventLists& operator=(const CommandBufferEventLists&) = delete;

    int GetListCount() const { return static_cast<int>(m_Lists.size()); }
    // An event outside the lists is refused with an error.
    const List& GetList(int event) const;
    // Appends a reference; refused (logged) for an event outside the lists.
    void AddCommandBuffer(int event, RenderingCommandBuffer& buffer);
    // Drops every reference of that buffer in that list.
    void RemoveCommandBuffer(int event, RenderingCommandBuffer& buffer);
    // Drops every reference of that list.
    void RemoveCommandBuffers(int event);

private:
    friend void RemoveAllCommandBuffers(CommandBufferEventLists& lists);
    friend void ReleaseTemporaries(CommandBufferEventLists& lists);
    bool IsEvent(int event) const;

    std::vector<List> m_Lists;
};

// Runs every buffer of that event's list, in list order, through the
// installed executor; nothing without one.
void ExecuteCommandBuffers(const CommandBufferEventLists& lists, int event, ShaderPassContext& context);
// Returns every buffer's temporary textures to the pool.
void ReleaseTemporaries(CommandBufferEventLists& lists);
// Releases every reference of every list and empties them.
void RemoveAllCommandBuffers(CommandBufferEventLists& lists);

// Turns the built-in type and temporary name of a reference into a texture;
// `texture` enters holding the texture found by instance ID. False (with the
// warning logged once) when the reference cannot be resolved.
bool ResolveTarget(RenderingCommandBuffer& buffer, int builtinType, int32_t temporaryNameID, const char* commandName,
                   RenderTexture*& texture);
