// What the graphics device reads of a mesh: shared vertex formats with
// their declarations, the stream set of a draw and the default streams
// that feed channels a mesh lacks.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

class GfxDevice;
class IndexBuffer;

// A vertex layout shared by every mesh that has it, with the declarations
// built for it: keyed by the requested channels and an optional second
// format drawn with it. Channels a draw needs and the layout lacks read an
// earlier UV channel (for UVs) or a default stream of the device.
class MeshVertexFormat
{
public:
    MeshVertexFormat(uint32_t id, const VertexChannelsLayout& layout, bool realDevice);

    uint32_t GetID() const { return m_ID; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    const VertexChannelsLayout& GetLayout() const { return m_Layout; }
    // 1 + the highest stream of a present channel (1 with none).
    int GetStreamCount() const;

    // The declaration for a draw reading `requestedMask`, built on `device`.
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, uint32_t requestedMask,
                                            const MeshVertexFormat* second = nullptr) const;
    // The same on the current device (the real one for a device's own format).
    VertexDeclaration* GetVertexDeclaration(uint32_t requestedMask, const MeshVertexFormat* second = nullptr) const;
    // The table a declaration is built from (see above).
    VertexChannelsLayout BuildDeclarationLayout(uint32_t effectiveMask, const MeshVertexFormat* second,
                                                uint32_t defaultChannelMask) const;
    size_t GetCachedDeclarationCount() const { return m_Cache.size(); }

private:
    struct CacheEntry
    {
        uint64_t key;
        VertexDeclaration* declaration;
    };

    uint32_t m_ID;
    uint32_t m_ChannelMask;
    VertexChannelsLayout m_Layout;
    bool m_RealDevice;
    // Sorted by key; declarations belong to the device they were built on.
    mutable std::vector<CacheEntry> m_Cache;
    mutable uint32_t m_CacheDeviceSerial = 0;
};

class MeshVertexFormatManager
{
public:
    // The one format object of the exact table, made on first use; it stays
    // valid as long as the manager.
    const MeshVertexFormat* GetVertexFormat(const VertexChannelsLayout& layout);
    // The single-stream table of the mask's channels in the default formats.
    const MeshVertexFormat* GetVertexFormatForChannels(uint32_t channelMask);
    size_t GetFormatCount() const { return m_Formats.size(); }

private:
    struct TableLess
    {
        bool operator()(const VertexChannelsLayout& a, const VertexChannelsLayout& b) const;
    };
    std::map<VertexChannelsLayout, MeshVertexFormat, TableLess> m_Formats;
    uint32_t m_Counter = 0;
};

// What a draw of a mesh reads: its index buffer, up to four vertex streams
// (the mesh's, a second mesh's, the device's default buffers) and the
// declaration matching them and the channels the pass reads.
struct VertexStreamSet
{
    IndexBuffer* indexBuffer = nullptr;
    int streamCount = 0;
    VertexStreamSource streams[kMaxVertexStreams];
    VertexDeclaration* declaration = nullptr;
};

// The process-wide manager ("Managers", "MeshVertexFormatManager"), made by
// the start-up registry or on first use.
MeshVertexFormatManager& GetMeshVertexFormatManager();

// Adds the device's default streams for the channels the draw needs and the
// available mask lacks (those in the device's default-channel mask), in
// the declaration's order: Normal and Tangent share kind 1, the others
// kind 0. Vertex count: the range's first vertex + vertex count + base vertex.
// The set holds kMaxVertexStreams entries: a stream beyond is refused with
// a logged error (false).
bool AddDefaultVertexBuffersForDraw(GfxDevice& device, VertexStreamSource* streams, int& streamCount,
                                    const DrawBuffersRange& range, uint32_t requiredMask, uint32_t availableMask);
// The same with the vertex count given.
bool AddDefaultVertexBuffers(GfxDevice& device, VertexStreamSource* streams, int& streamCount, uint32_t vertexCount,
                             uint32_t requiredMask, uint32_t availableMask);
// Appends one stream to a set of kMaxVertexStreams entries; a fifth is
// refused with a logged error (false).
bool AppendVertexStream(VertexStreamSource* streams, int& streamCount, const VertexStreamSource& stream);
