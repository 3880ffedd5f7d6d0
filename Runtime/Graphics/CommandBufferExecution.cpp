/*
 * Replays a recorded stream of rendering commands on the current graphics device. Execute wraps
 * the replay in saved state, and the walker cuts the byte stream into records, checks that each
 * fits, copies its payload out and dispatches on the code. Draws share one path: look up the
 * objects, turn the inline block into shader properties, set the world matrix, then draw for each
 * requested pass. Commands affect later ones through the bound target, the context's global
 * properties and the buffer's list of temporary textures, so stream order matters. The saved
 * target must be taken before the walk and put back after it.
 */
#include "Runtime/Graphics/CommandBufferExecution.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderLoopStencilFlag.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Graphics/GraphicsBlit.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Support/LogMessageOnce.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Texture filter modes: point, bilinear, trilinear.
constexpr int kLastFilterMode = 2;
// Valid topologies run from 0 to kPrimitivePoints, which must stay the last enumerator. IsTopology
// tests against this before a recorded integer is cast to GfxPrimitiveType.
constexpr int kTopologyCount = kPrimitivePoints + 1;
// Recorded clear flags are masked with this, so stray bits never reach the device's Clear.
constexpr uint32_t kClearFlagsMask = kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
// The transform type the recorded matrices of draws are set with.
constexpr uint32_t kRecordedMatrixTransformType = 1;

// Rounds up to the next multiple: 13 with alignment 4 gives 16, and 16 stays 16. The alignment
// must not be zero but need not be a power of two.
constexpr size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Indexed by command code, so the order has to follow the kRenderCommand values. A name missing at
// the end would leave a null pointer for the error message to format.
const char* const kCommandNames[kRenderCommandCount] = {
    "DrawRenderer",
    "DrawMesh",
    "DrawProcedural",
    "DrawProceduralIndirect",
    "SetRenderTarget",
    "SetRenderTargetMulti",
    "Blit",
    "ClearRenderTarget",
    "GetTemporaryRT",
    "ReleaseTemporaryRT",
    "SetGlobalFloat",
    "SetGlobalVector",
    "SetGlobalMatrix",
    "SetGlobalTexture",
};

void ErrorOnce(const std::string& message) { LogMessageOnce(message, kLogModeError, 0); }

template <class T> T* ObjectOf(int32_t instanceID)
{
    // ID 0 gives null without a lookup, so callers handle an unset ID and a failed lookup with the
    // same null test.
    return instanceID != 0 ? DynamicObjectCast<T>(Object::IDToPointer(instanceID)) : nullptr;
}

Matrix4x4f MatrixOf(const float values[16])
{
    // The sixteen floats are copied in recorded order without transposing, so the recorder has to
    // store them in m_Data's own layout.
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, values, sizeof(matrix.m_Data));
    return matrix;
}

// One record located in the stream: its code, payload and inline block.
struct Record
{
    int32_t code = 0;
    const uint8_t* payload = nullptr;
    // Stays null when the command carries no block or either count is zero; BuildPropertyBlock
    // reads that as no overrides. Like payload, it points into the buffer's stream and is valid
    // only while the stream is not resized.
    const uint8_t* block = nullptr;
    int32_t valueCount = 0;
    int32_t descriptorCount = 0;
};

// The value and descriptor counts of a draw with an inline block.
bool ReadBlockCounts(int32_t code, const uint8_t* payload, int32_t& valueCount, int32_t& descriptorCount)
{
    // Only the position of valueCount is looked up for each command. descriptorCount is read from
    // the four bytes right after it, so the two fields must stay adjacent and in this order in all
    // three payload structs.
    size_t at = 0;
    switch (code)
    {
    case kRenderCommandDrawMesh:
        at = offsetof(DrawMeshCommand, valueCount);
        break;
    case kRenderCommandDrawProcedural:
        at = offsetof(DrawProceduralCommand, valueCount);
        break;
    case kRenderCommandDrawProceduralIndirect:
        at = offsetof(DrawProceduralIndirectCommand, valueCount);
        break;
    default:
        return false;
    }
    // The counts are copied out of the bytes instead of read through a cast pointer, which would
    // depend on alignment and break the aliasing rules.
    std::memcpy(&valueCount, payload + at, sizeof(valueCount));
    std::memcpy(&descriptorCount, payload + at + sizeof(valueCount), sizeof(descriptorCount));
    return true;
}

