/*
 * Turns vertex layouts into shared format objects, and formats into the device declarations a draw
 * needs, filling in for channels a mesh lacks. The manager keeps one MeshVertexFormat per distinct
 * table; its GetVertexDeclaration narrows the requested mask, searches a sorted cache and on a
 * miss has the device compile the table from BuildDeclarationLayout. That table and
 * AddDefaultVertexBuffers both number default streams through ForEachDefaultStream. They agree
 * only if both walk the same missing channels and the mesh's own streams were appended first, the
 * second format's after the first's.
 */
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormat/VertexData.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
// Requests of the four UV channels stay in the key even when neither mask
// holds them, so a later UV can read an earlier one.
constexpr uint32_t kUVChannels = 0x78;
constexpr int kDefaultKindOther = 0;
constexpr int kDefaultKindNormalTangent = 1;
constexpr uint8_t kDefaultChannelDimension = 4;
// A default stream holds two 4-byte words per vertex, at offsets 0 and 4, each read as four
// normalised bytes.
constexpr uint8_t kDefaultStreamStride = 8;
constexpr uint8_t kDefaultSecondWordOffset = 4;

uint32_t ChannelMaskOf(const VertexChannelsLayout& layout)
{
    uint32_t mask = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (layout.channels[c].dimension != 0)
            mask |= 1u << c;
    return mask;
}

int DefaultKindOf(int channel)
{
    return channel == kShaderChannelNormal || channel == kShaderChannelTangent ? kDefaultKindNormalTangent
                                                                               : kDefaultKindOther;
}

bool IsUVChannel(int channel) { return channel >= kShaderChannelTexCoord0 && channel <= kShaderChannelTexCoord3; }

// Walks the channels of `mask` that the device feeds from its default
// buffers, giving each kind the next stream index the first time.
template <class Visit>
void ForEachDefaultStream(uint32_t mask, int firstStream, Visit&& visit)
{
    // A kind has stream -1 until its first channel turns up. With firstStream 1 and Normal and
    // Tangent missing, both get stream 1; a missing channel of the other kind adds one more
    // stream, numbered by whichever kind comes first in channel order.
    int kindStream[2] = {-1, -1};
    int next = firstStream;
    for (int c = 0; c < kShaderChannelCount && (mask >> c) != 0; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        // Taken by reference, so the index assigned below is remembered for later channels of the
        // same kind.
        int& stream = kindStream[DefaultKindOf(c)];
        const bool first = stream < 0;
        if (first)
            stream = next++;
        visit(c, stream, DefaultKindOf(c), first);
    }
}
}  // namespace

MeshVertexFormat::MeshVertexFormat(uint32_t id, const VertexChannelsLayout& layout, bool realDevice)
    : m_ID(id), m_ChannelMask(ChannelMaskOf(layout)), m_Layout(layout), m_RealDevice(realDevice)
{}

int MeshVertexFormat::GetStreamCount() const
{
    // Gaps count too: channels in streams 0 and 2 give 3. The result is therefore the first index
    // free for another format's streams.
    int highest = 0;
    for (const ChannelInfo& channel : m_Layout.channels)
        if (channel.dimension != 0)
            highest = std::max(highest, static_cast<int>(channel.stream));
    return highest + 1;
}

