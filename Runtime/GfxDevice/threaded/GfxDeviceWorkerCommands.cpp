// GfxDeviceWorker: what each command does on the real device. Every handler
// reads its payload exactly as the client wrote it, and stores any answer
// and signals as its very last act: the waiting client may free the answer's
// memory at once.
#include <algorithm>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

// Turns commands of the client's stream back into calls on m_RealDevice. RunCommand reads the
// command number, calls the matching handler and releases the reader once it returns, so a handler
// has to consume its payload even when it then refuses the work. The simple ones decode and
// forward; the buffer and chunk handlers also carry bulk data, and those that a caller waits on
// signal a semaphore. m_Gathered and m_Quit belong to the replaying side and have no lock, while
// the statistics, the fence count and the present number are also read by the client.
void GfxDeviceWorker::HandleInvalidateState(GfxCommandReader&) { m_RealDevice->InvalidateState(); }

void GfxDeviceWorker::HandleClear(GfxCommandReader& reader)
{
    const auto clear = reader.Value<GfxClearRecord>();
    m_RealDevice->Clear(clear.flags, clear.color, clear.depth, clear.stencil);
}

void GfxDeviceWorker::HandleSetInvertCulling(GfxCommandReader& reader)
{
    // On/off values travel as a whole int32_t, and any nonzero value counts as on.
    m_RealDevice->SetInvertCulling(reader.Value<int32_t>() != 0);
}

void GfxDeviceWorker::HandleSetForceCullMode(GfxCommandReader& reader)
{
    m_RealDevice->SetForceCullMode(static_cast<GfxCullMode>(reader.Value<int32_t>()));
}

void GfxDeviceWorker::HandleSetInvertProjectionMatrix(GfxCommandReader& reader)
{
    m_RealDevice->SetInvertProjectionMatrix(reader.Value<int32_t>() != 0);
}

namespace
{
// The real state of a client state object, made from its description.
template <class Client, class Create>
void MakeRealState(GfxCommandReader& reader, Create&& create)
{
    // The command carries the address of the client's object, not a copy, so that object must
    // still exist when the command is replayed. No reply is sent: real is filled in when the
    // worker gets here, and a set command later in the same stream finds it because commands run
    // in order.
    auto* state = reader.Address<Client>();
    state->real = create(state->desc);
}
}  // namespace

void GfxDeviceWorker::HandleCreateBlendState(GfxCommandReader& reader)
{
    MakeRealState<ClientBlendState>(reader, [&](const auto& desc) { return m_RealDevice->CreateBlendState(desc); });
}

void GfxDeviceWorker::HandleCreateDepthState(GfxCommandReader& reader)
{
    MakeRealState<ClientDepthState>(reader, [&](const auto& desc) { return m_RealDevice->CreateDepthState(desc); });
}

void GfxDeviceWorker::HandleCreateStencilState(GfxCommandReader& reader)
{
    MakeRealState<ClientStencilState>(reader, [&](const auto& desc) { return m_RealDevice->CreateStencilState(desc); });
}

void GfxDeviceWorker::HandleCreateRasterState(GfxCommandReader& reader)
{
    MakeRealState<ClientRasterState>(reader, [&](const auto& desc) { return m_RealDevice->CreateRasterState(desc); });
}

void GfxDeviceWorker::HandleSetBlendState(GfxCommandReader& reader)
{
    // The address is read in a statement of its own because C++ leaves the order of evaluating
    // call arguments open. With both reads inside the call, the float could be taken from the
    // stream before the address.
    const auto* state = reader.Address<const DeviceBlendState>();
    m_RealDevice->SetBlendState(RealState<ClientBlendState>(state), reader.Value<float>());
}

void GfxDeviceWorker::HandleSetDepthState(GfxCommandReader& reader)
{
    m_RealDevice->SetDepthState(RealState<ClientDepthState>(reader.Address<const DeviceDepthState>()));
}

void GfxDeviceWorker::HandleSetStencilState(GfxCommandReader& reader)
{
    // Read ahead of the call for the same reason as in HandleSetBlendState: the address comes
    // before the reference value in the payload.
    const auto* state = reader.Address<const DeviceStencilState>();
    m_RealDevice->SetStencilState(RealState<ClientStencilState>(state), reader.Value<int32_t>());
}

