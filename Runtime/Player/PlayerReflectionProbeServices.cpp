/*
 * Connects the reflection-probe manager and the cameras to engine textures and objects through two
 * tables of function pointers. Textures cross the boundary as instance IDs and are looked up again
 * on each call, so nothing here keeps a texture pointer between calls. An ID that does not resolve
 * gives false, zero, an error code or no action, depending on the function. The cube-map functions
 * accept either a readable cube map, filled on the CPU side, or a cube render texture, filled by
 * drawing. Installing replaces the whole probe table but edits the camera table in place.
 */
#include "Runtime/Player/PlayerReflectionProbeServices.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/CubemapConvolution.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/PlayerCameraServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Probe render textures are engine objects that are never saved or shown.
constexpr uint32_t kProbeHideFlags = Material::kProcessWideHideFlags;
constexpr int kAwakeFromCode = 4;

// Accepts any texture class. On false the info record is left untouched, so the caller must test
// the result before reading it.
bool TextureInfo(int32_t instanceID, ProbeTextureInfo& info)
{
    const Texture* texture = DynamicObjectCast<Texture>(Object::IDToPointer(instanceID));
    if (texture == nullptr)
        return false;
    info.textureID = texture->GetTextureID();
    info.usageMode = texture->GetLightmapFormat();
    info.sRGB = texture->GetStoredColorSpace() != 0;
    return true;
}

// Zero stands for no texture here, as it does in CreateProbeRenderTexture.
int32_t BlackCube()
{
    const Cubemap* cube = GetBuiltinBlackCubeTexture();
    return cube != nullptr ? cube->GetInstanceID() : 0;
}

// The range test comes first because the format is also the index into the support table; a
// negative or too large value would read outside it.
bool HDRRenderTextureSupported()
{
    const int format = GetGfxDevice().GetDefaultHDRRenderTextureFormat();
    return format >= 0 && format < kRTFormatCount && GetDeviceCaps().renderTextureFormatSupported[format];
}

// Returns the instance ID of a created texture, or 0 on failure. Nothing here keeps the ID, so the
// caller has to release the texture through DestroyTexture.
int32_t CreateProbeRenderTexture(const ReflectionProbe& probe, int resolution, bool mipMaps)
{
    RenderTexture* texture = ProduceObject<RenderTexture>(0, kMemBaseObjectId);
    if (texture == nullptr)
        return 0;
    texture->Reset();
    texture->SetHideFlags(kProbeHideFlags);
    texture->SetName(probe.GetName());
    GfxDevice& device = GetGfxDevice();
    texture->SetWidth(resolution);
    texture->SetHeight(resolution);
    texture->SetColorFormat(probe.GetHDR() ? device.GetDefaultHDRRenderTextureFormat()
                                           : device.GetDefaultRenderTextureFormat());
    texture->SetDepthFormat(0);
    texture->SetDimension(probe.GetType() == kReflectionProbeTypeCube ? kTextureDimensionCube : kTextureDimension2D);
    // Only a non-HDR probe in linear colour space gets sRGB conversion; an HDR probe gets none in
    // either colour space.
    texture->SetSRGB(IsActiveColorSpaceLinear() && !probe.GetHDR());
    texture->SetMipMap(mipMaps);
    // Automatic generation stays off even when the mip chain is requested. The levels are left to
    // explicit writers such as Convolve, which takes a level range.
    texture->SetGenerateMips(false);
    // Size, format and dimension are all set before creation. If it fails, the half-built object
    // is destroyed at once, since the caller receives only 0 and could not release it.
    if (!texture->Create())
    {
        DestroySingleObject(texture);
        return 0;
    }
    texture->AwakeFromLoad(kAwakeFromCode);
    return texture->GetInstanceID();
}

void DestroyTexture(int32_t texture)
{
    if (Object* object = Object::IDToPointer(texture))
        DestroySingleObject(object);
}

bool HasMipMaps(int32_t texture)
{
    const RenderTexture* resolved = ResolveRenderTexture(texture);
    return resolved != nullptr && resolved->HasMipMap();
}

void DiscardContents(int32_t texture, bool color, bool depth)
{
    // A texture that resolves but has not been created is skipped, as it has no surfaces to
    // discard.
    if (RenderTexture* resolved = ResolveRenderTexture(texture); resolved != nullptr && resolved->IsCreated())
        resolved->DiscardContents(color, depth);
}

// Only the target must resolve. The sources are handed on as looked up, null included, and
// CubemapBlend's result decides success.
bool Blend(int32_t a, int32_t b, int32_t target, float value)
{
    RenderTexture* resolved = ResolveRenderTexture(target);
    return resolved != nullptr && CubemapBlend(ResolveRenderTexture(a), ResolveRenderTexture(b), *resolved, value);
}

