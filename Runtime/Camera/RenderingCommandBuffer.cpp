/*
 * Packs rendering calls into a byte stream, keeps the buffers that hold such streams alive by
 * counting references, and hands them to an installed executor. A recording method fills a
 * fixed-size command struct on the stack and passes it to AppendRecord; draws that accept
 * properties go through AppendWithPropertyBlock, which puts the packed properties behind the
 * record. Recording renders nothing and looks nothing up: ExecuteCommandBuffers starts the replay
 * of one event's list, and ResolveTarget turns a reference into a texture against the current
 * camera, the device and the buffer's temporaries. Temporaries have to be returned before a buffer
 * is destroyed, which Release takes care of.
 */
#include "Runtime/Camera/RenderingCommandBuffer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Support/LogMessageOnce.h"

namespace
{
// Keeps the element order of m_Data, with no transposing; `out` must have room for all of it.
void CopyRecordedMatrix(float out[16], const Matrix4x4f& matrix)
{
    std::memcpy(out, matrix.m_Data, sizeof(matrix.m_Data));
}

// The order of the tests matters: a texture is recognised by its dimension alone, whatever its
// rows and columns say. Of the rest, 4 by 4 is a matrix, a single column is a float, and any other
// shape, such as 1 row by 4 columns, is recorded as a vector.
InlinePropertyKind InlineKindOf(const ShaderPropertyBlock::Entry& entry)
{
    if (entry.textureDimension != 0)
        return kInlinePropertyTexture;
    if (entry.rows == 4 && entry.columns == 4)
        return kInlinePropertyMatrix;
    return entry.columns == 1 ? kInlinePropertyFloat : kInlinePropertyVector;
}
}  // namespace

// Constructor and destructor are private, so a buffer lives only on the heap and ends through
// Release, not through a caller's delete.
RenderingCommandBuffer* RenderingCommandBuffer::Create(const char* name) { return new RenderingCommandBuffer(name); }

RenderingCommandBuffer::~RenderingCommandBuffer()
{
    MOXEL_ASSERT_MSG(m_Temporaries.empty(),
                     "a command buffer's temporaries go back to the pool before it is destroyed");
}

void RenderingCommandBuffer::Release()
{
    // fetch_sub answers the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes what other threads wrote before their own releases visible
    // here before the buffer is destroyed.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        // Has to come before the delete, because the destructor asserts that the list is empty.
        ReleaseTemporaries();
        delete this;
    }
}

// Rounds the stream's size up to a multiple of `alignment`, filling with zeros: 13 bytes at
// alignment 8 give (13 + 7) / 8 * 8 = 16. A size that is already a multiple stays as it is.
// Offsets are aligned relative to the start of the stream, not to memory addresses.
void RenderingCommandBuffer::AlignTo(size_t alignment)
{
    m_Stream.resize((m_Stream.size() + alignment - 1) / alignment * alignment, 0);
}

// Pads twice, since the code and the payload can need different alignments. With a record
// alignment of 4 and a payload alignment of 8, a stream of 8 bytes gets the code at 8 to 11, zeros
// at 12 to 15 and the payload from 16. A reader has to skip the same padding to stay in step.
void RenderingCommandBuffer::AppendRecord(RenderCommandCode code, const void* payload, size_t size)
{
    // The payload's size is not written to the stream, so it must match the table's entry for this
    // code.
    MOXEL_ASSERT(size == kRenderCommandPayloadSizes[code]);
    AlignTo(kRenderCommandRecordAlignment);
    // Stored as a 32-bit integer, so the width in the stream does not depend on the enum's own
    // type.
    const int32_t stored = code;
    AppendBytes(&stored, sizeof(stored));
    AlignTo(RenderCommandPayloadAlignment(code));
    AppendBytes(payload, size);
}

// Adds no padding. `bytes` must not point into this buffer's own stream, as the insertion can
// reallocate it. A count of 0 adds nothing, which is the case for a draw without properties.
void RenderingCommandBuffer::AppendBytes(const void* bytes, size_t count)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    m_Stream.insert(m_Stream.end(), first, first + count);
}