void GfxDeviceWorker::HandleSetRasterState(GfxCommandReader& reader)
{
    m_RealDevice->SetRasterState(RealState<ClientRasterState>(reader.Address<const DeviceRasterState>()));
}

void GfxDeviceWorker::HandleSetWireframe(GfxCommandReader& reader)
{
    m_RealDevice->SetWireframe(reader.Value<int32_t>() != 0);
}

void GfxDeviceWorker::HandleSetWorldMatrix(GfxCommandReader& reader)
{
    m_RealDevice->SetWorldMatrix(reader.Value<Matrix4x4f>());
}

void GfxDeviceWorker::HandleSetViewMatrix(GfxCommandReader& reader)
{
    m_RealDevice->SetViewMatrix(reader.Value<Matrix4x4f>());
}

void GfxDeviceWorker::HandleSetProjectionMatrix(GfxCommandReader& reader)
{
    m_RealDevice->SetProjectionMatrix(reader.Value<Matrix4x4f>());
}

void GfxDeviceWorker::HandleSetWorldMatrixAndType(GfxCommandReader& reader)
{
    const auto record = reader.Value<GfxWorldMatrixAndTypeRecord>();
    Matrix4x4f world;
    // The record holds the matrix as plain data, so its bytes are copied into a Matrix4x4f before
    // the call. The matrix and the transform type share one record and so reach the device
    // together.
    std::memcpy(world.m_Data, record.matrix, sizeof(record.matrix));
    m_RealDevice->SetWorldMatrixAndType(world, ToTransformTypeFlags(record.transformType));
}

void GfxDeviceWorker::HandleSetLODFade(GfxCommandReader& reader) { m_RealDevice->SetLODFade(reader.Value<float>()); }

void GfxDeviceWorker::HandleSetLightmapScaleOffset(GfxCommandReader& reader)
{
    m_RealDevice->SetLightmapScaleOffset(reader.Value<Vector4f>());
}

void GfxDeviceWorker::HandleSetNegativeScaleWinding(GfxCommandReader& reader)
{
    // One byte here, where the other on/off commands read an int32_t. The width is part of the
    // stream's format and must change on the writing and reading side together.
    m_RealDevice->SetNegativeScaleWinding(reader.Value<uint8_t>() != 0);
}

void GfxDeviceWorker::HandleSetColor(GfxCommandReader& reader)
{
    const auto color = reader.Value<Vector4f>();
    // The device takes a pointer to four floats, so the components are laid out in x, y, z, w
    // order in a local array that lives only for this call.
    const float values[4] = {color.x, color.y, color.z, color.w};
    m_RealDevice->SetColor(values);
}

void GfxDeviceWorker::HandleSetViewport(GfxCommandReader& reader)
{
    m_RealDevice->SetViewport(reader.Value<RectInt>());
}

void GfxDeviceWorker::HandleSetScissorRect(GfxCommandReader& reader)
{
    m_RealDevice->SetScissorRect(reader.Value<RectInt>());
}

void GfxDeviceWorker::HandleDisableScissor(GfxCommandReader&) { m_RealDevice->DisableScissor(); }

void GfxDeviceWorker::HandleSetTexture(GfxCommandReader& reader)
{
    const auto record = reader.Value<GfxTextureRecord>(8);
    m_RealDevice->SetTexture(static_cast<ShaderStage>(record.stage), record.unit, record.samplerUnit,
                             static_cast<TextureID>(record.texture), static_cast<TextureDimension>(record.dimension),
                             record.mipBias);
}

void GfxDeviceWorker::HandleSetTextureParams(GfxCommandReader& reader)
{
    const auto record = reader.Value<GfxTextureParamsRecord>(8);
    m_RealDevice->SetTextureParams(
        static_cast<TextureID>(record.texture), static_cast<TextureDimension>(record.dimension),
        static_cast<TextureFilterMode>(record.filterMode), static_cast<TextureWrapMode>(record.wrapMode),
        record.anisoLevel, record.mipBias, record.hasMipMaps != 0, static_cast<TextureColorSpace>(record.colorSpace));
}

