// GfxDeviceClient: buffer updates and writes, vertex declarations and draws.
// Writes are staged here and their bytes travel with the end of the write.
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

namespace
{
// Passes buffer updates and writes, vertex declaration lookups, draws and draw statistics to the
// real device, either by a direct call or as a command record followed by its payload. Dispatch is
// handed both forms of an operation; methods that must behave differently themselves test
// m_Serializing. A serialized buffer write is a pair: the begin stages memory for the buffer in
// m_StagedWrites, and the matching end takes it out and sends it. m_BufferSizes keeps the size
// given by the last update, which a begin with zero bytes depends on, and deleting a buffer clears
// its entries in both maps.
void WriteBufferUpdate(GfxCommandWriter& writer, GfxBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode,
                       size_t bytes, const void* data, int flags)
{
    // The record's last field says whether a data block follows, so the flag and the block must
    // depend on the same test. A null pointer with 256 bytes sends size 256 and flag 0: the size
    // still travels, but no contents do.
    const bool hasData = data != nullptr && bytes != 0;
    GfxBufferUpdateRecord update{buffer, usage, mode, bytes, flags, hasData ? 1 : 0};
    writer.Value(update, 8);
    if (hasData)
        writer.DataBlock(data, static_cast<uint32_t>(bytes));
}
}  // namespace

void* GfxDeviceClient::StageWrite(GfxBuffer* buffer, size_t offset, size_t bytes)
{
    if (bytes == 0)
    {
        // 0 stages the rest of the buffer from the offset.
        const auto size = m_BufferSizes.find(buffer);
        // With a last update of 256 bytes and offset 64, 192 bytes are staged. An offset at or
        // past the end, or a buffer with no recorded size, gives 0 instead of letting the unsigned
        // subtraction wrap.
        const size_t total = size != m_BufferSizes.end() ? size->second : 0;
        bytes = offset < total ? total - offset : 0;
    }
    // There is one stage per buffer, so a second begin before the end replaces the offset and
    // contents of the first.
    StagedWrite& staged = m_StagedWrites[buffer];
    staged.offset = offset;
    // Zero filling means that bytes the caller skips are sent as 0. The returned pointer leads
    // into this vector, so it must not be used after the write ends, is begun again or the buffer
    // is deleted.
    staged.bytes.assign(bytes, 0);
    return staged.bytes.data();
}

// Closes the stage of a buffer and returns true only if there are bytes to send. The offset and
// bytes are handed back through the references, and the operation name serves the log messages.
bool GfxDeviceClient::TakeStagedWrite(GfxBuffer* buffer, size_t bytesWritten, const char* operation, size_t& offset,
                                      std::vector<uint8_t>& bytes)
{
    auto staged = m_StagedWrites.find(buffer);
    if (staged == m_StagedWrites.end())
    {
        LogError(FormatString("%s without a matching begin; nothing is written", operation).c_str());
        return false;
    }
    offset = staged->second.offset;
    bytes = std::move(staged->second.bytes);
    // Erasing before the size check means a rejected or empty write also uses up its begin. Offset
    // and vector are taken out first, because the iterator is invalid from here on.
    m_StagedWrites.erase(staged);
    if (bytesWritten > bytes.size())
    {
        LogError(FormatString("%s: %zu bytes written, more than the %zu staged; the write is dropped", operation,
                              bytesWritten, bytes.size())
                     .c_str());
        return false;
    }
    // Only the front part that was written is sent: 192 staged and 48 written leaves 48 bytes.
    // Zero written returns false without a log message, and no command goes out.
    bytes.resize(bytesWritten);
    return !bytes.empty();
}

void GfxDeviceClient::UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode,
                                        size_t bytes, const void* data, int flags)
{
    // Recorded on the client even when data is null, so that a later begin with zero bytes can
    // work out the remaining size without asking the real device.
    m_BufferSizes[buffer] = bytes;
    Dispatch(
        GfxCommand::UpdateIndexBuffer,
        [&](GfxDevice& device) { device.UpdateIndexBuffer(buffer, usage, mode, bytes, data, flags); },
        [&](GfxCommandWriter& writer) { WriteBufferUpdate(writer, buffer, usage, mode, bytes, data, flags); });
}

void GfxDeviceClient::UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferUsage usage, GfxBufferUpdateMode mode,
                                         size_t bytes, const void* data, int flags)
{
    m_BufferSizes[buffer] = bytes;
    Dispatch(
        GfxCommand::UpdateVertexBuffer,
        [&](GfxDevice& device) { device.UpdateVertexBuffer(buffer, usage, mode, bytes, data, flags); },
        [&](GfxCommandWriter& writer) { WriteBufferUpdate(writer, buffer, usage, mode, bytes, data, flags); });
}

void* GfxDeviceClient::BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t bytes)
{
    // On this path the real device supplies the memory and no stage is made, so a begin and its
    // end must both run with the same m_Serializing value.
    if (!m_Serializing)
        return m_RealDevice != nullptr ? m_RealDevice->BeginWriteIndices(buffer, offset, bytes) : nullptr;
    return StageWrite(buffer, offset, bytes);
}

