// GfxDeviceClient: the operations that need the real device's own answer or
// work on memory the caller keeps: they run on the real device at once, or
// on the worker while the caller waits.
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

// Hands operations to the real device through Forward, which passes the device to a lambda and
// returns the lambda's result to the caller. The lambdas capture arguments by reference, so
// pointers, arrays and output parameters reach the device as the caller's own memory, without a
// copy in the command stream. This works only because the call does not return before the lambda
// has run. SetTextureParams and SetGlobalDepthBias take the other route: their arguments are plain
// values, so Dispatch can write them as a command. Before turning a forwarded method into a
// command, check its return value, its output parameters and the lifetime of what it points to.
void GfxDeviceClient::BeginPluginEvent()
{
    return Forward([&](GfxDevice& device) { return device.BeginPluginEvent(); });
}

void GfxDeviceClient::EndPluginEvent()
{
    return Forward([&](GfxDevice& device) { return device.EndPluginEvent(); });
}

// The const_cast lets this const getter call Forward, which works on a non-const client. The other
// const queries here use the same form.
int GfxDeviceClient::GetApiLevel() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward([&](GfxDevice& device) { return device.GetApiLevel(); });
}

void GfxDeviceClient::BlendBarrier()
{
    return Forward([&](GfxDevice& device) { return device.BlendBarrier(); });
}

// Reads the flag from the real device rather than from a copy on the client, so there is no second
// value to keep in step with SetWriteModeFlag.
bool GfxDeviceClient::GetWriteModeFlag() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward([&](GfxDevice& device) { return device.GetWriteModeFlag(); });
}

void GfxDeviceClient::SetWriteModeFlag(bool enable)
{
    return Forward([&](GfxDevice& device) { return device.SetWriteModeFlag(enable); });
}

// Although a single integer would fit in a command, this is forwarded, so a threaded caller waits
// on each change of the reference value.
void GfxDeviceClient::SetStencilRef(int stencilRef)
{
    return Forward([&](GfxDevice& device) { return device.SetStencilRef(stencilRef); });
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    return Forward([&](GfxDevice& device) { return device.SetSRGBWrite(enable); });
}

// The client keeps no shadow of this state; the answer is what the real device holds when the
// lambda runs.
bool GfxDeviceClient::GetSRGBWrite()
{
    return Forward([&](GfxDevice& device) { return device.GetSRGBWrite(); });
}

void GfxDeviceClient::SetFFLighting(bool lighting, bool separateSpecular, GfxColorMaterialMode colorMaterialMode)
{
    return Forward(
        [&](GfxDevice& device) { return device.SetFFLighting(lighting, separateSpecular, colorMaterialMode); });
}

// The four color arrays are passed as bare pointers and read by the device during the call. They
// may live on the caller's stack, since nothing here keeps them afterwards.
void GfxDeviceClient::SetMaterial(const float* ambient, const float* diffuse, const float* specular,
                                  const float* emissive, float shininess)
{
    return Forward(
        [&](GfxDevice& device) { return device.SetMaterial(ambient, diffuse, specular, emissive, shininess); });
}

// Callers must expect null. With a limit of 8 texture units, a request for 9 stages returns null
// here without reaching the device, while 8 stages go through.
DeviceTextureCombiners* GfxDeviceClient::CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages,
                                                                const ShaderPassContext& context, bool vertexColor,
                                                                bool separateSpecular)
{
    // No device runs more stages than it has texture units.
    if (stageCount > GetDeviceCaps().maxTextureUnits)
        return nullptr;
    // The stage array and the pass context are used in place, so they must stay unchanged until
    // the call returns.
    return Forward([&](GfxDevice& device) {
        return device.CreateTextureCombiners(stageCount, stages, context, vertexColor, separateSpecular);
    });
}

// The combiners come from CreateTextureCombiners and belong to the real device; the client passes
// the pointer on without looking inside. The sheet and context need to live only for the call.
void GfxDeviceClient::SetTextureCombiners(DeviceTextureCombiners* combiners, const Shadrix::PropertySheet* sheet,
                                          const ShaderPassContext& context)
{
    return Forward([&](GfxDevice& device) { return device.SetTextureCombiners(combiners, sheet, context); });
}

