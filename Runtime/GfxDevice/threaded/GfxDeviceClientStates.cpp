// GfxDeviceClient: render states, transforms, fixed-function values,
// viewport and scissor, textures and programs. Each updates the mirror here
// (the null device's bodies, which the real devices share) and then reaches
// the real device or the stream.
#include <cstring>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

// Applies state changes first to the mirror on the main thread, where one is kept, and then to the
// real device or the command stream. Plain getters answer from the mirror, while the device
// projection matrix is fetched from the real device. State objects are handed out as addresses of
// cached client entries, which RealState turns into the real device's states on the direct path.
// Colours, matrices and shader values are copied into the stream, because the worker reads it
// later than the caller writes it.
template <class Handle, class Client, class Create>
Handle* GfxDeviceClient::FindOrCreateState(std::map<std::string, Client>& cache, const decltype(Client::desc)& desc,
                                           GfxCommand command, Create&& create)
{
    // The raw bytes of desc are the key, with their length given, so zero bytes inside do not cut
    // it short and two descs share an entry only when their bytes are identical.
    const std::string key(reinterpret_cast<const char*>(&desc), sizeof(desc));
    // try_emplace leaves an existing entry alone, so a repeated desc gets the same handle and
    // sends no second command. std::map keeps its nodes in place as it grows, which matters
    // because the entry's address is both the handle and what the worker receives.
    auto [entry, inserted] = cache.try_emplace(key);
    Client& state = entry->second;
    if (inserted)
    {
        // Filled in before the address goes out, since the command carries nothing but that
        // address and the description has to be reached through it.
        state.desc = desc;
        if (!m_Serializing)
        {
            if (m_RealDevice != nullptr)
                state.real = create(*m_RealDevice, desc);
        }
        else if (CanWrite())
        {
            m_Writer.Command(command);
            m_Writer.Address(&state);
            m_Writer.Submit();
        }
    }
    // The handle points at the client entry, not at a state of the real device, so it has to pass
    // through RealState before a real device may use it.
    return reinterpret_cast<Handle*>(&state);
}

DeviceBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return FindOrCreateState<DeviceBlendState>(
        m_BlendStates, desc, GfxCommand::CreateBlendState,
        [](GfxDevice& device, const GfxBlendStateDesc& d) { return device.CreateBlendState(d); });
}

DeviceDepthState* GfxDeviceClient::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return FindOrCreateState<DeviceDepthState>(
        m_DepthStates, desc, GfxCommand::CreateDepthState,
        [](GfxDevice& device, const GfxDepthStateDesc& d) { return device.CreateDepthState(d); });
}

DeviceStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return FindOrCreateState<DeviceStencilState>(
        m_StencilStates, desc, GfxCommand::CreateStencilState,
        [](GfxDevice& device, const GfxStencilStateDesc& d) { return device.CreateStencilState(d); });
}

DeviceRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return FindOrCreateState<DeviceRasterState>(
        m_RasterStates, desc, GfxCommand::CreateRasterState,
        [](GfxDevice& device, const GfxRasterStateDesc& d) { return device.CreateRasterState(d); });
}

void GfxDeviceClient::InvalidateState()
{
    GfxDeviceNull::InvalidateState();
    Dispatch(
        GfxCommand::InvalidateState, [](GfxDevice& device) { device.InvalidateState(); }, [](GfxCommandWriter&) {});
}

// The four colour floats are copied into the record, as the caller's array need not outlive this
// call while the worker reads the record later.
void GfxDeviceClient::Clear(uint32_t flags, const float color[4], float depth, int stencil)
{
    Dispatch(
        GfxCommand::Clear, [&](GfxDevice& device) { device.Clear(flags, color, depth, stencil); },
        [&](GfxCommandWriter& writer) {
            GfxClearRecord clear{flags, {color[0], color[1], color[2], color[3]}, depth, stencil};
            writer.Value(clear);
        });
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool invert)
{
    GfxDeviceNull::SetInvertProjectionMatrix(invert);
    Dispatch(
        GfxCommand::SetInvertProjectionMatrix, [&](GfxDevice& device) { device.SetInvertProjectionMatrix(invert); },
        [&](GfxCommandWriter& writer) { writer.Value<int32_t>(invert ? 1 : 0); });
}