// Holds references to the buffer and context, so it must not outlive them. Call SaveTarget, Run
// and RestoreTarget in that order, once per replay.
class CommandWalk
{
public:
    CommandWalk(RenderingCommandBuffer& buffer, ShaderPassContext& context)
        : m_Buffer(buffer), m_Context(context), m_Device(GetGfxDevice())
    {}

    void Run()
    {
        const std::vector<uint8_t>& stream = m_Buffer.GetStream();
        const size_t size = stream.size();
        // Starts at a value that is no command code. An error that names kRenderCommandCount as
        // the previous command therefore means the first record was the bad one.
        int32_t previous = kRenderCommandCount;
        size_t offset = 0;
        // Records start on aligned offsets, so the padding after the last one is skipped here. If
        // rounding up reaches or passes the end, the walk finishes without an error.
        while ((offset = AlignUp(offset, kRenderCommandRecordAlignment)) < size)
        {
            Record record;
            // Fewer than four bytes may be left. Only those are copied and the rest of code stays
            // zero; if the result is still a known code, the size check below rejects it, because
            // its payload would start past the end.
            std::memcpy(&record.code, stream.data() + offset, std::min(sizeof(record.code), size - offset));
            // This test has to come before the alignment and size lookups that code indexes. An
            // unknown code also has no known length, so there is no way to find the next record
            // and the walk must stop.
            if (record.code < 0 || record.code >= kRenderCommandCount)
            {
                ErrorOnce(FormatString("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s",
                                       record.code, previous, Name()));
                return;
            }
            // The gap after the code depends on the command. For a record at offset 8 the code
            // ends at 12, so a payload aligned to 4 starts at 12 and one aligned to 8 starts at
            // 16.
            const size_t payload = AlignUp(offset + sizeof(int32_t), RenderCommandPayloadAlignment(record.code));
            size_t end = payload + kRenderCommandPayloadSizes[record.code];
            // The fixed payload must be known to fit before LocateBlock runs, since that reads the
            // block counts out of it. LocateBlock then moves end past the block, if there is one.
            if (end > size || !LocateBlock(record, stream.data(), payload, end))
            {
                // Commands already run stay in effect. When only the inline block does not fit,
                // end has not moved, so the needed figure covers just the code and the fixed
                // payload.
                ErrorOnce(
                    FormatString("Truncated RenderingCommandBuffer command: %d (%zu bytes left, %zu needed) in %s",
                                 record.code, size - std::min(size, offset), end - offset, Name()));
                return;
            }
            RunCommand(record);
            previous = record.code;
            offset = end;
        }
    }

    void RestoreTarget()
    {
        // A replay that bound nothing new skips the rebind. Otherwise the surfaces, texture and
        // cube face noted by SaveTarget are bound again.
        if (m_TargetChanged)
            RenderTexture::SetActiveSurfaces(m_SavedColorCount, m_SavedColors, m_SavedDepth, m_SavedTexture, 0,
                                             m_SavedFace, 0);
    }

    void SaveTarget()
    {
        m_SavedTexture = m_Device.GetActiveRenderTexture();
        // The clamp keeps the loop below inside m_SavedColors whatever count the device reports.
        m_SavedColorCount = std::clamp(m_Device.GetActiveRenderTargetCount(), 0, kMaxColorTargets);
        for (int i = 0; i < m_SavedColorCount; ++i)
            m_SavedColors[i] = m_Device.GetActiveRenderColorSurface(i);
        m_SavedDepth = m_Device.GetActiveRenderDepthSurface();
        m_SavedFace = m_Device.GetActiveCubeFace();
    }

private:
    const char* Name() const { return m_Buffer.GetName().c_str(); }