// The pointer is taken by reference, so the real device works on the caller's own variable and can
// change it as part of the deletion.
void GfxDeviceClient::DeleteTextureCombiners(DeviceTextureCombiners*& combiners)
{
    // With nothing to delete, returning here spares a threaded caller the wait for the worker.
    if (combiners == nullptr)
        return;
    return Forward([&](GfxDevice& device) { return device.DeleteTextureCombiners(combiners); });
}

// Needs no answer and uses no caller memory, so it can be recorded and the caller need not wait
// for it to run.
void GfxDeviceClient::SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filterMode,
                                       TextureWrapMode wrapMode, int anisoLevel, float mipBias, bool hasMipMaps,
                                       TextureColorSpace colorSpace)
{
    Dispatch(
        GfxCommand::SetTextureParams,
        [&](GfxDevice& device) {
            device.SetTextureParams(texture, dimension, filterMode, wrapMode, anisoLevel, mipBias, hasMipMaps,
                                    colorSpace);
        },
        [&](GfxCommandWriter& writer) {
            // The initializers are matched to the record's fields by position, so a change to the
            // record's field order must be repeated here. The texture ID is widened to 64 bits,
            // the bool becomes a byte of 1 or 0, and the empty braces and the last 0 give the
            // remaining fields a defined value instead of leftover memory.
            GfxTextureParamsRecord record{
                static_cast<uint64_t>(texture),           dimension, filterMode, wrapMode,   anisoLevel,
                static_cast<uint8_t>(hasMipMaps ? 1 : 0), {},        mipBias,    colorSpace, 0};
            writer.Value(record, 8);
        });
}

bool GfxDeviceClient::IsShaderActive(ShaderStage stage) const
{
    return const_cast<GfxDeviceClient*>(this)->Forward([&](GfxDevice& device) { return device.IsShaderActive(stage); });
}

// The device reads the text and writes its results into the caller's output object. Both are
// captured by reference, so the output may be read as soon as this returns, and not from another
// thread before that.
GpuProgram* GfxDeviceClient::CreateGpuProgram(const std::string& text, GpuProgramCreationOutput& output)
{
    return Forward([&](GfxDevice& device) { return device.CreateGpuProgram(text, output); });
}

// Follows the same rules as CreateGpuProgram, with the source kind passed along so that the device
// can tell how to treat the string.
GpuProgram* GfxDeviceClient::CreateNativeGpuProgram(GpuProgramSourceKind kind, const std::string& source,
                                                    GpuProgramCreationOutput& output)
{
    return Forward([&](GfxDevice& device) { return device.CreateNativeGpuProgram(kind, source, output); });
}

// The sheet is read in place and not copied. No other thread may change it while this call is
// running.
void GfxDeviceClient::ApplyShaderProperties(const Shadrix::PropertySheet& sheet)
{
    return Forward([&](GfxDevice& device) { return device.ApplyShaderProperties(sheet); });
}

// The pointer is passed by value, so the caller's variable keeps its old address after the program
// is gone and must be cleared by the caller. DestroyComputeProgram differs by taking a reference.
void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    return Forward([&](GfxDevice& device) { return device.DestroyGpuProgram(program); });
}

void GfxDeviceClient::RegisterConstantBuffer(int nameID, int byteSize)
{
    return Forward([&](GfxDevice& device) { return device.RegisterConstantBuffer(nameID, byteSize); });
}

// The returned pointer is the real device's object and serves as the key for the client's size and
// stage maps. No size is recorded at creation, so until the first UpdateIndexBuffer a serialized
// BeginWriteIndices with zero bytes stages nothing.
IndexBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    return Forward([&](GfxDevice& device) { return device.CreateIndexBuffer(); });
}

// As with index buffers, the size becomes known to the client only through UpdateVertexBuffer, not
// through creation.
VertexBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    return Forward([&](GfxDevice& device) { return device.CreateVertexBuffer(); });
}

void GfxDeviceClient::CompleteAllVertexBufferJobs()
{
    return Forward([&](GfxDevice& device) { return device.CompleteAllVertexBufferJobs(); });
}