// These four overrides ignore their arguments and go straight to RefuseRecording; they neither
// update the mirror nor dispatch a command themselves.
void GfxDeviceClient::RecordSetBlendState(const DeviceBlendState*, int, const void*, const void*) { RefuseRecording(); }
void GfxDeviceClient::RecordSetMaterial(const int[4], int, const void*, const void*) { RefuseRecording(); }
void GfxDeviceClient::RecordSetColor(int, const void*, const void*) { RefuseRecording(); }
void GfxDeviceClient::RecordEnableFog(GfxFogMode, const void*, const void*, const void*) { RefuseRecording(); }

// On the direct path the client entry is swapped for the real state now. The stream gets the
// client address instead, because the worker may not have created the real state yet when this is
// written; the create command stands earlier in the same stream.
void GfxDeviceClient::SetBlendState(const DeviceBlendState* state, float alphaTestRef)
{
    Dispatch(
        GfxCommand::SetBlendState,
        [&](GfxDevice& device) { device.SetBlendState(RealState<ClientBlendState>(state), alphaTestRef); },
        [&](GfxCommandWriter& writer) {
            writer.Address(state);
            writer.Value(alphaTestRef);
        });
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    Dispatch(
        GfxCommand::SetRasterState,
        [&](GfxDevice& device) { device.SetRasterState(RealState<ClientRasterState>(state)); },
        [&](GfxCommandWriter& writer) { writer.Address(state); });
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    Dispatch(
        GfxCommand::SetDepthState, [&](GfxDevice& device) { device.SetDepthState(RealState<ClientDepthState>(state)); },
        [&](GfxCommandWriter& writer) { writer.Address(state); });
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    Dispatch(
        GfxCommand::SetStencilState,
        [&](GfxDevice& device) { device.SetStencilState(RealState<ClientStencilState>(state), stencilRef); },
        [&](GfxCommandWriter& writer) {
            writer.Address(state);
            writer.Value<int32_t>(stencilRef);
        });
}

// Forward carries the call itself, with no GfxCommand named here. The lambda holds bits by
// reference, so it has to finish before this method returns.
void GfxDeviceClient::SetStencilReferenceBits(int bits)
{
    GfxDeviceNull::SetStencilReferenceBits(bits);
    Forward([&](GfxDevice& device) { device.SetStencilReferenceBits(bits); });
}

void GfxDeviceClient::SetDeviceIntOption(int value)
{
    GfxDeviceNull::SetDeviceIntOption(value);
    Forward([&](GfxDevice& device) { device.SetDeviceIntOption(value); });
}

void GfxDeviceClient::SetWireframe(bool wireframe)
{
    GfxDeviceNull::SetWireframe(wireframe);
    Dispatch(
        GfxCommand::SetWireframe, [&](GfxDevice& device) { device.SetWireframe(wireframe); },
        [&](GfxCommandWriter& writer) { writer.Value<int32_t>(wireframe ? 1 : 0); });
}

bool GfxDeviceClient::GetWireframe() const { return GfxDeviceNull::GetWireframe(); }

void GfxDeviceClient::SetInvertCulling(bool invert)
{
    GfxDeviceNull::SetInvertCulling(invert);
    Dispatch(
        GfxCommand::SetInvertCulling, [&](GfxDevice& device) { device.SetInvertCulling(invert); },
        [&](GfxCommandWriter& writer) { writer.Value<int32_t>(invert ? 1 : 0); });
}

void GfxDeviceClient::SetForceCullMode(GfxCullMode mode)
{
    GfxDeviceNull::SetForceCullMode(mode);
    Dispatch(
        GfxCommand::SetForceCullMode, [&](GfxDevice& device) { device.SetForceCullMode(mode); },
        [&](GfxCommandWriter& writer) { writer.Value<int32_t>(mode); });
}