VertexChannelsLayout MeshVertexFormat::BuildDeclarationLayout(uint32_t effectiveMask, const MeshVertexFormat* second,
                                                              uint32_t defaultChannelMask) const
{
    // Starts from this format's table and lays the second format over it, so a channel both have
    // is read from the second.
    VertexChannelsLayout present = m_Layout;
    uint32_t presentMask = m_ChannelMask;
    int streams = GetStreamCount();
    if (second != nullptr)
    {
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            ChannelInfo info = second->m_Layout.channels[c];
            if (info.dimension == 0)
                continue;
            // The second format's streams are bound after this one's: if this format has 2
            // streams, the other's stream 0 becomes 2.
            info.stream = static_cast<uint8_t>(info.stream + streams);
            present.channels[c] = info;
            presentMask |= 1u << c;
        }
        streams += second->GetStreamCount();
    }
    VertexChannelsLayout declaration;
    uint32_t defaulted = 0;
    const ChannelInfo* lastUV = nullptr;
    for (int c = 0; c < kShaderChannelCount && (effectiveMask >> c) != 0; ++c)
    {
        const uint32_t bit = 1u << c;
        const bool isPresent = (presentMask & bit) != 0;
        // This runs before the test for requested channels, so a UV the draw does not ask for can
        // still stand in: a mesh with only TexCoord0 serves a request for TexCoord2 alone.
        if (isPresent && IsUVChannel(c))
            lastUV = &present.channels[c];
        if ((effectiveMask & bit) == 0)
            continue;
        // The mesh's own channel comes first, then the nearest earlier UV, then the device
        // default. A channel with none of these keeps dimension 0 and is absent from the
        // declaration.
        if (isPresent)
            declaration.channels[c] = present.channels[c];
        else if (IsUVChannel(c) && lastUV != nullptr)
            declaration.channels[c] = *lastUV;
        else if ((defaultChannelMask & bit) != 0)
            defaulted |= bit;
    }
    ForEachDefaultStream(defaulted, streams, [&](int channel, int stream, int, bool) {
        // Normal and Color read the word at offset 4, the other channels the word at offset 0, so
        // Normal and Tangent share a stream without sharing bytes.
        const bool secondWord = channel == kShaderChannelNormal || channel == kShaderChannelColor;
        declaration.channels[channel] = {static_cast<uint8_t>(stream),
                                         secondWord ? kDefaultSecondWordOffset : uint8_t(0), kVertexFormatColor,
                                         kDefaultChannelDimension};
    });
    return declaration;
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(GfxDevice& device, uint32_t requestedMask,
                                                          const MeshVertexFormat* second) const
{
    const uint32_t defaults = GetDeviceCaps().defaultChannelMask;
    // Dropping bits outside these masks lets requests that differ only there share a cache entry:
    // with channel mask 0x01 and no defaults, a request of 0x83 becomes 0x01.
    const uint32_t effective = requestedMask & (m_ChannelMask | defaults | kUVChannels);
    // The second format's ID fills the upper 32 bits. The manager numbers its formats from 1, so 0
    // is left to mean no second format.
    const uint64_t key = (uint64_t(second != nullptr ? second->m_ID : 0) << 32) | effective;
    // Declarations belong to one device: another device starts the cache anew.
    if (m_CacheDeviceSerial != device.GetDeviceSerial())
    {
        m_Cache.clear();
        m_CacheDeviceSerial = device.GetDeviceSerial();
    }
    // The search must follow the possible clear above, which would invalidate the iterator. On a
    // miss it points at the place where the new entry keeps the cache sorted.
    auto found = std::lower_bound(m_Cache.begin(), m_Cache.end(), key,
                                  [](const CacheEntry& entry, uint64_t wanted) { return entry.key < wanted; });
    if (found != m_Cache.end() && found->key == key)
        return found->declaration;
    VertexDeclaration* declaration = device.GetVertexDeclaration(BuildDeclarationLayout(effective, second, defaults));
    m_Cache.insert(found, CacheEntry{key, declaration});
    return declaration;
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(uint32_t requestedMask, const MeshVertexFormat* second) const
{
    GfxDevice* device = m_RealDevice ? GetRealGfxDevice() : GetGfxDeviceUnchecked();
    return device != nullptr ? GetVertexDeclaration(*device, requestedMask, second) : nullptr;
}

bool MeshVertexFormatManager::TableLess::operator()(const VertexChannelsLayout& a, const VertexChannelsLayout& b) const
{
    return ChannelTableLess(a.channels, b.channels);
}

const MeshVertexFormat* MeshVertexFormatManager::GetVertexFormat(const VertexChannelsLayout& layout)
{
    auto found = m_Formats.find(layout);
    if (found != m_Formats.end())
        return &found->second;
    // The counter moves only for a new table. A std::map never relocates its nodes, so the
    // returned address survives later insertions. The `false` makes these formats use the current
    // device instead of the real one.
    return &m_Formats.try_emplace(layout, ++m_Counter, layout, false).first->second;
}

const MeshVertexFormat* MeshVertexFormatManager::GetVertexFormatForChannels(uint32_t channelMask)
{
    // The layout starts with every dimension at 0, and the builder writes only the channels in the
    // mask, so the rest stay absent.
    VertexChannelsLayout layout;
    BuildSingleStreamChannels(channelMask, kDefaultChannelFormats, layout.channels);
    return GetVertexFormat(layout);
}

namespace
{
RuntimeStaticSlot<MeshVertexFormatManager> g_FormatManager(kMemGfxDeviceId);
RuntimeStaticSlotRegistration g_FormatManagerRegistration(g_FormatManager, "Managers", "MeshVertexFormatManager",
                                                          kRuntimeStaticCreateAtInit, 0);
}  // namespace

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    // Programs that never ran the start-up registry (tools, tests) make it here.
    g_FormatManager.Create();
    return *g_FormatManager.Get();
}

bool AppendVertexStream(VertexStreamSource* streams, int& streamCount, const VertexStreamSource& stream)
{
    // A refusal leaves the set and its count as they were.
    if (streamCount >= kMaxVertexStreams)
    {
        LogError(FormatTempString("A draw would need more than %d vertex streams; it is not drawn.", kMaxVertexStreams)
                     .c_str());
        return false;
    }
    streams[streamCount++] = stream;
    return true;
}

bool AddDefaultVertexBuffers(GfxDevice& device, VertexStreamSource* streams, int& streamCount, uint32_t vertexCount,
                             uint32_t requiredMask, uint32_t availableMask)
{
    const uint32_t missing = requiredMask & ~availableMask & GetDeviceCaps().defaultChannelMask;
    bool added = true;
    // The start index is passed by value, so appending to the set inside the visitor does not
    // disturb the walk's numbering.
    ForEachDefaultStream(missing, streamCount, [&](int, int, int kind, bool first) {
        // Later channels of a kind reuse the buffer added for its first one. After a refusal the
        // walk goes on but adds nothing more.
        if (!first || !added)
            return;
        VertexStreamSource stream = device.GetDefaultVertexBuffer(kind, static_cast<int>(vertexCount));
        stream.stride = kDefaultStreamStride;
        added = AppendVertexStream(streams, streamCount, stream);
    });
    return added;
}

bool AddDefaultVertexBuffersForDraw(GfxDevice& device, VertexStreamSource* streams, int& streamCount,
                                    const DrawBuffersRange& range, uint32_t requiredMask, uint32_t availableMask)
{
    // The default buffer has to reach the highest vertex read: first 0, count 24 and base 100 ask
    // for 124. A negative base works through unsigned wrap-around: first 100, count 24 and base
    // -20 give 104.
    const uint32_t vertexCount = range.firstVertex + range.vertexCount + static_cast<uint32_t>(range.baseVertex);
    return AddDefaultVertexBuffers(device, streams, streamCount, vertexCount, requiredMask, availableMask);
}