// Lays the block out as all value slots first, then all descriptors. An entry takes one slot for
// its head plus the value slots of its kind, and its descriptor holds the first slot and the
// number of slots. Two entries with 1 and 4 value slots get the descriptors {0, 2} and {2, 5}, and
// valueCount becomes 7. For null or empty properties both counts are 0 and `block` is left
// untouched.
void RenderingCommandBuffer::AppendPropertyBlock(const ShaderPropertyBlock* properties, int32_t& valueCount,
                                                 int32_t& descriptorCount, std::vector<uint8_t>& block) const
{
    valueCount = 0;
    descriptorCount = 0;
    if (properties == nullptr || properties->IsEmpty())
        return;
    std::vector<uint8_t> slots;
    std::vector<InlinePropertyDescriptor> descriptors;
    const float* values = properties->GetValues().data();
    for (const ShaderPropertyBlock::Entry& entry : properties->GetEntries())
    {
        const InlinePropertyKind kind = InlineKindOf(entry);
        // A texture is one value over the block's slots of an instance ID.
        MOXEL_ASSERT_MSG(kind == kInlinePropertyTexture || entry.count == 1,
                         "inline property blocks hold single values");
        const int valueSlots = kInlinePropertyValueSlots[kind];
        const size_t first = slots.size() / kPropertyValueSlotSize;
        InlinePropertyHead head{entry.name, kind, entry.textureDimension, 0};
        // The new slots are zeroed, so whatever the head and the value do not fill is zero. The
        // pointer below is taken only after this call, which may move the storage.
        slots.resize(slots.size() + (1 + valueSlots) * kPropertyValueSlotSize, 0);
        uint8_t* at = slots.data() + first * kPropertyValueSlotSize;
        std::memcpy(at, &head, sizeof(head));
        // A texture copies a single float-sized element, whose bits are carried over unchanged by
        // memcpy; other kinds copy rows times columns floats, so a 4 by 4 matrix copies 16.
        const size_t floats = kind == kInlinePropertyTexture ? 1 : size_t(entry.rows) * entry.columns;
        std::memcpy(at + kPropertyValueSlotSize, values + entry.offset, floats * sizeof(float));
        descriptors.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(1 + valueSlots)});
    }
    // Counted before the move below, after which `slots` can no longer be relied on for its size.
    // The count is in slots, not bytes, and multiplied by the slot size it gives the offset of the
    // descriptors.
    valueCount = static_cast<int32_t>(slots.size() / kPropertyValueSlotSize);
    descriptorCount = static_cast<int32_t>(descriptors.size());
    block = std::move(slots);
    const auto* descriptorBytes = reinterpret_cast<const uint8_t*>(descriptors.data());
    block.insert(block.end(), descriptorBytes, descriptorBytes + descriptors.size() * sizeof(InlinePropertyDescriptor));
}

void RenderingCommandBuffer::DrawRenderer(int32_t renderer, int32_t material, int subsetIndex, int pass)
{
    // Subset and pass are stored in 16 bits, so both must lie in -32768 to 32767.
    const DrawRendererCommand command{renderer, material, static_cast<int16_t>(subsetIndex),
                                      static_cast<int16_t>(pass)};
    AppendRecord(kRenderCommandDrawRenderer, &command, sizeof(command));
}

void RenderingCommandBuffer::DrawMesh(const Matrix4x4f& matrix, int32_t mesh, int32_t material, int subsetIndex,
                                      int pass, const ShaderPropertyBlock* properties)
{
    DrawMeshCommand command{};
    CopyRecordedMatrix(command.matrix, matrix);
    command.mesh = mesh;
    command.material = material;
    command.subsetIndex = static_cast<int16_t>(subsetIndex);
    command.pass = static_cast<int16_t>(pass);
    // The command goes in by reference: its property counts are filled in first, and only then are
    // its bytes copied into the stream.
    AppendWithPropertyBlock(kRenderCommandDrawMesh, command, properties);
}