// The mirror keeps just the matrix; transformType travels only to the real device or in the
// record.
void GfxDeviceClient::SetWorldMatrixAndType(const Matrix4x4f& world, TransformTypeFlags transformType)
{
    GfxDeviceNull::SetWorldMatrix(world);
    Dispatch(
        GfxCommand::SetWorldMatrixAndType,
        [&](GfxDevice& device) { device.SetWorldMatrixAndType(world, transformType); },
        [&](GfxCommandWriter& writer) {
            GfxWorldMatrixAndTypeRecord record;
            std::memcpy(record.matrix, world.m_Data, sizeof(record.matrix));
            record.transformType = transformType;
            writer.Value(record);
        });
}

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    GfxDeviceNull::SetWorldMatrix(matrix);
    Dispatch(
        GfxCommand::SetWorldMatrix, [&](GfxDevice& device) { device.SetWorldMatrix(matrix); },
        [&](GfxCommandWriter& writer) { writer.Value(matrix); });
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    // As the real devices keep them: the view resets the world matrix, and
    // the view-projection product follows the view.
    GfxDeviceNull::SetViewMatrix(matrix);
    // The product takes the projection held in the mirror at this moment, with the new view on the
    // right: with an identity projection the result is the view itself.
    m_BuiltinParamValues.SetMatrix(kBuiltinMatrixViewProjection,
                                   m_BuiltinParamValues.GetMatrix(kBuiltinMatrixProjection) * matrix);
    // A world matrix set before the view is lost here, so it has to be set after the view. The
    // stream carries the view alone, not the product or the identity.
    Matrix4x4f identity;
    GfxDeviceNull::SetWorldMatrix(identity.SetIdentity());
    Dispatch(
        GfxCommand::SetViewMatrix, [&](GfxDevice& device) { device.SetViewMatrix(matrix); },
        [&](GfxCommandWriter& writer) { writer.Value(matrix); });
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    GfxDeviceNull::SetProjectionMatrix(matrix);
    Dispatch(
        GfxCommand::SetProjectionMatrix, [&](GfxDevice& device) { device.SetProjectionMatrix(matrix); },
        [&](GfxCommandWriter& writer) { writer.Value(matrix); });
}

const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix() { return GfxDeviceNull::GetWorldViewMatrix(); }
const Matrix4x4f& GfxDeviceClient::GetWorldMatrix() const { return GfxDeviceNull::GetWorldMatrix(); }
const Matrix4x4f& GfxDeviceClient::GetViewMatrix() const { return GfxDeviceNull::GetViewMatrix(); }
const Matrix4x4f& GfxDeviceClient::GetProjectionMatrix() const { return GfxDeviceNull::GetProjectionMatrix(); }

const Matrix4x4f& GfxDeviceClient::GetDeviceProjectionMatrix() const
{
    auto* self = const_cast<GfxDeviceClient*>(this);
    if (m_RealDevice == nullptr)
        return GfxDeviceNull::GetDeviceProjectionMatrix();
    // The lambda builds a Matrix4x4f so that a copy comes back rather than a reference into the
    // real device. The member then backs the returned reference, and a later call overwrites what
    // an earlier caller may still be looking at.
    self->m_DeviceProjection =
        self->Forward([&](GfxDevice& device) { return Matrix4x4f(device.GetDeviceProjectionMatrix()); });
    return m_DeviceProjection;
}

void GfxDeviceClient::SetLODFade(float fade)
{
    GfxDeviceNull::SetLODFade(fade);
    Dispatch(
        GfxCommand::SetLODFade, [&](GfxDevice& device) { device.SetLODFade(fade); },
        [&](GfxCommandWriter& writer) { writer.Value(fade); });
}

void GfxDeviceClient::SetLightmapScaleOffset(const Vector4f& scaleOffset)
{
    GfxDeviceNull::SetLightmapScaleOffset(scaleOffset);
    Dispatch(
        GfxCommand::SetLightmapScaleOffset, [&](GfxDevice& device) { device.SetLightmapScaleOffset(scaleOffset); },
        [&](GfxCommandWriter& writer) { writer.Value(scaleOffset); });
}

// No mirror is updated here. The flag is a uint8_t in the stream, while the wireframe and culling
// flags are int32_t, so the reader has to take the matching width.
void GfxDeviceClient::SetNegativeScaleWinding(bool negative)
{
    Dispatch(
        GfxCommand::SetNegativeScaleWinding, [&](GfxDevice& device) { device.SetNegativeScaleWinding(negative); },
        [&](GfxCommandWriter& writer) { writer.Value<uint8_t>(negative ? 1 : 0); });
}

// Nothing is mirrored in this method, unlike SetAmbient. color must point at four floats, which
// the stream takes by value.
void GfxDeviceClient::SetColor(const float* color)
{
    Dispatch(
        GfxCommand::SetColor, [&](GfxDevice& device) { device.SetColor(color); },
        [&](GfxCommandWriter& writer) { writer.Value(Vector4f(color[0], color[1], color[2], color[3])); });
}

void GfxDeviceClient::SetAmbient(const float color[4])
{
    GfxDeviceNull::SetAmbient(color);
    Dispatch(
        GfxCommand::SetAmbient, [&](GfxDevice& device) { device.SetAmbient(color); },
        [&](GfxCommandWriter& writer) { writer.Value(Vector4f(color[0], color[1], color[2], color[3])); });
}