    // Finds the inline block after a draw's payload; false when it does
    // not fit in the stream. `end` moves past the block.
    bool LocateBlock(Record& record, const uint8_t* stream, size_t payload, size_t& end)
    {
        record.payload = stream + payload;
        // Commands without an inline block end at their fixed payload, so end is left alone.
        if (!ReadBlockCounts(record.code, record.payload, record.valueCount, record.descriptorCount))
            return true;
        // Negative counts must go before the byte arithmetic below, where the conversion to
        // unsigned would turn them into huge sizes.
        if (record.valueCount < 0 || record.descriptorCount < 0)
            return false;
        // With either count at zero no block is expected in the stream, and the next record
        // follows the payload directly.
        if (record.valueCount == 0 || record.descriptorCount == 0)
            return true;
        const size_t start = AlignUp(end, kRenderCommandRecordAlignment);
        // The products are formed in 64 bits, since a large 32-bit count times the slot size could
        // wrap and pass the fit test.
        const uint64_t bytes = uint64_t(record.valueCount) * kPropertyValueSlotSize +
                               uint64_t(record.descriptorCount) * sizeof(InlinePropertyDescriptor);
        const size_t size = m_Buffer.GetStream().size();
        // Compares with the space left instead of adding to start, so nothing can overflow; start
        // is tested first to keep the subtraction from going below zero. With 100 bytes and start
        // 64, a 40-byte block fails because 36 are left.
        if (start > size || bytes > size - start)
            return false;
        record.block = stream + start;
        end = start + static_cast<size_t>(bytes);
        return true;
    }

    // The block of a draw, every descriptor checked against the value
    // slots first; false (logged once) when one reaches past them.
    bool BuildPropertyBlock(const Record& record, ShaderPropertyBlock& properties)
    {
        // A draw without a block succeeds with properties left empty, and the draws then skip
        // applying it.
        if (record.block == nullptr)
            return true;
        // The block holds the value slots first and the descriptors straight after them.
        const uint8_t* descriptors = record.block + size_t(record.valueCount) * kPropertyValueSlotSize;
        for (int32_t i = 0; i < record.descriptorCount; ++i)
        {
            InlinePropertyDescriptor descriptor;
            std::memcpy(&descriptor, descriptors + size_t(i) * sizeof(descriptor), sizeof(descriptor));
            InlinePropertyHead head{};
            const bool inside =
                descriptor.slotCount > 0 && int64_t(descriptor.firstSlot) + descriptor.slotCount <= record.valueCount;
            if (inside)
                std::memcpy(&head, record.block + size_t(descriptor.firstSlot) * kPropertyValueSlotSize, sizeof(head));
            // slotCount includes the head slot, so a kind with two value slots must record three.
            // The range test on kind comes before it indexes the slot table.
            const bool known = inside && head.kind >= 0 && head.kind < kInlinePropertyKindCount &&
                               descriptor.slotCount == 1 + kInlinePropertyValueSlots[head.kind];
            // The dimension matters for textures alone. Other kinds, and heads already found bad,
            // pass here so that known decides for them.
            const bool dimension =
                !known || head.kind != kInlinePropertyTexture ||
                (head.textureDimension >= Shadrix::kTexDim1D && head.textureDimension < Shadrix::kTexDimCount);
            if (!known || !dimension)
            {
                ErrorOnce(FormatString("RenderingCommandBuffer: invalid property block in %s (%s)",
                                       kCommandNames[record.code], Name()));
                // One bad descriptor drops the whole draw. Properties added so far sit in the
                // caller's local block and vanish with it.
                return false;
            }
            // The copy below takes slotCount - 1 slots, which the kind's table entry fixes. A new
            // kind needing more than these sixteen floats would overrun the array unless it grows
            // too.
            float values[16] = {};
            const uint8_t* value = record.block + (size_t(descriptor.firstSlot) + 1) * kPropertyValueSlotSize;
            std::memcpy(values, value, size_t(descriptor.slotCount - 1) * kPropertyValueSlotSize);
            switch (head.kind)
            {
            case kInlinePropertyFloat:
                properties.AddFloat(head.nameID, values[0]);
                break;
            case kInlinePropertyVector:
                properties.AddVector(head.nameID, values);
                break;
            case kInlinePropertyMatrix:
                properties.AddMatrix(head.nameID, MatrixOf(values));
                break;
            case kInlinePropertyTexture: {
                // A texture value is an integer instance ID, so its bytes are read again as
                // int32_t instead of being taken from the float array.
                int32_t texture = 0;
                std::memcpy(&texture, value, sizeof(texture));
                properties.AddTexture(head.nameID, head.textureDimension, texture);
                break;
            }
            default:
                break;
            }
        }
        return true;
    }