void RenderingCommandBuffer::DrawProcedural(const Matrix4x4f& matrix, int32_t material, int pass, int topology,
                                            int vertexCount, int instanceCount, const ShaderPropertyBlock* properties)
{
    DrawProceduralCommand command{};
    CopyRecordedMatrix(command.matrix, matrix);
    command.material = material;
    command.pass = pass;
    command.topology = topology;
    command.vertexCount = vertexCount;
    command.instanceCount = instanceCount;
    AppendWithPropertyBlock(kRenderCommandDrawProcedural, command, properties);
}

void RenderingCommandBuffer::DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t material, int pass, int topology,
                                                    uint64_t argumentBuffer, int argumentOffset,
                                                    const ShaderPropertyBlock* properties)
{
    DrawProceduralIndirectCommand command{};
    CopyRecordedMatrix(command.matrix, matrix);
    command.material = material;
    command.pass = pass;
    command.topology = topology;
    command.argumentBuffer = argumentBuffer;
    command.argumentOffset = argumentOffset;
    AppendWithPropertyBlock(kRenderCommandDrawProceduralIndirect, command, properties);
}

void RenderingCommandBuffer::SetRenderTarget(const RenderTargetRef& target)
{
    const SetRenderTargetCommand command{target};
    AppendRecord(kRenderCommandSetRenderTarget, &command, sizeof(command));
}

void RenderingCommandBuffer::SetRenderTargetMulti(int colorCount, const RenderTargetRef* colors,
                                                  const RenderTargetRef& depth)
{
    SetRenderTargetMultiCommand command{};
    command.colorCount = colorCount;
    // Limits how many entries of `colors` are read, while the record keeps the count as given. A
    // count of 0 or less reads none.
    const int stored = std::clamp(colorCount, 0, kMaxColorTargets);
    for (int i = 0; i < kMaxColorTargets; ++i)
    {
        // Entries past the stored ones get a default reference, so the whole fixed-size arrays
        // hold defined values.
        const RenderTargetRef color = i < stored ? colors[i] : RenderTargetRef();
        command.colorIDs[i] = color.instanceID;
        command.colorTypes[i] = color.builtinType;
        command.colorNames[i] = color.temporaryNameID;
    }
    command.depth = depth;
    AppendRecord(kRenderCommandSetRenderTargetMulti, &command, sizeof(command));
}

void RenderingCommandBuffer::Blit(const RenderTargetRef& source, const RenderTargetRef& destination, int32_t material,
                                  int pass)
{
    const BlitCommand command{source, destination, material, static_cast<int16_t>(pass), 0};
    AppendRecord(kRenderCommandBlit, &command, sizeof(command));
}

// `color` must point to four floats.
void RenderingCommandBuffer::ClearRenderTarget(uint32_t flags, const float color[4], float depth, int stencil)
{
    ClearRenderTargetCommand command{};
    std::copy(color, color + 4, command.color);
    command.flags = static_cast<int32_t>(flags);
    command.depth = depth;
    command.stencil = stencil;
    AppendRecord(kRenderCommandClearRenderTarget, &command, sizeof(command));
}

// Only records the request: m_Temporaries is not touched here, so FindTemporary does not know the
// name merely because this was called.
void RenderingCommandBuffer::GetTemporaryRT(int32_t nameID, int width, int height, int format, int depthBits,
                                            int filterMode, int readWrite, int antiAliasing)
{
    const GetTemporaryRTCommand command{nameID, width, height, format, depthBits, filterMode, readWrite, antiAliasing};
    AppendRecord(kRenderCommandGetTemporaryRT, &command, sizeof(command));
}

void RenderingCommandBuffer::ReleaseTemporaryRT(int32_t nameID)
{
    const ReleaseTemporaryRTCommand command{nameID};
    AppendRecord(kRenderCommandReleaseTemporaryRT, &command, sizeof(command));
}