// Does nothing, and reports nothing, when either texture fails to resolve.
void Convolve(int32_t a, int32_t b, int faceMask, int firstLevel, int lastLevel, bool finish)
{
    RenderTexture* source = ResolveRenderTexture(a);
    RenderTexture* scratch = ResolveRenderTexture(b);
    if (source != nullptr && scratch != nullptr)
        CubemapConvolve(*source, *scratch, faceMask, firstLevel, lastLevel, finish);
}

Camera* CreateCaptureCamera()
{
    Moxel::GameObject& gameObject =
        CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kProbeHideFlags, "Camera", nullptr);
    Camera* camera = gameObject.QueryComponent<Camera>();
    // Disabled so that it takes no part in ordinary camera rendering and draws only when asked
    // explicitly. The result can be null, so callers must check it.
    if (camera != nullptr)
        camera->SetEnabled(false);
    return camera;
}

int ShaderCapsLevel() { return GetDeviceCaps().shaderCapsLevel; }

Cubemap* ResolveCubemap(int32_t id) { return DynamicObjectCast<Cubemap>(Object::IDToPointer(id)); }

// A camera renders into a cube render texture, or into a cube map whose
// pixels it can write (readable, in a format ReadPixels fills).
CubemapTargetCheck CheckCubemapTarget(int32_t texture)
{
    if (const Cubemap* cube = ResolveCubemap(texture))
    {
        // Readability is tested before format, so an unreadable cube map in an unsupported format
        // reports kCubemapNotReadable.
        if (!cube->IsReadable())
            return kCubemapNotReadable;
        const int format = cube->GetTextureFormat();
        // The conditional applies to the whole either-or test: both listed formats give
        // kCubemapTargetUsable.
        return format == kTexFormatRGB24 || format == kTexFormatARGB32 ? kCubemapTargetUsable
                                                                       : kCubemapUnsupportedFormat;
    }
    const RenderTexture* resolved = ResolveRenderTexture(texture);
    if (resolved == nullptr)
        return kCubemapTargetInvalid;
    return resolved->GetDimension() == kTextureDimensionCube ? kCubemapTargetUsable : kRenderTextureNotCube;
}

int CubemapDataWidth(int32_t texture)
{
    if (const Cubemap* cube = ResolveCubemap(texture))
        return cube->GetDataWidth();
    const RenderTexture* resolved = ResolveRenderTexture(texture);
    return resolved != nullptr ? resolved->GetWidth() : 0;
}

// The face just rendered, active as the current target: read back into the
// cube map's image of that face, or drawn into the cube render texture's.
void CopyIntoCubeFace(RenderTexture& source, int32_t texture, int face)
{
    if (Cubemap* cube = ResolveCubemap(texture))
    {
        // The source argument is not used on this path; the pixels come from the active target, so
        // that must still be the rendered face. A data width of 128 reads a 128 by 128 block from
        // the origin.
        const int size = cube->GetDataWidth();
        cube->ReadPixels(face, 0, 0, size, size, 0, 0, false, false);
        return;
    }
    if (RenderTexture* cube = ResolveRenderTexture(texture))
        BlitCopyIntoCubeFace(&source, *cube, face);
}

// A cube map rendered into holds gamma-space colours; its faces go up.
void FinishCubemap(int32_t texture)
{
    if (Cubemap* cube = ResolveCubemap(texture))
    {
        // The colour space is recorded first without an upload, so the single Apply below already
        // works with the right one. A render texture never gets here and needs no such step.
        cube->SetStoredColorSpaceNoApply(Texture::kColorSpaceSRGB);
        cube->Apply(true, false);
    }
}
}  // namespace

void InstallPlayerReflectionProbeServices()
{
    ReflectionProbeServices services;
    services.textureInfo = &TextureInfo;
    services.blackCube = &BlackCube;
    services.hdrRenderTextureSupported = &HDRRenderTextureSupported;
    services.createProbeRenderTexture = &CreateProbeRenderTexture;
    services.destroyTexture = &DestroyTexture;
    services.hasMipMaps = &HasMipMaps;
    services.discardContents = &DiscardContents;
    services.cubemapBlend = &Blend;
    services.cubemapConvolve = &Convolve;
    services.createCaptureCamera = &CreateCaptureCamera;
    services.shaderCapsLevel = &ShaderCapsLevel;
    SetReflectionProbeServices(services);

    // Works on a copy of the current table and stores it back, so the camera entries set elsewhere
    // survive. Storing a fresh table later would drop these four.
    CameraServices cameras = GetCameraServices();
    cameras.checkCubemapTarget = &CheckCubemapTarget;
    cameras.cubemapDataWidth = &CubemapDataWidth;
    cameras.copyIntoCubeFace = &CopyIntoCubeFace;
    cameras.finishCubemap = &FinishCubemap;
    SetCameraServices(cameras);
}

// Puts an empty probe table in place; the camera entries stay installed.
void UninstallPlayerReflectionProbeServices() { SetReflectionProbeServices(ReflectionProbeServices()); }