    // Calls draw(pass) for the recorded pass, or every pass for -1; another
    // pass outside the material's logs the command's error once.
    template <class Draw> void ForEachPass(const Material& material, int pass, const char* commandName, Draw&& draw)
    {
        const int passCount = material.GetPassCount();
        // Passes run in ascending order. A material without passes draws nothing and logs nothing
        // here, while an explicit index on it is an error.
        if (pass == kAllPasses)
        {
            for (int p = 0; p < passCount; ++p)
                draw(p);
            return;
        }
        // Pass numbers start at 0: with three passes, 2 is the last one accepted and 3 is
        // reported.
        if (pass < 0 || pass >= passCount)
        {
            ErrorOnce(FormatString("RenderingCommandBuffer: invalid pass index %i in %s", pass, commandName));
            return;
        }
        draw(pass);
    }

    bool IsTopology(int topology, const char* commandName)
    {
        if (topology >= 0 && topology < kTopologyCount)
            return true;
        ErrorOnce(
            FormatString("RenderingCommandBuffer: invalid topology %i in %s (%s)", topology, commandName, Name()));
        return false;
    }

    // T must be trivially copyable and no larger than the command's entry in
    // kRenderCommandPayloadSizes, because Run has checked just that many bytes.
    template <class T> T Read(const Record& record)
    {
        T payload;
        std::memcpy(&payload, record.payload, sizeof(payload));
        return payload;
    }

    // Each case must read the payload struct that belongs to its code; the bytes carry no type
    // that could reveal a mismatch.
    void RunCommand(const Record& record)
    {
        switch (record.code)
        {
        case kRenderCommandDrawRenderer:
            DrawRenderer(Read<DrawRendererCommand>(record));
            break;
        case kRenderCommandDrawMesh:
            DrawMesh(record, Read<DrawMeshCommand>(record));
            break;
        case kRenderCommandDrawProcedural:
            DrawProcedural(record, Read<DrawProceduralCommand>(record));
            break;
        case kRenderCommandDrawProceduralIndirect:
            DrawProceduralIndirect(record, Read<DrawProceduralIndirectCommand>(record));
            break;
        case kRenderCommandSetRenderTarget:
            SetRenderTarget(Read<SetRenderTargetCommand>(record).target);
            break;
        case kRenderCommandSetRenderTargetMulti:
            SetRenderTargetMulti(Read<SetRenderTargetMultiCommand>(record));
            break;
        case kRenderCommandBlit:
            Blit(Read<BlitCommand>(record));
            break;
        case kRenderCommandClearRenderTarget: {
            const auto clear = Read<ClearRenderTargetCommand>(record);
            m_Device.Clear(static_cast<uint32_t>(clear.flags) & kClearFlagsMask, clear.color, clear.depth,
                           clear.stencil);
            break;
        }
        case kRenderCommandGetTemporaryRT:
            GetTemporaryRT(Read<GetTemporaryRTCommand>(record));
            break;
        case kRenderCommandReleaseTemporaryRT:
            ReleaseTemporaryRT(Read<ReleaseTemporaryRTCommand>(record).nameID);
            break;
        // The global setters write into the context that later SetPass calls receive, so they
        // affect the draws after them in the stream. Nothing here undoes them when the replay
        // ends.
        case kRenderCommandSetGlobalFloat: {
            const auto command = Read<SetGlobalFloatCommand>(record);
            m_Context.properties.SetFloat(command.nameID, command.value);
            break;
        }
        case kRenderCommandSetGlobalVector: {
            const auto command = Read<SetGlobalVectorCommand>(record);
            m_Context.properties.SetVector(
                command.nameID, Vector4f(command.value[0], command.value[1], command.value[2], command.value[3]));
            break;
        }
        case kRenderCommandSetGlobalMatrix: {
            const auto command = Read<SetGlobalMatrixCommand>(record);
            m_Context.properties.SetMatrix(command.nameID, MatrixOf(command.value));
            break;
        }
        case kRenderCommandSetGlobalTexture:
            SetGlobalTexture(Read<SetGlobalTextureCommand>(record));
            break;
        default:
            // Run has already rejected codes outside the enumeration, so this is reached only if a
            // command is added without a case here.
            MOXEL_ASSERT_MSG(false, "the walk stops at unknown codes");
        }
    }