void RenderingCommandBuffer::SetGlobalFloat(int32_t nameID, float value)
{
    const SetGlobalFloatCommand command{nameID, value};
    AppendRecord(kRenderCommandSetGlobalFloat, &command, sizeof(command));
}

void RenderingCommandBuffer::SetGlobalVector(int32_t nameID, const float value[4])
{
    SetGlobalVectorCommand command{nameID, {}};
    std::copy(value, value + 4, command.value);
    AppendRecord(kRenderCommandSetGlobalVector, &command, sizeof(command));
}

void RenderingCommandBuffer::SetGlobalMatrix(int32_t nameID, const Matrix4x4f& value)
{
    SetGlobalMatrixCommand command{nameID, {}};
    CopyRecordedMatrix(command.value, value);
    AppendRecord(kRenderCommandSetGlobalMatrix, &command, sizeof(command));
}

void RenderingCommandBuffer::SetGlobalTexture(int32_t nameID, const RenderTargetRef& texture)
{
    const SetGlobalTextureCommand command{nameID, texture};
    AppendRecord(kRenderCommandSetGlobalTexture, &command, sizeof(command));
}

// The pointer leads into the vector's storage and must not be kept across anything that adds to or
// clears the list.
RenderingCommandBuffer::Temporary* RenderingCommandBuffer::FindTemporary(int32_t nameID)
{
    auto found = std::find_if(m_Temporaries.begin(), m_Temporaries.end(),
                              [nameID](const Temporary& pair) { return pair.first == nameID; });
    return found != m_Temporaries.end() ? &*found : nullptr;
}

// Pairs without a texture are skipped. A second call finds the list empty and does nothing, so it
// may be repeated.
void RenderingCommandBuffer::ReleaseTemporaries()
{
    const CameraServices& services = GetCameraServices();
    for (const Temporary& pair : m_Temporaries)
        if (pair.second != nullptr && services.releaseTemporaryTexture != nullptr)
            services.releaseTemporaryTexture(pair.second);
    m_Temporaries.clear();
}

// The number of lists stays fixed from here on, so a reference answered by GetList remains usable
// as long as this object lives.
CommandBufferEventLists::CommandBufferEventLists(int listCount) : m_Lists(static_cast<size_t>(listCount))
{
    MOXEL_ASSERT(listCount > 0);
}

// The lists hold plain pointers, so their references have to be given back explicitly.
CommandBufferEventLists::~CommandBufferEventLists() { RemoveAllCommandBuffers(*this); }

bool CommandBufferEventLists::IsEvent(int event) const { return event >= 0 && event < GetListCount(); }

const CommandBufferEventLists::List& CommandBufferEventLists::GetList(int event) const
{
    // Shared by all refused calls, so a caller can walk the answer without checking the event
    // first.
    static const List s_Empty;
    if (!IsEvent(event))
    {
        LogError(FormatString("Invalid command buffer event %d (%d events).", event, GetListCount()).c_str());
        return s_Empty;
    }
    return m_Lists[static_cast<size_t>(event)];
}

void CommandBufferEventLists::AddCommandBuffer(int event, RenderingCommandBuffer& buffer)
{
    if (!IsEvent(event))
    {
        LogError(FormatString("Invalid command buffer event %d (%d events).", event, GetListCount()).c_str());
        return;
    }
    // One reference per entry: a buffer added twice to a list runs twice per event and holds two
    // references.
    buffer.AddRef();
    m_Lists[static_cast<size_t>(event)].push_back(&buffer);
}

// Unlike adding, an invalid event is ignored without a message.
void CommandBufferEventLists::RemoveCommandBuffer(int event, RenderingCommandBuffer& buffer)
{
    if (!IsEvent(event))
        return;
    List& list = m_Lists[static_cast<size_t>(event)];
    // Moves the entries to drop behind the others and keeps the order of those that stay, which is
    // the order they run in. Removing A from A, B, A leaves B, with two entries dropped.
    const auto kept = std::stable_partition(list.begin(), list.end(),
                                            [&buffer](const RenderingCommandBuffer* held) { return held != &buffer; });
    // Counted before the erase, which invalidates `kept`.
    const auto dropped = static_cast<size_t>(list.end() - kept);
    list.erase(kept, list.end());
    // Releases once per dropped entry, and only after the erase, so the list never holds a pointer
    // to a buffer already destroyed.
    for (size_t i = 0; i < dropped; ++i)
        buffer.Release();
}