// The device receives the layout, limits and topology here, ahead of the mesh and sprite calls and
// the closing EndDynamicBatching. The batch state stays with the real device; the client holds
// none of it.
void GfxDeviceClient::BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, uint32_t stride,
                                           VertexDeclaration* declaration, int maxVertices, int maxIndices,
                                           GfxPrimitiveType topology)
{
    return Forward([&](GfxDevice& device) {
        return device.BeginDynamicBatching(channels, channelMask, stride, declaration, maxVertices, maxIndices,
                                           topology);
    });
}

// The vertex data and the 16-bit indices are read straight from the caller's memory, which avoids
// copying each mesh into the command stream. In return, a threaded caller waits once for each mesh
// it adds.
void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& world, const MeshVertexData& vertices, int firstVertex,
                                       int vertexCount, const uint16_t* indices, int indexCount,
                                       uint32_t transformFlags)
{
    return Forward([&](GfxDevice& device) {
        return device.DynamicBatchMesh(world, vertices, firstVertex, vertexCount, indices, indexCount, transformFlags);
    });
}

// Unlike DynamicBatchMesh, this takes no world matrix and no transform flags; the rest of the
// arguments keep the same meaning and lifetime.
void GfxDeviceClient::DynamicBatchStaticMesh(const MeshVertexData& vertices, int firstVertex, int vertexCount,
                                             const uint16_t* indices, int indexCount)
{
    return Forward([&](GfxDevice& device) {
        return device.DynamicBatchStaticMesh(vertices, firstVertex, vertexCount, indices, indexCount);
    });
}

// The writer is passed by reference and used where the lambda runs, which may be the worker
// thread. Whatever it refers to must therefore be readable from there and stay alive until the
// call returns.
void GfxDeviceClient::DynamicBatchSprite(const DynamicBatchSpriteWriter& sprite)
{
    return Forward([&](GfxDevice& device) { return device.DynamicBatchSprite(sprite); });
}

// The transform type is given only at the end, so it applies to the batch as a whole and not to a
// single mesh.
void GfxDeviceClient::EndDynamicBatching(TransformTypeFlags transformType)
{
    return Forward([&](GfxDevice& device) { return device.EndDynamicBatching(transformType); });
}

GPUSkinPoseBuffer* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    return Forward([&](GfxDevice& device) { return device.CreateGPUSkinPoseBuffer(); });
}

void GfxDeviceClient::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* pose)
{
    return Forward([&](GfxDevice& device) { return device.DeleteGPUSkinPoseBuffer(pose); });
}

// The bone matrices are read during the call, so the caller may reuse or overwrite the array for
// the next pose once this returns.
void GfxDeviceClient::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* pose, const Matrix4x4f* bones, int boneCount)
{
    return Forward([&](GfxDevice& device) { return device.UpdateSkinPoseBuffer(pose, bones, boneCount); });
}

// The source stream, bone data, pose and destination are all objects of the real device. The
// stream description itself is the only caller memory involved, and it is needed only until the
// return.
void GfxDeviceClient::SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneData, GPUSkinPoseBuffer* pose,
                                VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask,
                                bool flush)
{
    return Forward([&](GfxDevice& device) {
        return device.SkinOnGPU(source, boneData, pose, destination, vertexCount, bonesPerVertex, channelMask, flush);
    });
}

void GfxDeviceClient::ForgetClearOfActiveTargets()
{
    return Forward([&](GfxDevice& device) { return device.ForgetClearOfActiveTargets(); });
}

void GfxDeviceClient::ForgetClearOfSurface(RenderSurfaceBase* surface)
{
    return Forward([&](GfxDevice& device) { return device.ForgetClearOfSurface(surface); });
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    return Forward([&](GfxDevice& device) { return device.ResolveDepthIntoTexture(color, depth); });
}

void GfxDeviceClient::SetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    return Forward([&](GfxDevice& device) { return device.SetBackBuffer(color, depth); });
}

// The limit is a property of the real device, so the client asks it instead of judging the size
// itself.
bool GfxDeviceClient::SupportsRenderTextureSize(int width, int height) const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.SupportsRenderTextureSize(width, height); });
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int index) const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.GetActiveRenderColorSurface(index); });
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderDepthSurface() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.GetActiveRenderDepthSurface(); });
}

int GfxDeviceClient::GetActiveRenderTargetCount() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.GetActiveRenderTargetCount(); });
}