    void DrawRenderer(const DrawRendererCommand& command)
    {
        Material* material = ObjectOf<Material>(command.material);
        // BaseRenderer is reached by a dynamic_cast from Object, which gives null for a null
        // pointer and for an object that is no renderer.
        auto* renderer = dynamic_cast<BaseRenderer*>(ObjectOf<Object>(command.renderer));
        if (material == nullptr || renderer == nullptr)
            return;
        // The index is checked against the renderer's own material slots, not against the material
        // that the command supplies.
        if (command.subsetIndex < 0 || command.subsetIndex >= renderer->GetMaterialCount())
        {
            ErrorOnce(FormatString("RenderingCommandBuffer: invalid subset index %i in DrawRenderer (%s)",
                                   command.subsetIndex, Name()));
            return;
        }
        renderer->GetWorldAABB();
        SetDeviceWorldMatrixAndType(renderer->GetWorldMatrix(), renderer->GetTransformType());
        // The recorded index counts material slots; the renderer maps it to the subset that Render
        // expects.
        const int subset = renderer->GetSubsetIndex(command.subsetIndex);
        ForEachPass(*material, command.pass, "DrawRenderer", [&](int pass) {
            // SetPass returns the vertex channels the pass reads. A null result skips that pass
            // alone, and the remaining ones still run.
            if (const VertexChannelMap* channels = material->SetPass(pass, m_Context, 0))
                renderer->Render(subset, *channels);
        });
    }

    void DrawMesh(const Record& record, const DrawMeshCommand& command)
    {
        Material* material = ObjectOf<Material>(command.material);
        Mesh* mesh = ObjectOf<Mesh>(command.mesh);
        if (material == nullptr || mesh == nullptr)
            return;
        ShaderPropertyBlock properties;
        // Built once, before the world matrix is touched, so a bad block leaves the device state
        // as it was.
        if (!BuildPropertyBlock(record, properties))
            return;
        SetDeviceWorldMatrixAndType(MatrixOf(command.matrix), kRecordedMatrixTransformType);
        ForEachPass(*material, command.pass, "DrawMesh", [&](int pass) {
            const VertexChannelMap* channels = material->SetPass(pass, m_Context, 0);
            if (channels == nullptr)
                return;
            // The overrides go on after SetPass so that they land on top of the material's own
            // values, and they are applied again for each pass because every pass sets its state
            // anew.
            if (!properties.IsEmpty())
                ApplyPropertyBlock(properties, m_Device);
            DrawMeshRaw(*channels, *mesh, command.subsetIndex);
        });
    }

    void DrawProcedural(const Record& record, const DrawProceduralCommand& command)
    {
        Material* material = ObjectOf<Material>(command.material);
        // The material is tested first, so a missing one skips the draw silently without reporting
        // the topology as well.
        if (material == nullptr || !IsTopology(command.topology, "DrawProcedural"))
            return;
        ShaderPropertyBlock properties;
        if (!BuildPropertyBlock(record, properties))
            return;
        SetDeviceWorldMatrixAndType(MatrixOf(command.matrix), kRecordedMatrixTransformType);
        ForEachPass(*material, command.pass, "DrawProcedural", [&](int pass) {
            // The channel map serves only as a success test here. No vertex streams are bound, and
            // the shader has to produce the vertices itself.
            if (material->SetPass(pass, m_Context, 0) == nullptr)
                return;
            if (!properties.IsEmpty())
                ApplyPropertyBlock(properties, m_Device);
            m_Device.DrawNullGeometry(static_cast<GfxPrimitiveType>(command.topology), command.vertexCount,
                                      command.instanceCount);
        });
    }

    void DrawProceduralIndirect(const Record& record, const DrawProceduralIndirectCommand& command)
    {
        Material* material = ObjectOf<Material>(command.material);
        if (material == nullptr || !IsTopology(command.topology, "DrawProceduralIndirect"))
            return;
        ShaderPropertyBlock properties;
        if (!BuildPropertyBlock(record, properties))
            return;
        SetDeviceWorldMatrixAndType(MatrixOf(command.matrix), kRecordedMatrixTransformType);
        ForEachPass(*material, command.pass, "DrawProceduralIndirect", [&](int pass) {
            if (material->SetPass(pass, m_Context, 0) == nullptr)
                return;
            if (!properties.IsEmpty())
                ApplyPropertyBlock(properties, m_Device);
            // Vertex and instance counts are not in the command; the device takes them from the
            // argument buffer, starting at argumentOffset.
            m_Device.DrawNullGeometryIndirect(static_cast<GfxPrimitiveType>(command.topology),
                                              static_cast<ComputeBufferID>(command.argumentBuffer),
                                              command.argumentOffset);
        });
    }