void CommandBufferEventLists::RemoveCommandBuffers(int event)
{
    if (!IsEvent(event))
        return;
    // The list is emptied before the first release, so the releases work on a detached copy of it.
    List released;
    released.swap(m_Lists[static_cast<size_t>(event)]);
    for (RenderingCommandBuffer* buffer : released)
        buffer->Release();
}

void ExecuteCommandBuffers(const CommandBufferEventLists& lists, int event, ShaderPassContext& context)
{
    const CameraServices& services = GetCameraServices();
    if (services.executeCommandBuffer == nullptr)
        return;
    // A buffer may drop itself from the list while it runs.
    const CommandBufferEventLists::List buffers = lists.GetList(event);
    for (RenderingCommandBuffer* buffer : buffers)
    {
        // Keeps the running buffer alive if it drops its last list reference during execution; the
        // Release below may then be what destroys it.
        buffer->AddRef();
        services.executeCommandBuffer(*buffer, context);
        buffer->Release();
    }
}

// The buffers and their recorded commands stay in the lists. One that sits in several lists is
// visited repeatedly, with nothing left to return after the first time.
void ReleaseTemporaries(CommandBufferEventLists& lists)
{
    for (CommandBufferEventLists::List& list : lists.m_Lists)
        for (RenderingCommandBuffer* buffer : list)
            buffer->ReleaseTemporaries();
}

void RemoveAllCommandBuffers(CommandBufferEventLists& lists)
{
    for (int event = 0; event < lists.GetListCount(); ++event)
        lists.RemoveCommandBuffers(event);
}

// Tries a built-in type first, then the temporary name. Go by the return value and not by
// `texture`: true can come with a null texture.
bool ResolveTarget(RenderingCommandBuffer& buffer, int builtinType, int32_t temporaryNameID, const char* commandName,
                   RenderTexture*& texture)
{
    if (builtinType >= kBuiltinTargetCurrentActive && builtinType <= kBuiltinTargetLast)
    {
        const Camera* camera = GetRenderManager().GetCurrentCamera();
        if (builtinType == kBuiltinTargetCurrentActive)
            texture = GetGfxDevice().GetActiveRenderTexture();
        else
            texture = camera != nullptr ? camera->GetBuiltinRenderTexture(builtinType) : nullptr;
        // Null is accepted for the active target and the camera target; for the other built-in
        // types it counts as not found, which includes the case of no current camera.
        if (texture != nullptr || builtinType == kBuiltinTargetCurrentActive ||
            builtinType == kBuiltinTargetCameraTarget)
            return true;
        LogMessageOnce(FormatString("CommandBuffer: built-in render texture type %i not found while executing %s (%s)",
                                    builtinType, buffer.GetName().c_str(), commandName),
                       kLogModeWarning, 0);
        return false;
    }
    // -1 stands for no temporary name, so the texture passed in is kept, even if it is null.
    if (temporaryNameID == -1)
        return true;
    if (RenderingCommandBuffer::Temporary* found = buffer.FindTemporary(temporaryNameID))
    {
        // A pair whose texture is null resolves nothing and ends in the warning below, like a name
        // that was never taken.
        if (found->second != nullptr)
        {
            texture = found->second;
            return true;
        }
    }
    else
    {
        texture = nullptr;
    }
    // Turns the numeric ID back into the property's name so that the warning is readable.
    FastPropertyName name;
    name.index = temporaryNameID;
    LogMessageOnce(FormatString("CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                                name.GetName(), buffer.GetName().c_str(), commandName),
                   kLogModeWarning, 0);
    return false;
}