// The existing surface, which the device may reuse, is passed by value; callers must go on with
// the returned pointer and not assume it equals the one they gave.
RenderSurfaceBase* GfxDeviceClient::CreatePlaceholderSurface(RenderSurfaceBase* existing, bool color,
                                                             const RenderSurfaceDesc& desc)
{
    return Forward([&](GfxDevice& device) { return device.CreatePlaceholderSurface(existing, color, desc); });
}

// The reference gives the device the caller's own variable, so it can be updated there. Other
// copies of the same pointer are not touched and must not be used afterwards.
void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    return Forward([&](GfxDevice& device) { return device.DestroyRenderSurface(surface); });
}

// The surface pointer is needed by the caller at once, which is why creation is forwarded and
// cannot be a recorded command.
RenderSurfaceBase* GfxDeviceClient::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             int depth, TextureDimension dimension, int format,
                                                             uint32_t flags)
{
    return Forward([&](GfxDevice& device) {
        return device.CreateRenderColorSurface(texture, width, height, samples, depth, dimension, format, flags);
    });
}

RenderSurfaceBase* GfxDeviceClient::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, DepthBufferFormat depthFormat,
                                                             uint32_t flags)
{
    return Forward([&](GfxDevice& device) {
        return device.CreateRenderDepthSurface(texture, width, height, samples, dimension, depthFormat, flags);
    });
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    return Forward([&](GfxDevice& device) { return device.ResolveColorSurface(source, destination); });
}

// Takes the pointer by reference as DestroyRenderSurface does, so callers should read their
// variable again after the call instead of relying on an earlier copy.
void GfxDeviceClient::DiscardContents(RenderSurfaceBase*& surface)
{
    return Forward([&](GfxDevice& device) { return device.DiscardContents(surface); });
}

void GfxDeviceClient::SetRenderSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t mask)
{
    return Forward([&](GfxDevice& device) { return device.SetRenderSurfaceFlags(surface, flags, mask); });
}

// Both the native objects and the description are read in place during the call. As with
// CreatePlaceholderSurface, the result and not the existing pointer is the surface to keep.
RenderSurfaceBase* GfxDeviceClient::WrapNativeSurface(RenderSurfaceBase* existing, bool color,
                                                      const NativeSurfaceObjects& objects,
                                                      const RenderSurfaceDesc& desc)
{
    return Forward([&](GfxDevice& device) { return device.WrapNativeSurface(existing, color, objects, desc); });
}

void GfxDeviceClient::SetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    return Forward([&](GfxDevice& device) { return device.SetSurfaceFramebuffer(color, depth, framebuffer); });
}

void GfxDeviceClient::BindFramebuffer(int targetIndex, uint32_t framebuffer)
{
    return Forward([&](GfxDevice& device) { return device.BindFramebuffer(targetIndex, framebuffer); });
}

// The pixels are written directly into the caller's array, which must be large enough for the
// requested width and height. The result should be checked before the pixels are used.
bool GfxDeviceClient::ReadBoundTarget(int width, int height, uint8_t* rgba32)
{
    return Forward([&](GfxDevice& device) { return device.ReadBoundTarget(width, height, rgba32); });
}

bool GfxDeviceClient::DrawTextureOverTarget(TextureID texture, int width, int height)
{
    return Forward([&](GfxDevice& device) { return device.DrawTextureOverTarget(texture, width, height); });
}

bool GfxDeviceClient::DrawTextureOverWindow(TextureID texture, int width, int height)
{
    return Forward([&](GfxDevice& device) { return device.DrawTextureOverWindow(texture, width, height); });
}

// The handle is passed on as a plain integer. The client neither checks it nor stores it, so
// nothing on this side ties the handle's lifetime to the texture ID.
void GfxDeviceClient::RegisterNativeTexture(TextureID texture, intptr_t nativeHandle)
{
    return Forward([&](GfxDevice& device) { return device.RegisterNativeTexture(texture, nativeHandle); });
}

void GfxDeviceClient::UnregisterNativeTexture(TextureID texture)
{
    return Forward([&](GfxDevice& device) { return device.UnregisterNativeTexture(texture); });
}