void GfxDeviceWorker::HandleSetShadersThreadable(GfxCommandReader& reader)
{
    // The value bytes of all the shaders follow the record as one block, whose length is not sent
    // but is the sum of valueBytes. A negative entry counts as zero: entries of 64, -1 and 16 give
    // 80 bytes. Without the clamp, -1 would turn into a huge unsigned number and spoil the total.
    const auto record = reader.Value<GfxShadersRecord>(8);
    uint32_t total = 0;
    for (int32_t bytes : record.valueBytes)
        total += static_cast<uint32_t>(std::max(bytes, 0));
    // m_Gathered is one vector lent to each DataBlock call in this class, so the returned pointer
    // is used up before the handler ends and is not kept.
    const auto* values = static_cast<const uint8_t*>(reader.DataBlock(total, m_Gathered));
    m_RealDevice->SetShadersThreadable(record.programs, record.parameters, values);
}

void GfxDeviceWorker::HandleSetAmbient(GfxCommandReader& reader)
{
    const auto color = reader.Value<Vector4f>();
    const float values[4] = {color.x, color.y, color.z, color.w};
    m_RealDevice->SetAmbient(values);
}

void GfxDeviceWorker::HandleDisableFog(GfxCommandReader&) { m_RealDevice->DisableFog(); }

void GfxDeviceWorker::HandleAddSetPassCall(GfxCommandReader&) { m_RealDevice->AddSetPassCall(); }

void GfxDeviceWorker::HandleSetRenderTargets(GfxCommandReader& reader)
{
    m_RealDevice->SetRenderTargets(reader.Value<RenderTargetSetup>(8));
}

void GfxDeviceWorker::HandleBeginFrame(GfxCommandReader&) { m_RealDevice->BeginFrame(); }

void GfxDeviceWorker::HandleEndFrame(GfxCommandReader&) { m_RealDevice->EndFrame(); }

void GfxDeviceWorker::HandlePresentFrame(GfxCommandReader& reader)
{
    const auto present = reader.Value<GfxPresentRecord>();
    m_RealDevice->PresentFrame();
    // The number is stored before the signal, so a client that wakes from WaitForPresent already
    // sees this present in GetLastPresentNumber. It is stored for unsignalled presents too.
    m_LastPresentNumber.store(present.presentNumber, std::memory_order_release);
    // Signals only when the client asked for one. A signal nobody waits for would stay in the
    // semaphore and let a later WaitForPresent return too early.
    if (present.signal != 0)
        m_PresentDone.Signal();
}

void GfxDeviceWorker::HandleFinishRendering(GfxCommandReader&)
{
    // The reply follows the device call, so WaitForReply returns to the client only after
    // FinishRendering has come back.
    m_RealDevice->FinishRendering();
    Reply();
}

void GfxDeviceWorker::HandleInsertCPUFence(GfxCommandReader&)
{
    // The count goes up before the signal because WaitOnCPUFence checks it again on waking.
    // Waiting for fence 5 with 4 passed gives 5 - 4 = 1 and sleeps; after this add it gives 0 and
    // returns. Signalled first, the waiter could still read 4 and sleep again with its signal used
    // up.
    m_FencesPassed.fetch_add(1, std::memory_order_acq_rel);
    m_FencePassed.Signal();
}

void GfxDeviceWorker::HandleBeginFrameStats(GfxCommandReader&) { m_RealDevice->BeginFrameStats(); }

void GfxDeviceWorker::HandleEndFrameStats(GfxCommandReader&) { m_RealDevice->EndFrameStats(); }

void GfxDeviceWorker::HandleSynchronizeStats(GfxCommandReader&)
{
    // Done before the lock is taken, so GetLastFrameStats on another thread is held up only while
    // the figures are fetched and copied, and cannot see a half-written m_Stats.
    m_RealDevice->SynchronizeStats();
    std::lock_guard<std::mutex> lock(m_StatsMutex);
    m_Stats = m_RealDevice->GetFrameStats();
}

void GfxDeviceWorker::HandleSetGlobalDepthBias(GfxCommandReader& reader)
{
    // The first of two floats, read separately so that the stream order, not the compiler's
    // argument order, decides which is which.
    const float bias = reader.Value<float>();
    m_RealDevice->SetGlobalDepthBias(bias, reader.Value<float>());
}

void GfxDeviceWorker::HandleQuit(GfxCommandReader&)
{
    // Run tests m_Quit before each command, so nothing after this one is read. The reply does not
    // mean the thread has ended: RunCommand still releases the reader afterwards, which is why the
    // destructor joins the thread.
    m_Quit = true;
    Reply();
}