void* GfxDeviceClient::BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t bytes)
{
    if (!m_Serializing)
        return m_RealDevice != nullptr ? m_RealDevice->BeginWriteVertices(buffer, offset, bytes) : nullptr;
    return StageWrite(buffer, offset, bytes);
}

void GfxDeviceClient::EndWriteIndices(IndexBuffer* buffer, size_t bytesWritten)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndWriteIndices(buffer, bytesWritten);
        return;
    }
    size_t offset = 0;
    std::vector<uint8_t> bytes;
    if (!TakeStagedWrite(buffer, bytesWritten, "EndWriteIndices", offset, bytes))
        return;
    // The direct form is empty because the unserialized case has already returned above.
    Dispatch(
        GfxCommand::EndWriteIndices, [](GfxDevice&) {},
        [&](GfxCommandWriter& writer) {
            writer.Value(GfxBufferWriteRecord{buffer, offset, bytes.size()}, 8);
            writer.DataBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
        });
}

void GfxDeviceClient::EndWriteVertices(VertexBuffer* buffer, size_t bytesWritten)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndWriteVertices(buffer, bytesWritten);
        return;
    }
    size_t offset = 0;
    std::vector<uint8_t> bytes;
    if (!TakeStagedWrite(buffer, bytesWritten, "EndWriteVertices", offset, bytes))
        return;
    Dispatch(
        GfxCommand::EndWriteVertices, [](GfxDevice&) {},
        [&](GfxCommandWriter& writer) {
            writer.Value(GfxBufferWriteRecord{buffer, offset, bytes.size()}, 8);
            writer.DataBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
        });
}

void GfxDeviceClient::DeleteIndexBuffer(IndexBuffer* buffer)
{
    // Both entries go with the buffer; otherwise a new buffer at the same address would inherit
    // the old size or an unfinished write.
    m_BufferSizes.erase(buffer);
    m_StagedWrites.erase(buffer);
    Dispatch(
        GfxCommand::DeleteIndexBuffer, [&](GfxDevice& device) { device.DeleteIndexBuffer(buffer); },
        [&](GfxCommandWriter& writer) { writer.Address(buffer); });
}

void GfxDeviceClient::DeleteVertexBuffer(VertexBuffer* buffer)
{
    m_BufferSizes.erase(buffer);
    m_StagedWrites.erase(buffer);
    Dispatch(
        GfxCommand::DeleteVertexBuffer, [&](GfxDevice& device) { device.DeleteVertexBuffer(buffer); },
        [&](GfxCommandWriter& writer) { writer.Address(buffer); });
}

VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    // Repeated layouts are answered from the cache and spare a trip to the real device.
    auto found = m_Declarations.find(layout);
    if (found != m_Declarations.end())
        return found->second;
    VertexDeclaration* declaration = Forward([&](GfxDevice& device) { return device.GetVertexDeclaration(layout); });
    // A null result is not cached, so the next request for the same layout asks the device again.
    if (declaration != nullptr)
        m_Declarations.emplace(layout, declaration);
    return declaration;
}

void GfxDeviceClient::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                                  const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                                  const VertexChannelMap& channels)
{
    // Must come before the draw is dispatched, so that the draw follows the built-in values it is
    // meant to use.
    SendBuiltinValues();
    Dispatch(
        GfxCommand::DrawBuffers,
        [&](GfxDevice& device) {
            device.DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, channels);
        },
        [&](GfxCommandWriter& writer) {
            GfxDrawRecord draw;
            draw.indexBuffer = indexBuffer;
            draw.streamCount = static_cast<uint32_t>(streamCount);
            draw.rangeCount = static_cast<uint32_t>(rangeCount);
            draw.declaration = declaration;
            draw.channels = channels;
            writer.Value(draw, 8);
            // The streams and then the ranges follow the record in this order, and their counts in
            // the record tell the reader how many of each to take.
            for (int i = 0; i < streamCount; ++i)
                writer.Value(streams[i], 8);
            writer.Bytes(ranges, static_cast<uint32_t>(rangeCount * sizeof(DrawBuffersRange)));
        });
}

void GfxDeviceClient::AddBatchingStats(int primitives, int vertices, int objects)
{
    // The base class is told in both modes; the real device is called only when commands are not
    // serialized.
    GfxDeviceNull::AddBatchingStats(primitives, vertices, objects);
    if (!m_Serializing && m_RealDevice != nullptr)
        m_RealDevice->AddBatchingStats(primitives, vertices, objects);
}

void GfxDeviceClient::AddDrawCallStats(int primitives, int vertices, int objects)
{
    GfxDeviceNull::AddDrawCallStats(primitives, vertices, objects);
    if (!m_Serializing && m_RealDevice != nullptr)
        m_RealDevice->AddDrawCallStats(primitives, vertices, objects);
}

void GfxDeviceClient::AddSetPassCall()
{
    GfxDeviceNull::AddSetPassCall();
    // The command carries no payload; its code alone says what to do.
    Dispatch(
        GfxCommand::AddSetPassCall, [](GfxDevice& device) { device.AddSetPassCall(); }, [](GfxCommandWriter&) {});
}