    void SetRenderTarget(const RenderTargetRef& target)
    {
        RenderTexture* texture = ObjectOf<RenderTexture>(target.instanceID);
        // texture starts as the object the instance ID names, and ResolveTarget can replace it for
        // built-in and temporary references. A false result abandons the command with the old
        // target still bound.
        if (!ResolveTarget(m_Buffer, target.builtinType, target.temporaryNameID, "SetRenderTarget", texture))
            return;
        RenderTexture::SetActive(texture, 0, -1, 0);
        // Set only after the bind, so commands that gave up earlier do not cause a restore.
        m_TargetChanged = true;
    }

    // The texture made ready as a target: created when needed; null when it
    // has no surfaces or cannot be made.
    static RenderTexture* ReadyAsTarget(RenderTexture* texture)
    {
        // Callers take null as a request for the back buffer's surface.
        if (texture == nullptr || GetDeviceCaps().renderTextureCount <= 0)
            return nullptr;
        if (!texture->IsCreated() && !texture->Create())
            return nullptr;
        // One surface of either sort is enough. A texture without a depth surface therefore passes
        // even when it is meant as the depth target.
        return texture->GetColorSurface() != nullptr || texture->GetDepthSurface() != nullptr ? texture : nullptr;
    }

    void SetRenderTargetMulti(const SetRenderTargetMultiCommand& command)
    {
        // The count bounds both the recorded arrays and the local surface array, so it is checked
        // before any of them is indexed.
        if (command.colorCount < 1 || command.colorCount > kMaxColorTargets)
        {
            ErrorOnce(
                FormatString("RenderingCommandBuffer: color target count %d outside 1..%d in SetRenderTarget (%s)",
                             command.colorCount, kMaxColorTargets, Name()));
            return;
        }
        RenderSurfaceBase* colors[kMaxColorTargets] = {};
        RenderTexture* firstColor = nullptr;
        for (int i = 0; i < command.colorCount; ++i)
        {
            RenderTexture* texture = ObjectOf<RenderTexture>(command.colorIDs[i]);
            // A failure in any slot returns before SetActiveSurfaces, so a partly resolved set is
            // never bound.
            if (!ResolveTarget(m_Buffer, command.colorTypes[i], command.colorNames[i], "SetRenderTarget color buffer",
                               texture))
                return;
            texture = ReadyAsTarget(texture);
            colors[i] = texture != nullptr ? texture->GetColorSurface() : m_Device.GetBackBufferColorSurface();
            // The first slot's texture becomes the active render texture. It stays null when that
            // slot fell back to the back buffer.
            if (i == 0)
                firstColor = texture;
        }
        RenderTexture* depthTexture = ObjectOf<RenderTexture>(command.depth.instanceID);
        if (!ResolveTarget(m_Buffer, command.depth.builtinType, command.depth.temporaryNameID,
                           "SetRenderTarget depth buffer", depthTexture))
            return;
        depthTexture = ReadyAsTarget(depthTexture);
        // The back buffer's depth is used only when there is no usable texture. A usable texture
        // without a depth surface gives a null depth target instead.
        RenderSurfaceBase* depth =
            depthTexture != nullptr ? depthTexture->GetDepthSurface() : m_Device.GetBackBufferDepthSurface();
        RenderTexture::SetActiveSurfaces(command.colorCount, colors, depth, firstColor, 0, -1, 0);
        m_TargetChanged = true;
    }

    void Blit(const BlitCommand& command)
    {
        // Unlike the other commands, the source starts as null. It may be any Texture, so when
        // ResolveTarget leaves it null the instance ID is looked up below with the wider type.
        RenderTexture* source = nullptr;
        if (!ResolveTarget(m_Buffer, command.source.builtinType, command.source.temporaryNameID, "Blit source", source))
            return;
        Texture* sourceTexture = source != nullptr ? source : ObjectOf<Texture>(command.source.instanceID);
        RenderTexture* destination = ObjectOf<RenderTexture>(command.destination.instanceID);
        if (!ResolveTarget(m_Buffer, command.destination.builtinType, command.destination.temporaryNameID,
                           "Blit destination", destination))
            return;
        // Without a material this is a plain copy. The leading colons are needed because the
        // member function hides the free function of the same name.
        if (Material* material = ObjectOf<Material>(command.material))
            ::Blit(sourceTexture, destination, *material, command.pass, true, -1);
        else
            BlitCopy(sourceTexture, destination);
        m_TargetChanged = true;
    }