namespace
{
// What a buffer command that writes into a range of the real buffer checks:
// the offset, the size and their sum each within the buffer.
bool IsRangeInBuffer(const GfxBuffer& buffer, uint64_t offset, uint64_t size)
{
    const uint64_t bufferSize = buffer.GetByteSize();
    // Offset and size are each tested first so that their sum cannot wrap round and pass. In a
    // buffer of 100 bytes, offset 60 with size 50 fails at 110, while offset 100 with size 0
    // passes.
    return offset <= bufferSize && size <= bufferSize && offset + size <= bufferSize;
}
}  // namespace

void GfxDeviceWorker::HandleUpdateIndexBuffer(GfxCommandReader& reader)
{
    const auto update = reader.Value<GfxBufferUpdateRecord>(8);
    // A block follows the record only when hasData is set. Reading one regardless would eat the
    // next command; without it the device gets the size and a null pointer.
    const void* data = update.hasData != 0 ? reader.DataBlock(static_cast<uint32_t>(update.size), m_Gathered) : nullptr;
    m_RealDevice->UpdateIndexBuffer(static_cast<IndexBuffer*>(update.buffer), static_cast<GfxBufferUsage>(update.usage),
                                    static_cast<GfxBufferUpdateMode>(update.mode), update.size, data, update.flags);
}

void GfxDeviceWorker::HandleUpdateVertexBuffer(GfxCommandReader& reader)
{
    const auto update = reader.Value<GfxBufferUpdateRecord>(8);
    const void* data = update.hasData != 0 ? reader.DataBlock(static_cast<uint32_t>(update.size), m_Gathered) : nullptr;
    m_RealDevice->UpdateVertexBuffer(static_cast<VertexBuffer*>(update.buffer),
                                     static_cast<GfxBufferUsage>(update.usage),
                                     static_cast<GfxBufferUpdateMode>(update.mode), update.size, data, update.flags);
}

void GfxDeviceWorker::HandleEndWriteIndices(GfxCommandReader& reader)
{
    const auto write = reader.Value<GfxBufferWriteRecord>(8);
    // The block is taken before the range check, so a refused write still leaves the reader at the
    // end of this command.
    const void* data = reader.DataBlock(static_cast<uint32_t>(write.size), m_Gathered);
    auto* buffer = static_cast<IndexBuffer*>(write.buffer);
    if (!IsRangeInBuffer(*buffer, write.offset, write.size))
    {
        LogError("Illegal offset/size in BeginWriteIndices()");
        return;
    }
    // The real begin, copy and end happen together here. When the device gives no memory, nothing
    // is copied and EndWriteIndices is not called.
    if (void* target = m_RealDevice->BeginWriteIndices(buffer, write.offset, write.size))
    {
        std::memcpy(target, data, write.size);
        m_RealDevice->EndWriteIndices(buffer, write.size);
    }
}

void GfxDeviceWorker::HandleEndWriteVertices(GfxCommandReader& reader)
{
    const auto write = reader.Value<GfxBufferWriteRecord>(8);
    // As for indices, the bytes are consumed before the range is judged, and a refusal skips only
    // the device calls.
    const void* data = reader.DataBlock(static_cast<uint32_t>(write.size), m_Gathered);
    auto* buffer = static_cast<VertexBuffer*>(write.buffer);
    if (!IsRangeInBuffer(*buffer, write.offset, write.size))
    {
        LogError("Illegal offset/size in BeginWriteVertices()");
        return;
    }
    if (void* target = m_RealDevice->BeginWriteVertices(buffer, write.offset, write.size))
    {
        std::memcpy(target, data, write.size);
        m_RealDevice->EndWriteVertices(buffer, write.size);
    }
}

void GfxDeviceWorker::HandleDeleteIndexBuffer(GfxCommandReader& reader)
{
    // The address is that of the real buffer, unlike the state commands, which name client
    // objects. Deleting through the stream lets commands written earlier that use the buffer run
    // first.
    m_RealDevice->DeleteIndexBuffer(reader.Address<IndexBuffer>());
}

void GfxDeviceWorker::HandleDeleteVertexBuffer(GfxCommandReader& reader)
{
    m_RealDevice->DeleteVertexBuffer(reader.Address<VertexBuffer>());
}