// The pixel data is not copied into the command stream, so a large upload does not fill it, but a
// threaded caller waits until the device has taken the data. The memory may be freed after the
// return.
void GfxDeviceClient::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                                      int width, int height, TextureFormat format, int mipCount, uint32_t uploadFlags,
                                      int usage, TextureColorSpace colorSpace)
{
    return Forward([&](GfxDevice& device) {
        return device.UploadTexture2D(texture, dimension, data, size, width, height, format, mipCount, uploadFlags,
                                      usage, colorSpace);
    });
}

// The size describes the data passed for this region alone, not the whole texture, and the data is
// read during the call as in UploadTexture2D.
void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int mip, int x, int y,
                                             int width, int height, TextureFormat format, TextureColorSpace colorSpace)
{
    return Forward([&](GfxDevice& device) {
        return device.UploadTextureSubData2D(texture, data, size, mip, x, y, width, height, format, colorSpace);
    });
}

// Six faces share one data pointer, with the size of a face given beside the total. Both values
// are passed on unchanged, so the caller has to keep them consistent.
void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, size_t faceSize, size_t size,
                                        TextureFormat format, int mipCount, uint32_t uploadFlags,
                                        TextureColorSpace colorSpace)
{
    return Forward([&](GfxDevice& device) {
        return device.UploadTextureCube(texture, data, faceSize, size, format, mipCount, uploadFlags, colorSpace);
    });
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int width, int height,
                                      int depth, TextureFormat format, int mipCount, uint32_t uploadFlags)
{
    return Forward([&](GfxDevice& device) {
        return device.UploadTexture3D(texture, data, size, width, height, depth, format, mipCount, uploadFlags);
    });
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    return Forward([&](GfxDevice& device) { return device.DeleteTexture(texture); });
}

// The tile width and height are outputs written by the real device into the caller's variables.
// They are ready on return, in time for the caller to split the image for UploadSparseTextureTile.
void GfxDeviceClient::CreateSparseTexture(TextureID texture, int width, int height, TextureFormat format, int mipCount,
                                          TextureColorSpace colorSpace, int& tileWidth, int& tileHeight)
{
    return Forward([&](GfxDevice& device) {
        return device.CreateSparseTexture(texture, width, height, format, mipCount, colorSpace, tileWidth, tileHeight);
    });
}

// Each tile is a separate trip to the real device, so a threaded caller waits once per tile. The
// data needs to last only for that one call.
void GfxDeviceClient::UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const uint8_t* data,
                                              size_t size, int pitch)
{
    return Forward([&](GfxDevice& device) {
        return device.UploadSparseTextureTile(texture, tileX, tileY, mip, data, size, pitch);
    });
}

bool GfxDeviceClient::DefersPresentToRender() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.DefersPresentToRender(); });
}

// The result comes from the real device and tells the caller how the begin went, so it cannot be
// recorded and answered later.
bool GfxDeviceClient::BeginDisplayFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    return Forward([&](GfxDevice& device) { return device.BeginDisplayFrame(color, depth); });
}

void GfxDeviceClient::EndDisplayFrame()
{
    return Forward([&](GfxDevice& device) { return device.EndDisplayFrame(); });
}

// The state is handed over as a pointer without a copy. It must stay valid and unchanged until the
// call returns.
void GfxDeviceClient::PresentFrameWithState(const PlayerLoopFrameStats* state)
{
    return Forward([&](GfxDevice& device) { return device.PresentFrameWithState(state); });
}

int GfxDeviceClient::IsReadyToBeginFrame()
{
    return Forward([&](GfxDevice& device) { return device.IsReadyToBeginFrame(); });
}

void GfxDeviceClient::FinishPendingVertexWrites()
{
    return Forward([&](GfxDevice& device) { return device.FinishPendingVertexWrites(); });
}

// Forwards the request to the real device's own method of the same name, so any deeper
// synchronization is that device's matter; the client adds the wait that comes with Forward.
void GfxDeviceClient::SyncWithRealDevice()
{
    return Forward([&](GfxDevice& device) { return device.SyncWithRealDevice(); });
}

// The device fills the caller's array before this returns, so the pixels can be read at once. The
// rectangle is passed on without being clipped here.
bool GfxDeviceClient::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    return Forward([&](GfxDevice& device) { return device.CaptureScreenshot(left, bottom, width, height, rgba32); });
}