    void GetTemporaryRT(const GetTemporaryRTCommand& command)
    {
        RenderBufferManager* pool = GetRenderBufferManager();
        if (pool == nullptr)
            return;
        // Sizes come from scripts: never past what the device can render.
        const int largest = GetDeviceCaps().maxRenderTextureSize;
        // Only the upper limit is applied, and to each side separately: with a limit of 4096, 8192
        // x 1024 becomes 4096 x 1024. Zero and negative sizes pass through to the pool.
        const int width = largest > 0 ? std::min(command.width, largest) : command.width;
        const int height = largest > 0 ? std::min(command.height, largest) : command.height;
        constexpr int kShortDepthBits = 16;
        // Maps bits to the pool's depth format: 0 or less gives 0, 16 gives 1 and 24 gives 2.
        const int depthFormat = command.depthBits <= 0 ? 0 : command.depthBits <= kShortDepthBits ? 1 : 2;
        RenderTexture* texture =
            pool->GetTempBuffer(width, height, depthFormat, command.format, 0, command.readWrite, command.antiAliasing);
        if (texture != nullptr)
        {
            texture->SetFilterMode(std::clamp(command.filterMode, 0, kLastFilterMode));
            // The name also becomes a global texture property, so later draws can sample the
            // temporary without a SetGlobalTexture command.
            m_Context.properties.SetTexture(command.nameID, &texture->GetTexEnvSource());
        }
        // The name is recorded even when the pool returned null, and ReleaseTemporaryRT allows for
        // that. The list belongs to the buffer, so entries not released outlive this walk.
        m_Buffer.GetTemporaries().emplace_back(command.nameID, texture);
    }

    void ReleaseTemporaryRT(int32_t nameID)
    {
        auto& temporaries = m_Buffer.GetTemporaries();
        RenderingCommandBuffer::Temporary* found = m_Buffer.FindTemporary(nameID);
        if (found == nullptr)
            return;
        // An entry whose texture could not be made has nothing to give back to the pool but is
        // still removed.
        if (found->second != nullptr)
            if (RenderBufferManager* pool = GetRenderBufferManager())
                pool->ReleaseTempBuffer(found->second);
        *found = temporaries.back();
        // The last entry has just been copied over the released one, so removal shifts nothing but
        // does not keep the order. If the released entry was last, it was copied onto itself.
        temporaries.pop_back();
    }

    void SetGlobalTexture(const SetGlobalTextureCommand& command)
    {
        RenderTexture* texture = ObjectOf<RenderTexture>(command.texture.instanceID);
        if (!ResolveTarget(m_Buffer, command.texture.builtinType, command.texture.temporaryNameID, "SetGlobalTexture",
                           texture))
            return;
        // When no render texture is found, the property keeps the value it had.
        if (texture != nullptr)
            m_Context.properties.SetTexture(command.nameID, &texture->GetTexEnvSource());
    }

    RenderingCommandBuffer& m_Buffer;
    ShaderPassContext& m_Context;
    GfxDevice& m_Device;
    // Set by SetRenderTarget, SetRenderTargetMulti and Blit. A new command that binds a target
    // must set it too, or the caller's target is not restored.
    bool m_TargetChanged = false;
    RenderTexture* m_SavedTexture = nullptr;
    RenderSurfaceBase* m_SavedColors[kMaxColorTargets] = {};
    int m_SavedColorCount = 0;
    RenderSurfaceBase* m_SavedDepth = nullptr;
    int m_SavedFace = -1;
};
}  // namespace

void Execute(RenderingCommandBuffer& buffer, ShaderPassContext& context)
{
    // An empty buffer returns before any device state is read or changed.
    if (buffer.GetStream().empty())
        return;
    // Declared first so that its destructor runs last, putting the matrices back after the target
    // is restored.
    DeviceMatrixScope matrices;
    CommandWalk walk(buffer, context);
    walk.SaveTarget();
    // The flag is switched on for the whole replay and put back by hand at the end. An early
    // return added in between would leave it on; the error returns inside Run do not skip it.
    const bool perPassStencil = GetRenderLoopStencilFlag();
    SetRenderLoopStencilFlag(true);
    walk.Run();
    walk.RestoreTarget();
    SetRenderLoopStencilFlag(perPassStencil);
}