void GfxDeviceWorker::HandleDrawBuffers(GfxCommandReader& reader)
{
    const auto draw = reader.Value<GfxDrawRecord>(8);
    VertexStreamSource streams[kGfxMaxDrawStreams];
    // Reads as many streams as were sent but stores only those that fit the array. The surplus
    // must still be consumed, since the draw ranges come right after it.
    for (uint32_t i = 0; i < draw.streamCount; ++i)
    {
        const auto stream = reader.Value<VertexStreamSource>(8);
        if (i < kGfxMaxDrawStreams)
            streams[i] = stream;
    }
    const auto* ranges = static_cast<const DrawBuffersRange*>(
        reader.Bytes(draw.rangeCount * static_cast<uint32_t>(sizeof(DrawBuffersRange))));
    // Tested only after the whole payload is read, so an oversized draw is dropped without
    // disturbing the commands behind it. Drawing with the first streams alone would give the
    // shader incomplete input.
    if (draw.streamCount > kGfxMaxDrawStreams)
    {
        LogError(FormatString("DrawBuffers: %u vertex streams, more than the %u a draw takes; the draw is dropped",
                              draw.streamCount, kGfxMaxDrawStreams)
                     .c_str());
        return;
    }
    m_RealDevice->DrawBuffers(draw.indexBuffer, streams, static_cast<int>(draw.streamCount), ranges,
                              static_cast<int>(draw.rangeCount), draw.declaration, draw.channels);
}

void GfxDeviceWorker::HandleDynamicVBOChunk(GfxCommandReader& reader)
{
    const auto chunk = reader.Value<GfxChunkRecord>();
    DynamicVBO* vbo = m_RealDevice->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Acquires exactly the committed counts, not the maximum the client first asked for. A chunk
    // without indices passes null for the index pointer, so the real buffer is asked for vertices
    // only.
    const bool acquired = vbo != nullptr && vbo->AcquireChunk(chunk.stride, chunk.vertexCount, chunk.indexCount,
                                                              static_cast<GfxPrimitiveType>(chunk.topology), &vertices,
                                                              chunk.indexCount != 0 ? &indices : nullptr);
    // The blocks are read in any case, so the stream stays in step.
    reader.Streamed(acquired ? vertices : nullptr, chunk.stride * chunk.vertexCount);
    // The index block is present only for a nonzero count, matching CommitChunk on the client, and
    // each index takes two bytes. With stride 32, 100 vertices and 150 indices, the blocks are
    // 3200 and 300 bytes.
    if (chunk.indexCount != 0)
        reader.Streamed(acquired ? indices : nullptr, chunk.indexCount * 2u);
    if (acquired)
        vbo->CommitChunk(chunk.vertexCount, chunk.indexCount);
}

void GfxDeviceWorker::HandleDynamicVBODrawChunk(GfxCommandReader& reader)
{
    const auto draw = reader.Value<GfxChunkDrawRecord>(8);
    if (DynamicVBO* vbo = m_RealDevice->GetDynamicVBO())
        vbo->DrawCommittedChunk(draw.channels, draw.declaration);
}

void GfxDeviceWorker::HandleRunOnWorker(GfxCommandReader& reader)
{
    // Run works on the caller's own object, so results it stores there are ready when the reply
    // wakes the caller.
    reader.Address<GfxWorkerCall>()->Run(*m_RealDevice);
    Reply();
}

void GfxDeviceWorker::HandleSetBuiltinValues(GfxCommandReader& reader)
{
    const void* values = reader.DataBlock(sizeof(BuiltinShaderValues), m_Gathered);
    // Overwrites the device's whole set of built-in values with raw bytes, so both sides must
    // share one layout of BuiltinShaderValues. With no block the old values stay.
    if (values != nullptr)
        std::memcpy(static_cast<void*>(&m_RealDevice->GetBuiltinParamValues()), values, sizeof(BuiltinShaderValues));
}

void GfxDeviceWorker::HandleReleaseThreadOwnership(GfxCommandReader&)
{
    // The command is named from the client's side: the client gives the device up, so the worker
    // takes it. The render thread is switched before the reply, so the client goes on only when
    // both are settled.
    m_RealDevice->AcquireThreadOwnership();
    SetRenderThreadToCurrent();
    Reply();
}

void GfxDeviceWorker::HandleAcquireThreadOwnership(GfxCommandReader&)
{
    // The reverse handover: the worker lets go first, and the reply tells the client that the
    // device is free to take. Until ownership comes back, the stream should hold no command that
    // needs the device on this thread.
    m_RealDevice->ReleaseThreadOwnership();
    Reply();
}