// The image is a reference to caller-owned pixels, and the device writes into it at destX and
// destY. No other thread should use that image during the call.
bool GfxDeviceClient::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    return Forward(
        [&](GfxDevice& device) { return device.ReadbackImage(image, left, bottom, width, height, destX, destY); });
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                                            int height)
{
    return Forward([&](GfxDevice& device) { return device.GrabIntoRenderTexture(color, depth, x, y, width, height); });
}

void GfxDeviceClient::BeforeDrawCall()
{
    return Forward([&](GfxDevice& device) { return device.BeforeDrawCall(); });
}

void GfxDeviceClient::BeforeExternalRendering()
{
    return Forward([&](GfxDevice& device) { return device.BeforeExternalRendering(); });
}

void GfxDeviceClient::AfterExternalRendering(int contextKey)
{
    return Forward([&](GfxDevice& device) { return device.AfterExternalRendering(contextKey); });
}

// Acts on the real device only. The base class version is not called, unlike in SetGlobalDepthBias
// and the methods that add to the statistics.
void GfxDeviceClient::ResetFrameStats()
{
    return Forward([&](GfxDevice& device) { return device.ResetFrameStats(); });
}

void GfxDeviceClient::SaveFrameStats()
{
    return Forward([&](GfxDevice& device) { return device.SaveFrameStats(); });
}

void GfxDeviceClient::RestoreFrameStats()
{
    return Forward([&](GfxDevice& device) { return device.RestoreFrameStats(); });
}

// The base class is called first so that the client's own side is told of the bias, then the same
// two values go to the real device.
void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    GfxDeviceNull::SetGlobalDepthBias(bias, slopeBias);
    Dispatch(
        GfxCommand::SetGlobalDepthBias, [&](GfxDevice& device) { device.SetGlobalDepthBias(bias, slopeBias); },
        [&](GfxCommandWriter& writer) {
            // The two values are written one after the other without a record type, so the reader
            // must take them in this order, bias before slopeBias.
            writer.Value(bias);
            writer.Value(slopeBias);
        });
}

// The name is passed as a bare pointer and used during the call, so the text of a temporary string
// is good enough. The other naming methods have the same lifetime rule.
void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    return Forward([&](GfxDevice& device) { return device.SetTextureName(texture, name); });
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    return Forward([&](GfxDevice& device) { return device.SetRenderSurfaceName(surface, name); });
}

void GfxDeviceClient::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    return Forward([&](GfxDevice& device) { return device.SetIndexBufferName(buffer, name); });
}

void GfxDeviceClient::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    return Forward([&](GfxDevice& device) { return device.SetVertexBufferName(buffer, name); });
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    return Forward([&](GfxDevice& device) { return device.SetGpuProgramName(program, name); });
}

// The hint is asked for on each call and not cached, so a change on the real device shows up in
// the next query.
int GfxDeviceClient::GetBackBufferWidthHint() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.GetBackBufferWidthHint(); });
}

int GfxDeviceClient::GetBackBufferHeightHint() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.GetBackBufferHeightHint(); });
}

void GfxDeviceClient::ReservedHookA()
{
    return Forward([&](GfxDevice& device) { return device.ReservedHookA(); });
}

void GfxDeviceClient::ReservedHookB()
{
    return Forward([&](GfxDevice& device) { return device.ReservedHookB(); });
}

void GfxDeviceClient::RecreateDeviceResources()
{
    return Forward([&](GfxDevice& device) { return device.RecreateDeviceResources(); });
}

int GfxDeviceClient::GetDefaultRenderTextureFormat() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.GetDefaultRenderTextureFormat(); });
}

int GfxDeviceClient::GetDefaultHDRRenderTextureFormat() const
{
    return const_cast<GfxDeviceClient*>(this)->Forward(
        [&](GfxDevice& device) { return device.GetDefaultHDRRenderTextureFormat(); });
}

// The pointer belongs to the real device. Forward covers only the moment it is fetched; later use
// by the caller happens outside that protection and has to be coordinated separately.
void* GfxDeviceClient::GetNativeGfxDevice()
{
    return Forward([&](GfxDevice& device) { return device.GetNativeGfxDevice(); });
}

// Returns a pointer-sized value, while GetNativeTextureID returns 32 bits; a caller that needs the
// full width must use this one.
intptr_t GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    return Forward([&](GfxDevice& device) { return device.GetNativeTexturePointer(texture); });
}