void GfxDeviceClient::EnableFog(const FogParams& fog)
{
    m_FogParams = fog;
    Forward([&](GfxDevice& device) { device.EnableFog(fog); });
}

void GfxDeviceClient::DisableFog()
{
    // Just mode and density are reset; the other fog values stay as EnableFog left them. The
    // command below goes out even when the mode was already 0.
    if (m_FogParams.mode != 0)
    {
        m_FogParams.mode = 0;
        m_FogParams.density = 0.0f;
    }
    Dispatch(
        GfxCommand::DisableFog, [](GfxDevice& device) { device.DisableFog(); }, [](GfxCommandWriter&) {});
}

void GfxDeviceClient::DisableLights(int firstUnusedLight)
{
    GfxDeviceNull::DisableLights(firstUnusedLight);
    Forward([&](GfxDevice& device) { device.DisableLights(firstUnusedLight); });
}

void GfxDeviceClient::SetLight(int index, const LightRecord& light)
{
    GfxDeviceNull::SetLight(index, light);
    Forward([&](GfxDevice& device) { device.SetLight(index, light); });
}

// The mirror is set first, so GetViewport gives the new rectangle even while the command is still
// waiting in the stream.
void GfxDeviceClient::SetViewport(const RectInt& rect)
{
    GfxDeviceNull::SetViewport(rect);
    Dispatch(
        GfxCommand::SetViewport, [&](GfxDevice& device) { device.SetViewport(rect); },
        [&](GfxCommandWriter& writer) { writer.Value(rect); });
}

RectInt GfxDeviceClient::GetViewport() const { return GfxDeviceNull::GetViewport(); }

void GfxDeviceClient::SetScissorRect(const RectInt& rect)
{
    GfxDeviceNull::SetScissorRect(rect);
    Dispatch(
        GfxCommand::SetScissorRect, [&](GfxDevice& device) { device.SetScissorRect(rect); },
        [&](GfxCommandWriter& writer) { writer.Value(rect); });
}

void GfxDeviceClient::DisableScissor()
{
    GfxDeviceNull::DisableScissor();
    Dispatch(
        GfxCommand::DisableScissor, [](GfxDevice& device) { device.DisableScissor(); }, [](GfxCommandWriter&) {});
}

bool GfxDeviceClient::IsScissorEnabled() const { return GfxDeviceNull::IsScissorEnabled(); }
RectInt GfxDeviceClient::GetScissorRect() const { return GfxDeviceNull::GetScissorRect(); }

void GfxDeviceClient::SetTexture(ShaderStage stage, int unit, int samplerUnit, TextureID texture,
                                 TextureDimension dimension, float mipBias)
{
    Dispatch(
        GfxCommand::SetTexture,
        [&](GfxDevice& device) { device.SetTexture(stage, unit, samplerUnit, texture, dimension, mipBias); },
        [&](GfxCommandWriter& writer) {
            GfxTextureRecord record{stage, unit, samplerUnit, 0, static_cast<uint64_t>(texture), dimension, mipBias};
            writer.Value(record, 8);
        });
}

void GfxDeviceClient::SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                                           const GpuProgramParameters* const parameters[kShaderStageCount],
                                           const uint8_t* values)
{
    // Has to come before the shader command, so that the worker meets the builtin values first and
    // sets the programs with current ones.
    SendBuiltinValues();
    Dispatch(
        GfxCommand::SetShadersThreadable,
        [&](GfxDevice& device) { device.SetShadersThreadable(programs, parameters, values); },
        [&](GfxCommandWriter& writer) {
            GfxShadersRecord record{};
            uint32_t total = 0;
            for (int stage = 0; stage < kShaderStageCount; ++stage)
            {
                // Programs and parameters go as bare pointers, so the objects must live until the
                // worker has used the record; only the values are copied.
                record.programs[stage] = programs[stage];
                record.parameters[stage] = parameters[stage];
                // A stage without parameters counts 0 bytes, and a null values pointer makes every
                // stage count 0, so nothing is read through it.
                const int bytes = parameters[stage] != nullptr ? parameters[stage]->GetValueSize() : 0;
                record.valueBytes[stage] = values != nullptr ? bytes : 0;
                total += static_cast<uint32_t>(record.valueBytes[stage]);
            }
            writer.Value(record, 8);
            // The stages' values must lie back to back: with two stages of 64 and 32 bytes and the
            // rest at 0, total is 96 and the block covers the first 96 bytes, valueBytes telling
            // each stage's share.
            writer.DataBlock(values, total);
        });
}