uint32_t GfxDeviceClient::GetNativeTextureID(TextureID texture)
{
    return Forward([&](GfxDevice& device) { return device.GetNativeTextureID(texture); });
}

// The event runs before the call returns, so data the caller prepared for it does not have to
// outlive this line.
void GfxDeviceClient::IssuePluginEvent(int eventID)
{
    return Forward([&](GfxDevice& device) { return device.IssuePluginEvent(eventID); });
}

// The source bytes are read during the call and may be changed or freed afterwards.
void GfxDeviceClient::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size)
{
    return Forward([&](GfxDevice& device) { return device.SetComputeBufferData(buffer, data, size); });
}

// The device writes into the caller's memory, so this has to finish before returning; as a
// recorded command it would leave the caller reading an unfilled array.
void GfxDeviceClient::GetComputeBufferData(ComputeBufferID buffer, void* data, size_t size)
{
    return Forward([&](GfxDevice& device) { return device.GetComputeBufferData(buffer, data, size); });
}

// Both buffers are named by ID and the result stays in the destination buffer, so the caller gets
// nothing back here and must read that buffer if it wants the number.
void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, int destinationOffset)
{
    return Forward(
        [&](GfxDevice& device) { return device.CopyComputeBufferCount(source, destination, destinationOffset); });
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int index, TextureID texture)
{
    return Forward([&](GfxDevice& device) { return device.SetRandomWriteTargetTexture(index, texture); });
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    return Forward([&](GfxDevice& device) { return device.SetRandomWriteTargetBuffer(index, buffer); });
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    return Forward([&](GfxDevice& device) { return device.ClearRandomWriteTargets(); });
}

// The caller supplies the ID and creation returns nothing, so failure is not reported through this
// call. The same ID is then used for setting data, reading it and destroying the buffer.
void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, uint32_t flags)
{
    return Forward([&](GfxDevice& device) { return device.CreateComputeBuffer(buffer, count, stride, flags); });
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID buffer)
{
    return Forward([&](GfxDevice& device) { return device.DestroyComputeBuffer(buffer); });
}

// Takes no vertex or index buffers, only counts, and is forwarded where DrawBuffers is dispatched
// as a command.
void GfxDeviceClient::DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount)
{
    return Forward([&](GfxDevice& device) { return device.DrawNullGeometry(topology, vertexCount, instanceCount); });
}

// The counts are not known to the client: they are taken from the arguments buffer, starting at
// argsOffset.
void GfxDeviceClient::DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID arguments, int argsOffset)
{
    return Forward([&](GfxDevice& device) { return device.DrawNullGeometryIndirect(topology, arguments, argsOffset); });
}

// The source is a byte block with an explicit size, so it needs no terminator and may contain zero
// bytes. It can be freed after the return.
GfxComputeProgram* GfxDeviceClient::CreateComputeProgram(const uint8_t* source, size_t size)
{
    return Forward([&](GfxDevice& device) { return device.CreateComputeProgram(source, size); });
}

// The program pointer is passed by reference, so the device can update the caller's variable when
// it destroys the program.
void GfxDeviceClient::DestroyComputeProgram(GfxComputeProgram*& program)
{
    return Forward([&](GfxDevice& device) { return device.DestroyComputeProgram(program); });
}

// The kernel, constant buffer and uniform arguments are non-const references, so the device can
// change them, and the vectors may grow or be reallocated. Pointers or iterators into them taken
// before the call must not be used after it.
void GfxDeviceClient::ResolveComputeProgramResources(
    GfxComputeProgram* program, Shadrix::ComputeKernelDescription& kernel,
    std::vector<Shadrix::ComputeConstantBufferDescription>& constantBuffers, std::vector<ValueParameter>& uniforms,
    bool keepExisting)
{
    return Forward([&](GfxDevice& device) {
        return device.ResolveComputeProgramResources(program, kernel, constantBuffers, uniforms, keepExisting);
    });
}

// The sizes are input and the handles are output: the device works directly on the caller's handle
// array, which needs room for count entries.
void GfxDeviceClient::CreateComputeConstantBuffers(int count, const int* sizes, ComputeConstantBufferHandle* buffers)
{
    return Forward([&](GfxDevice& device) { return device.CreateComputeConstantBuffers(count, sizes, buffers); });
}

// The handle array is not const, so the device can change the entries as it destroys them. The
// array itself remains the caller's.
void GfxDeviceClient::DestroyComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers)
{
    return Forward([&](GfxDevice& device) { return device.DestroyComputeConstantBuffers(count, buffers); });
}

// One data block serves all the buffers, with sizes and offsets given in separate arrays beside
// the handles and bindings. These arrays belong together index by index, so reordering one means
// reordering the others. Everything is read before the return, so the caller can then change the
// data for the next update.
void GfxDeviceClient::UpdateComputeConstantBuffers(int count, ComputeConstantBufferHandle* buffers, uint32_t dirtyMask,
                                                   int spare, const uint8_t* data, const int* sizes, const int* offsets,
                                                   const int* bindings)
{
    return Forward([&](GfxDevice& device) {
        return device.UpdateComputeConstantBuffers(count, buffers, dirtyMask, spare, data, sizes, offsets, bindings);
    });
}

// The value is given as untyped bytes with a length, and the uniform's description goes along by
// reference. Both are needed only until the return.
void GfxDeviceClient::SetComputeUniform(GfxComputeProgram* program, const ComputeUniformDescription& uniform,
                                        size_t bytes, const void* data)
{
    return Forward([&](GfxDevice& device) { return device.SetComputeUniform(program, uniform, bytes, data); });
}

// Each of the three arrays has its own count, passed just before it. Textures, buffers and random
// write bindings go over in one call, so a threaded caller waits once and not three times.
void GfxDeviceClient::UpdateComputeResources(int textureCount, const ComputeTextureBinding* textures, int bufferCount,
                                             const ComputeBufferBinding* buffers, int randomWriteCount,
                                             const ComputeRandomWriteBinding* randomWrites)
{
    return Forward([&](GfxDevice& device) {
        return device.UpdateComputeResources(textureCount, textures, bufferCount, buffers, randomWriteCount,
                                             randomWrites);
    });
}

// Return means the real device's dispatch call has finished, not that the GPU has completed the
// work. Resources and uniforms have to be set by earlier calls, since only the program and the
// group counts are passed here.
void GfxDeviceClient::DispatchComputeProgram(GfxComputeProgram* program, int groupsX, int groupsY, int groupsZ)
{
    return Forward(
        [&](GfxDevice& device) { return device.DispatchComputeProgram(program, groupsX, groupsY, groupsZ); });
}

void GfxDeviceClient::SetStereoTarget(StereoEye eye)
{
    return Forward([&](GfxDevice& device) { return device.SetStereoTarget(eye); });
}

void GfxDeviceClient::NotifyVRDeviceA(int value)
{
    return Forward([&](GfxDevice& device) { return device.NotifyVRDeviceA(value); });
}

void GfxDeviceClient::NotifyVRDeviceB(int value)
{
    return Forward([&](GfxDevice& device) { return device.NotifyVRDeviceB(value); });
}

void GfxDeviceClient::NotifyVRDeviceC(int value)
{
    return Forward([&](GfxDevice& device) { return device.NotifyVRDeviceC(value); });
}

bool GfxDeviceClient::ReservedQueryA()
{
    return Forward([&](GfxDevice& device) { return device.ReservedQueryA(); });
}

// The data is an untyped pointer without a size, so the client can neither check nor copy it, and
// it has to be used during the call.
int GfxDeviceClient::ReservedQueryB(const void* data)
{
    return Forward([&](GfxDevice& device) { return device.ReservedQueryB(data); });
}

int GfxDeviceClient::ReservedQueryC()
{
    return Forward([&](GfxDevice& device) { return device.ReservedQueryC(); });
}

int GfxDeviceClient::ReservedQueryD(const void* data)
{
    return Forward([&](GfxDevice& device) { return device.ReservedQueryD(data); });
}

// The release is carried out where the real device runs and is over when this returns. The caller
// should treat its pointer as given up from then on.
void GfxDeviceClient::ReleaseSharedMeshData(ThreadSharedObject* sharedData)
{
    return Forward([&](GfxDevice& device) { return device.ReleaseSharedMeshData(sharedData); });
}
